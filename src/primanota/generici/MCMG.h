#pragma once
// Generic movement entry: a free double-entry registration of up to 100 rows over five pages of
// 20, saved through the registration writer. The revision window MCMG2 is the same window with
// its own load and save.

#include "primanota/generici/movimento.h"

#include <QWidget>
#include <array>

class CampoData;
class CampoNumero;
class CampoTesto;
class PulsanteSpin;
class QLabel;
class QHBoxLayout;
class QPushButton;

class MCMG : public QWidget {
    Q_OBJECT
public:
    MCMG();

    // The grid's data; the boxes show page × 20 + row.
    std::array<QString, generici::kVoci> GrigliaConto;
    std::array<QString, generici::kVoci> GrigliaAgg;
    std::array<double, generici::kVoci> GrigliaDare {};
    std::array<double, generici::kVoci> GrigliaAvere {};

    QLabel* Label1;
    CampoData* TEXT1;
    QLabel* Label2;
    CampoTesto* text2;
    QLabel* Label3;
    CampoTesto* text3;
    QLabel* Label4;
    CampoTesto* text4;
    QLabel* LabelConto;
    QLabel* LabelAgg;
    QLabel* LabelDare;
    QLabel* LabelAvere;
    std::array<QLabel*, generici::kRighe> LabelX;
    std::array<CampoTesto*, generici::kRighe> conto;
    std::array<CampoTesto*, generici::kRighe> agg;
    std::array<CampoNumero*, generici::kRighe> dare;
    std::array<CampoNumero*, generici::kRighe> avere;
    PulsanteSpin* Spin1;
    QPushButton* Command1; // "&Registra"
    QPushButton* Command3; // "Nuovo &sottoconto" (entry only)
    QPushButton* Command4; // "&Annulla" (entry only)

    int pagina() const;

    void TEXT1_LostFocus();
    void text3_GotFocus();
    void text3_LostFocus();
    void conto_LostFocus(int r);
    // The checks of the leave handlers: each judges what its box holds, telling the user why it
    // refuses, and changes nothing.
    bool TEXT1_Valido() const;
    bool text3_Valido() const;
    bool conto_Valido(int r) const;
    void AGG_LostFocus(int r);
    void dare_LostFocus(int r);
    void avere_LostFocus(int r);
    void Spin1_SpinUp();
    void Spin1_SpinDown();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();

protected:
    enum class Tipo { Registrazione, Revisione };
    explicit MCMG(Tipo tipo);

    void showEvent(QShowEvent* e) override;

    // Every entry empty (entry window) or one blank (revision), every amount 0.
    void svuotaGriglia(const QString& segnaposto);
    // Shows the page that Spin1 holds.
    void mostraPagina();
    // The header's document date defaulted, dates checked again, the grid balanced, then the
    // registration written; true when it is in the archives.
    bool registra(const generici::PosizioniSalvataggio& pos, const QString& sostituisce);
    // After a save: the header but the registration date, the grid and its 101 entries emptied,
    // the focus in the registration date.
    void pulisci();

    // What an untouched date box shows: the working year's mask, or a revision's emptied mask.
    QString intatta() const;

    Tipo m_tipo;
    QHBoxLayout* m_pulsanti = nullptr;

private:
    void costruisci();
    void Form_Load();
    bool m_caricata = false;
};
