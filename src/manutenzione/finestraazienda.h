#pragma once
// What the maintenance dialogs that work on one year of a company share: the company list and
// the year list, each under its caption, the row of buttons and the placement on opening.

#include <QDialog>
#include <QString>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

class FinestraAzienda : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1; // "Azienda"
    QComboBox* Combo1; // the companies
    QLabel* Label2; // the year's caption
    QComboBox* Combo2; // the company's years

protected:
    // A dialog with a title bar and only the close button; the two lists in Courier New, wide
    // enough for a company's name and a year, each taken to by its caption's access key.
    FinestraAzienda(QWidget* parent, const QString& etichettaAnno);

    // The buttons at the right of their row.
    static QHBoxLayout* rigaPulsanti(QPushButton* ok, QPushButton* annulla);
    // Sized to what it holds and centred.
    void colloca();
};
