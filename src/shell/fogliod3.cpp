/*
 * Collects the direction, key and order of a sort and passes them to the spreadsheet's grid with
 * the selected range. The key list depends on the direction: each click on a direction button
 * refills it from the selection, with column numbers for rows and row numbers for columns. The
 * range itself is read only on OK, and the sheet is marked as modified only when the grid reports
 * that it sorted.
 */
#include "shell/fogliod3.h"

#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/griglia.h"
#include "piattaforma/runtime.h"
#include "shell/Foglio.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

fogliod3::fogliod3(QWidget* parent)
    : QDialog(parent)
    , Frame1(new QGroupBox(this))
    , Option1(new QRadioButton(QStringLiteral("Per riga"), Frame1))
    , Option2(new QRadioButton(QStringLiteral("Per colonna"), Frame1))
    , Label1(new QLabel(QStringLiteral("Chiave"), Frame1))
    , Combo1(new QComboBox(Frame1))
    , Frame2(new QGroupBox(this))
    , Option3(new QRadioButton(QStringLiteral("Crescente"), Frame2))
    , Option4(new QRadioButton(QStringLiteral("Decrescente"), Frame2))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("Annulla"), this))
{
    setWindowTitle(QStringLiteral("Ordinamento"));
    setFixedSize(TwipsInPixel(5940), TwipsInPixel(2130));
    CollocaTwips(Frame1, 240, 240, 2655, 975);
    CollocaTwips(Option1, 120, 240, 1600, 300);
    CollocaTwips(Option2, 120, 600, 1600, 300);
    CollocaTwips(Label1, 1800, 240, 615, 255);
    CollocaTwips(Combo1, 1800, 480, 735, 315);
    CollocaTwips(Frame2, 3120, 240, 2535, 975);
    CollocaTwips(Option3, 240, 240, 2100, 300);
    CollocaTwips(Option4, 240, 600, 2100, 300);
    CollocaTwips(Command1, 3240, 1560, 1095, 375);
    CollocaTwips(Command2, 4560, 1560, 1095, 375);
    // Each pair of radio buttons has its own frame as parent, so Qt keeps the two choices
    // independent. setChecked does not emit clicked: the first key list comes from Form_Load.
    Option1->setChecked(true);
    Option3->setChecked(true);
    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    focus::ImpostaPulsanti(this, Command1, Command2);
    Form_Load();
}

// Lists the numbers from da to a, both included, and selects the first. When a is less than da the
// list stays empty, with index -1.
void fogliod3::elenca(int da, int a)
{
    Combo1->clear();
    for (int i = da; i <= a; ++i) Combo1->addItem(u' ' + QString::number(i));
    Combo1->setCurrentIndex(Combo1->count() > 0 ? 0 : -1);
}

void fogliod3::Form_Load()
{
    Foglio* f = Foglio::Istanza();
    if (!f) return;
    elenca(1, f->F1Book1->LeggiSelezione(0).colonna2);
}

void fogliod3::Option1_Click()
{
    if (Foglio* f = Foglio::Istanza()) {
        const Griglia::Zona z = f->F1Book1->LeggiSelezione(0);
        elenca(z.colonna1, z.colonna2);
    }
}

void fogliod3::Option2_Click()
{
    if (Foglio* f = Foglio::Istanza()) {
        const Griglia::Zona z = f->F1Book1->LeggiSelezione(0);
        elenca(z.riga1, z.riga2);
    }
}

void fogliod3::Command1_Click()
{
    if (Foglio* f = Foglio::Istanza()) {
        const bool perRighe = Option1->isChecked();
        // The key is the number shown, not its place in the list: with " 3", " 4" and " 5" listed,
        // the second item gives 4. Val skips the leading space.
        int chiave = CInt(Val(Combo1->currentText()));
        // The sign carries the order: key 4 goes to the grid as 4 when ascending, as -4 when
        // descending.
        if (Option4->isChecked()) chiave = -chiave;
        const Griglia::Zona z = f->F1Book1->LeggiSelezione(0);
        // A key the grid refuses sorts nothing and says nothing.
        if (f->F1Book1->Ordina(z.riga1, z.colonna1, z.riga2, z.colonna2, perRighe, chiave))
            f->Modificato();
    }
    ChiudiFinestra(this);
}

void fogliod3::Command2_Click()
{
    ChiudiFinestra(this);
}
