#pragma once

#include "manutenzione/finestraazienda.h"

class QPushButton;

// The deletion of one year of another company; with the company's only year its all-year
// archives go too and its registry slot is emptied.
class cancella : public FinestraAzienda {
    Q_OBJECT
public:
    explicit cancella(QWidget* parent = nullptr);

    QPushButton* Command1;
    QPushButton* Command2;

    void Form_Load();
    void Combo1_Click();
    void Command1_Click();
    void Command2_Click();

private:
    void elencaAnni();
    void cancellaAnno(const QString& codice, const QString& anno, bool unicoAnno);
};
