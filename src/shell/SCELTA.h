#pragma once

#include <QDialog>
#include <QString>

class QCloseEvent;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

// The choice of the company and the working year. Confirming opens the year's pr, ct and pc
// for the rest of the session, once any original a failed restore kept aside from the company's
// archives is back; closing it with its close box ends the program. When the registry could not
// be read, opening the company list or confirming reads it again.
class SCELTA : public QDialog {
    Q_OBJECT
public:
    explicit SCELTA(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* Combo1;
    QLabel* Label2;
    QComboBox* Combo2;
    QFrame* Line1;
    QFrame* Line2;
    QPushButton* Command1;

    void Form_Load();
    void Combo1_Click();
    void Combo1_LostFocus();
    void Combo2_Click();
    void Combo2_LostFocus();
    void Command1_Click();

    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_QueryUnload(QCloseEvent* e);
    void elencaAziende();
    void elencaAnni(int posizione);
    void leggiContatori(int posizioneAzienda, int posizioneApertura, int posizioneLettura);
    QString cercaAzienda(int posizione);

    // The company whose years the year list holds.
    QString m_aziendaElencata;
    // The registry could not be read: the company list is empty until it is read again.
    bool m_elencoDaLeggere = false;
};
