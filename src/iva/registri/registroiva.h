#pragma once
// The sales and the purchase VAT register print, one window for both: the lines of one register
// and month in document (sales) or protocol (purchases) order, with a warning where the
// numbering jumps, and the month's totals by VAT code. A final print stores the month in the
// register's counter, never going backwards and only once the document reached a printer.

#include <QString>
#include <QWidget>

#include <array>

class CampoNumero;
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
    // What tells the two registers apart.
    struct Registro {
        const char* nome; // the window's name
        const char* titolo; // its caption
        const char* documento; // the print's name (PDF file)
        bool acquisti; // ia by protocol, totals in three sections on a page of their own
        int primaPosizione; // the 25 table rows; then party, code, store, load, register field
        const char* contatore; // "regiv" / "regia", followed by the register digit
        int larghezzaRegola;
        const char* intestazione; // the title before the register digit
        const char* colonne1;
        const char* colonne2;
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
    // heading to the totals; the caller begins and ends the document.
    static Esito Stampa(VsPrinter& vs, const Registro& r, const QString& registro, int mese,
        bool intestazione, int salto);

protected:
    explicit StampaRegistroIva(const Registro& registro);
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void mostraUltimoMese(int posizione);
    int meseScelto() const;
    QString chiave() const;

    Registro m_registro;
    bool m_caricata = false;
};
