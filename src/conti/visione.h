#pragma once
// The card of a customer or a supplier, only shown: the party is named in text1 (typed, picked
// with F5 or F9, or handed over by the finder in gNomeTrovato) and loaded when the field is left
// or Enter is pressed; the card shows its registry data, balances and notes and, on the tab
// "Scadenze", its open due dates with their totals. Nothing is written. The customer and the
// supplier window differ only in their Parte.

#include <QString>
#include <QWidget>

#include <optional>

class CampoTesto;
class QLabel;
class QListWidget;
class QTabWidget;
class QTextEdit;
struct RecPc;

class VisioneScheda : public QWidget {
    Q_OBJECT
public:
    struct Parte {
        const char* nome; // the window's name
        const char* titolo;
        const char* etichetta; // of text1
        const char* livello; // "c" or "f": the only parties the window loads
        const char* ricerca; // the search window of F5
        bool clienti; // the customers' schedules sd and st; otherwise the suppliers' sf
    };

    CampoTesto* text1;
    QTabWidget* SSTab1; // "Anagrafica", "Scadenze", "Note"
    QLabel* Label1; // "Ragione sociale"
    QLabel* Label2; // its second line
    QLabel* Label5; // "Indirizzo"
    QLabel* Label7; // "CAP"
    QLabel* Label8; // "Città"
    QLabel* Label9; // "Prov."
    QLabel* Label13; // "Partita iva "
    QLabel* Label17; // "Codice fiscale"
    QLabel* Label25; // "Tel."
    QLabel* Label27; // "Fax"
    QLabel* Label29; // "Condizioni di pagamento"
    QLabel* Label54; // "Saldo iniziale:"
    QLabel* Label55; // "Prog. dare:"
    QLabel* Label56; // "Prog. avere:"
    QLabel* Label57; // "Saldo finale:"
    QTextEdit* RichTextBox1;
    QLabel* Label14; // the heading over List2
    QListWidget* List2; // the open due dates of sd (customers) or sf (suppliers)
    QLabel* Label83; // their total
    QLabel* Label16 = nullptr; // customers: the heading over List3
    QListWidget* List3 = nullptr; // customers: the bank receipts of st due from today
    QLabel* Label85 = nullptr; // their total

    // Loads the card of the party named in text1.
    void TEXT1_LostFocus();
    // The name is one of the window's party: refusing it, the user hears the beep.
    bool text1_Valido() const;

    // The line of one due date: invoice number, invoice date, amount and due date in 44
    // characters.
    static QString RigaScadenza(
        const QString& nfatt, const QString& dfatt, double importo, const QString& dscad);

protected:
    explicit VisioneScheda(const Parte& parte);
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* e) override;

private:
    QWidget* anagrafica();
    QWidget* scadenze();
    void mostra(const RecPc& r);
    // The judgement of text1_Valido, with the party's number and entry read into parte and voce.
    bool text1_Valido(QString& parte, RecPc& voce) const;
    // The open due dates of sd or sf into List2; returns their total, nothing when a read failed
    // (reported; then the list is empty).
    std::optional<double> leggiScadenze(const QString& parte);
    // The bank receipts of st due today or later into List3; returns their total, nothing when a
    // read failed (reported; then the list is empty).
    std::optional<double> leggiRicevute(const QString& parte);

    Parte m_parte;
    bool m_caricata = false;
};
