#pragma once
// The card of a customer or a supplier as the registration and the change windows edit it: the
// tab "Anagrafica" with the registry data, payment terms and opening balance, and the tab "Note"
// with the notes editor.

#include <QList>

class CampoNumero;
class CampoTesto;
class EditorNote;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QWidget;
struct RecPc;

struct SchedaParte {
    QTabWidget* SSTab1 = nullptr; // "Anagrafica", "Note"
    CampoTesto* text1 = nullptr; // "Ragione sociale"
    CampoTesto* text2 = nullptr;
    CampoTesto* text3 = nullptr; // "Indirizzo"
    CampoTesto* text4 = nullptr; // "CAP"
    CampoTesto* text5 = nullptr; // "Città"
    CampoTesto* text6 = nullptr; // "Prov."
    CampoTesto* TEXT7 = nullptr; // "Partita iva"
    CampoTesto* text9 = nullptr; // "Codice fiscale"
    CampoTesto* text13 = nullptr; // "Tel."
    CampoTesto* text14 = nullptr; // "Fax"
    QListWidget* List1 = nullptr; // "Condizioni di pagamento"
    CampoNumero* saldoiniz = nullptr; // "Saldo iniziale"
    EditorNote* editorNote = nullptr;
    QTextEdit* RichTextBox1 = nullptr;
    QPushButton* CSCmdBtn1 = nullptr; // "Caratteri e colori"
    QPushButton* CSCmdBtn2 = nullptr; // "Allinea a sinistra"
    QPushButton* CSCmdBtn3 = nullptr; // "Centra"
    QPushButton* CSCmdBtn4 = nullptr; // "Allinea a destra"

    // Builds the tabs inside finestra, the payment terms not listed yet.
    void costruisci(QWidget* finestra);
    // The card's fields in their tab order, from text1 to saldoiniz.
    QList<QWidget*> ordine() const;

    // At the window's first show: lists the payment terms once cpag is of one generation, or
    // closes finestra, the user told why.
    void apriPagamenti(QWidget* finestra);
    // Lists them again, once cpag is of one generation; otherwise, the user told why, the list
    // stays as it was.
    void rileggiPagamenti();
    // Lists every payment term of cpag in description order, none chosen.
    void riempiPagamenti();
    // Every field, the note and the choice of payment terms emptied; the first tab shown.
    void svuota();
    // Shows the fields of a stored card.
    void mostra(const RecPc& r);
    // Puts what the card shows into r: the registry data, payment terms, note and opening
    // balance, nothing else.
    void leggi(RecPc& r) const;
};
