#pragma once
// The registration of a customer or a supplier: its registry data, notes in rich text, payment
// terms and opening balance, written as a new chart entry under the party's conto and numbered
// from the account counter "conto". The customer and the supplier window differ only in their
// Parte.

#include <QWidget>

class CampoNumero;
class CampoTesto;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextEdit;
class ListaOrdinata;

class Anagrafica : public QWidget {
    Q_OBJECT
public:
    struct Parte {
        const char* nome; // the window's name
        const char* titolo;
        const char* livello; // "c" or "f"
        const char* mastro;
        const char* conto;
        int letturaContatore; // positions of the error reports
        int scritturaContatore;
        int inserimento;
        int flush;
    };

    QTabWidget* SSTab1; // "Anagrafica", "Note"
    CampoTesto* text1; // "Ragione sociale"
    CampoTesto* text2;
    CampoTesto* text3; // "Indirizzo"
    CampoTesto* text4; // "CAP"
    CampoTesto* text5; // "Città"
    CampoTesto* text6; // "Prov."
    CampoTesto* TEXT7; // "Partita iva"
    CampoTesto* text9; // "Codice fiscale"
    CampoTesto* text13; // "Tel."
    CampoTesto* text14; // "Fax"
    QListWidget* List1; // "Condizioni di pagamento"
    CampoNumero* saldoiniz; // "Saldo iniziale"
    QTextEdit* RichTextBox1;
    QPushButton* CSCmdBtn1; // "Caratteri e colori"
    QPushButton* CSCmdBtn2; // "Allinea a sinistra"
    QPushButton* CSCmdBtn3; // "Centra"
    QPushButton* CSCmdBtn4; // "Allinea a destra"
    QPushButton* Command1; // "&Registra"
    QPushButton* Command2; // "&Annulla"

    void TEXT1_LostFocus();
    void List1_DblClick();
    void CSCmdBtn1_Click();
    void Command1_Click();
    void Command2_Click();

protected:
    explicit Anagrafica(const Parte& parte);
    void showEvent(QShowEvent* e) override;

private:
    void riempiPagamenti();
    void componi(const QString& chiave);
    void svuota();
    Parte m_parte;
    bool m_caricata = false;
};
