#pragma once
// Due-date view: the instalments of one schedule from a due date on.

#include <QWidget>

class CampoData;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QRadioButton;
class QShowEvent;

class VISSCA : public QWidget {
    Q_OBJECT
public:
    VISSCA();

    QGroupBox* Frame1;
    QRadioButton* Option1; // "Clienti rimesse dirette"
    QRadioButton* Option2; // "Clienti ricevute bancarie"
    QRadioButton* Option3; // "Fornitori"
    QLabel* Label1; // "Dalla scadenza:"
    CampoData* TEXT1;
    QLabel* Label2; // the column heading
    QListWidget* List1;

    void Option1_Click();
    void option2_Click();
    void Option3_Click();
    void TEXT1_GotFocus();
    void TEXT1_LostFocus();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Load();
    void Azzera();
    void ElencaRimesseDirette();
    void ElencaRicevuteBancarie();
    void ElencaFornitori();
    bool m_caricata = false;
};
