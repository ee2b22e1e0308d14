#pragma once
// Chart-of-accounts registration: a new mastro, a conto under a mastro or a sottoconto under a
// conto, numbered from the account counter "conto".

#include "conti/pianoconti.h"

#include <QWidget>

class ListaOrdinata;
class QGroupBox;
class QLabel;
class QRadioButton;
struct RecPc;

class RPC : public QWidget, public pianoconti::CampiVoce {
    Q_OBJECT
public:
    RPC();

    QGroupBox* Frame1;
    QRadioButton* Option1; // "&Mastro"
    QRadioButton* option2; // "C&onto"
    QRadioButton* Option3; // "&Sottoconto"
    QGroupBox* Frame2; // "Tipo"
    QRadioButton* Option5; // "Patrimoniale"
    QRadioButton* Option6; // "Economico"
    QLabel* Label7;
    ListaOrdinata* List1; // the mastri
    ListaOrdinata* List2; // the conti

    void Option1_Click();
    void option2_Click();
    void Option3_Click();
    void Command1_Click();
    void Command3_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void riempi(ListaOrdinata* lista, const QString& livello);
    void livelloConParent(bool mastro, bool conto);
    // Builds the new entry in wPc under numero; padre is the chosen mastro or conto.
    void componi(const QString& chiave, const RecPc& padre, const QString& numeroPadre);
    bool m_caricata = false;
};
