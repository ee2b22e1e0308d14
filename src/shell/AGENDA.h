#pragma once
// The agenda: one formatted note a day for each user, kept in the installation's archive gg
// under the day's serial in eight digits followed by the user. The note is stored as it is
// typed; a search walks the user's notes towards later or earlier days.

#include <QWidget>

class Calendario;
class CampoTesto;
class QCloseEvent;
class QGroupBox;
class QRadioButton;
class QShowEvent;
class QTextEdit;
class QToolButton;

class AGENDA : public QWidget {
    Q_OBJECT
public:
    explicit AGENDA(QWidget* parent = nullptr);

    Calendario* CSCalendar1;
    QTextEdit* RichTextBox1;
    QGroupBox* Frame1;
    QToolButton* CSCmdBtn2; // "Cerca"
    CampoTesto* text1; // the text to search for
    QRadioButton* Option1; // towards later days
    QRadioButton* Option2; // towards earlier days
    QToolButton* CSCmdBtn6; // "Data odierna"
    QToolButton* CSCmdBtn3; // "Allinea a sinistra"
    QToolButton* CSCmdBtn4; // "Centra"
    QToolButton* CSCmdBtn5; // "Allinea a destra"
    QToolButton* CSCmdBtn1; // "Caratteri e colori"

    // The day number of the note shown, which every save uses.
    qint32 GiornoCorrente = 0;

    void CSCalendar1_Change();
    void CSCmdBtn1_Click();
    void CSCmdBtn2_Click();
    void CSCmdBtn6_Click();
    void registragg();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    // Sets the calendar to the day and shows that day's note.
    void impostaGiorno(const QDate& giorno);
    // Reads the note of GiornoCorrente into the box, or empties the box; writes nothing.
    void mostraNota();
    void allinea(Qt::Alignment allineamento);

    bool m_caricata = false;
    bool m_caricando = false; // a note being put into the box is no change of the user's
    bool m_registrata = false; // the shown day has a record in gg
    bool m_nonLetta = false; // the shown day's record could not be read: nothing is written
    bool m_impostando = false;
};
