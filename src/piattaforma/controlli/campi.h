#pragma once
// The edit controls of the windows and the rules they share.
//
// - Every CampoTesto and CampoNumero with a maximum length is as wide as its maximum length
//   (where a window of the screen cannot be that wide, at least 30 characters), and a text that
//   the window sets into a CampoTesto while it has no focus shows from its start.
// - CampoTesto: a text box with a maximum length (QLineEdit's) and an optional input mask in
//   which "%" is a digit position and every other character is shown as it stands; a position
//   not typed shows "_". CampoData is one with the date mask "%%/%%/%%%%".
// - CampoNumero: a number box. Keys that type a character take only digits, "-" where its range
//   goes below 0 and "," where it has decimals; Backspace, Delete, the arrows and the shortcuts
//   work as in any text box. Text pasted in must read as a number in its range. It shows amounts
//   with Italian separators ("1.936,27") and reads them back; an empty box holds 0.
// - The right mouse button on either opens the edit menu (the main window's pop1) at the mouse,
//   without moving the focus; OffriMenuModifica gives a plain control the same behaviour.
// - VirgolaDalTastierino: in that window the numeric keypad's decimal key types ",".

#include <QLineEdit>
#include <QString>
#include <functional>

class QPoint;
class QWidget;

inline const QString kMascheraData = QStringLiteral("%%/%%/%%%%");

class CampoTesto : public QLineEdit {
    Q_OBJECT
public:
    explicit CampoTesto(QWidget* parent = nullptr);

    // "" takes the mask away. The characters already in the box stay where the new mask
    // takes them; a box whose digit positions are all empty becomes empty without a mask.
    void impostaMaschera(const QString& maschera);
    QString maschera() const { return m_maschera; }

    // The text as the box shows it: with a mask, "_" stands in the positions not typed
    // ("__/__/1999"). setText takes a text of the same form.
    QString Text() const;
    // A text set while the box has no focus (a record loaded) shows from its start.
    void setText(const QString& testo);

    QSize sizeHint() const override;

private:
    QString m_maschera;
};

class CampoData : public CampoTesto {
    Q_OBJECT
public:
    explicit CampoData(QWidget* parent = nullptr);
};

class CampoNumero : public QLineEdit {
    Q_OBJECT
public:
    // Whole numbers from 0 to 99.999.999.999, no decimals, until the window sets otherwise.
    explicit CampoNumero(QWidget* parent = nullptr);

    // The number the text shows; 0 for an empty box or a text that is no number.
    double Value() const;
    // Shows the number with thousands separators and the box's decimals ("0" or "0,00" for 0).
    void setValue(double valore);

    // How many decimals the box shows and takes; a box that holds a number shows it again.
    void impostaDecimali(int decimali);
    int decimali() const { return m_decimali; }

    // A range below 0 lets the box take "-".
    void impostaIntervallo(double minimo, double massimo);
    double minimo() const { return m_minimo; }
    double massimo() const { return m_massimo; }

    // Without thousands separators the box shows the plain number ("12345").
    void impostaMigliaia(bool migliaia);

    // The number a text stands for: blanks and thousands separators are left out, "," is the
    // decimal separator ("  1.936,27" is 1936.27); 0 when it is no number.
    static double leggi(const QString& testo);

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString picture() const;

    int m_decimali = 0;
    double m_minimo = 0;
    double m_massimo = 99999999999.0;
    bool m_migliaia = true;
};

namespace campi {

// The right button on the control opens the edit menu at the mouse.
void OffriMenuModifica(QWidget* controllo);

// The edit menu the right button opens, shown at a point of the screen; the main window sets it
// (no menu opens until then). The call returns when the menu has closed.
void ImpostaMenuModifica(std::function<void(const QPoint&)> mostra);
void MostraMenuModifica(const QPoint& globale);

// Typing stops at `massimo` characters, while the program may put a longer text into the box (a
// search window's whole line); such a text can still be shortened by typing. Pasting is not
// limited.
void LimitaDigitazione(QLineEdit* campo, int massimo);

// Only the characters `ammessi` and Backspace are typed into the box; any other character is
// dropped with a beep. Keys that type nothing (Tab, Esc, the arrows) pass.
void SoloCaratteri(QLineEdit* campo, const QString& ammessi);

// The keypad's decimal key, whatever Shift, Ctrl and Alt, reaches the window's controls as the
// comma key. The "." of the main keyboard and the keypad's Delete pass unchanged.
void VirgolaDalTastierino(QWidget* finestra);

} // namespace campi
