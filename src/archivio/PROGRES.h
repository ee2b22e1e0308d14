#pragma once

#include <QHash>
#include <QString>
#include <QWidget>
#include <array>

class CampoNumero;
class QFrame;
class QLabel;
class QPushButton;

// The protocol and receipt numbers of the nine VAT registers, which the user may set, and the
// marks of the final prints of the registers and the journal.
class PROGRES : public QWidget {
    Q_OBJECT
public:
    explicit PROGRES(QWidget* parent = nullptr);

    QLabel* Label1;
    std::array<QLabel*, 9> Label3; // 0 to 8
    // Elements 1 to 9; element 0 does not exist.
    std::array<CampoNumero*, 10> nprot {};
    std::array<CampoNumero*, 10> Ncorr {};
    std::array<QLabel*, 10> ria {};
    std::array<QLabel*, 10> riv {};
    QLabel* Label2;
    QFrame* Line1;
    QPushButton* Command1;
    QPushButton* Command2;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // A number as the window loaded it: the counter's number, a counter that was missing, or a
    // read that failed.
    struct Caricato {
        enum Stato { Numero, Mancante, Ignoto } stato = Ignoto;
        qint32 numero = 0;
    };

    void disponiTabella();
    void modoVariazione(bool variazione);
    void carica(CampoNumero* campo, const QString& chiave, int posizione);
    bool cambiato(const CampoNumero* campo, const QString& chiave) const;
    // Writes one number the user changed; false when it could not be written. A number stored
    // meanwhile by someone else is shown in the field and its counter named in `cambiati`.
    bool salva(CampoNumero* campo, const QString& chiave, int lettura, int scrittura,
        QStringList& cambiati, const QString& nome);

    QHash<QString, Caricato> m_caricati;
    bool m_caricata = false;
};
