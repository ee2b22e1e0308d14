#pragma once
// The pick list of the most-used sub-accounts (F9): every account of ff that the chart still
// holds, as its description padded to 40 characters and its number, the most picked one
// preselected. A pick adds 1 to the account's count and hands the whole line back
// (gRisultatoRicerca); Esc and the close box hand back "".

#include <QDialog>
#include <QString>

class ListaOrdinata;

class RICERCAF : public QDialog {
    Q_OBJECT
public:
    RICERCAF();

    ListaOrdinata* List1;

    void List1_DblClick();

    // The line of an account in the list.
    static QString Riga(const QString& descrizione, const QString& numero);

protected:
    bool eventFilter(QObject* oggetto, QEvent* e) override;
    void reject() override;

private:
    void Form_Load();
};
