#pragma once
// The VAT register prints, one window for the three registers: the lines of one register and
// month in document (sales), protocol (purchases) or document-date (receipts) order, and the
// month's totals by VAT code. Sales and purchases warn where the numbering jumps and have a final
// print, which stores the month in the register's counter, never going backwards and only once
// the document reached a printer; the receipts register is only ever printed.

#include <QString>
#include <QWidget>

#include <array>

class CampoNumero;
class ImprontaStampa;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class VsPrinter;

class StampaRegistroIva : public QWidget {
    Q_OBJECT
public:
    enum Tipo {
        Vendite,
        Acquisti, // ia by protocol, totals in three sections on a page of their own
        Corrispettivi, // ic by document date, one line each, no final print
    };
    // What tells the registers apart.
    struct Registro {
        const char* nome; // the window's name
        const char* titolo; // its caption
        const char* documento; // the print's name (PDF file)
        Tipo tipo;
        // The 25 table rows; then party (none for receipts), code, store, load, register field.
        int primaPosizione;
        // "regiv" / "regia", followed by the register digit; none: no final print.
        const char* contatore;
        int larghezzaRegola;
        int rientroTitolo; // blanks before the title
        const char* intestazione; // the title before the register digit
        const char* mese; // between the register digit and the month's name
        const char* colonne1;
        const char* colonne2; // none: a one-line column heading
        const char* salto; // the gap box, before the two numbers
        int rientro; // blanks before the party's name on the amount line
        int larghezzaImponibile;
    };

    QLabel* Label3; // "Registro:"
    QLineEdit* Text1;
    QLabel* Label1; // "Ultimo mese stampato:"
    QLabel* Label2; // the month
    QGroupBox* Frame1; // "Stampa mese"
    std::array<QRadioButton*, 13> mese {}; // mese[1] to mese[12]
    QCheckBox* Check1; // "Stampa definitiva"
    QCheckBox* Check2; // "Anteprima di stampa"
    QCheckBox* Check3; // "Intestazione azienda"
    QLabel* Label4; // "Salto righe iniziali:"
    CampoNumero* text40;
    QFrame* Line1;
    QFrame* Line2;
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    void Command1_Click();
    void Command2_Click();

    // What one print left: whether every line of the register was read (the archive opened and
    // its scan reached the end), so that a final print may store its month.
    struct Esito {
        bool completo = false;
    };
    // The pages of register `registro` for month `mese` (1 to 12) on the surface, from the first
    // heading to the totals; the caller begins and ends the document. With `impronta`, every line
    // of the register and month read is added to it.
    static Esito Stampa(VsPrinter& vs, const Registro& r, const QString& registro, int mese,
        bool intestazione, int salto, ImprontaStampa* impronta = nullptr);

protected:
    explicit StampaRegistroIva(const Registro& registro);
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    bool mostraUltimoMese(int posizione);
    int meseScelto() const;
    QString chiave() const;

    Registro m_registro;
    bool m_caricata = false;
};
