/*
 * Edits the number format of the spreadsheet's selection as free text. The text box starts with
 * the format the grid reports, a choice in the list overwrites it, and OK hands the grid whatever
 * the box holds at that moment. The list is therefore only a shortcut, and a format it lacks can
 * be typed.
 */
#include "shell/fogliod2.h"

#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/griglia.h"
#include "piattaforma/controlli/lista.h"
#include "shell/Foglio.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

fogliod2::fogliod2(QWidget* parent)
    : QDialog(parent)
    , Text1(new CampoTesto(this))
    , List1(new QListWidget(this))
    , Label1(new QLabel(QStringLiteral("Formato "), this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("Annulla"), this))
{
    setWindowTitle(QStringLiteral("Formato numero"));
    setFixedSize(TwipsInPixel(4815), TwipsInPixel(2250));
    CollocaTwips(Command1, 3600, 240, 975, 375);
    CollocaTwips(Command2, 3600, 720, 975, 375);
    CollocaTwips(List1, 240, 240, 2775, 1020);
    CollocaTwips(Label1, 240, 1440, 2175, 255);
    CollocaTwips(Text1, 240, 1680, 2775, 360);
    lista::SuScelta(List1, [this] { List1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    focus::ImpostaPulsanti(this, Command1, Command2);
    Form_Load();
}

void fogliod2::Form_Load()
{
    // The items are appended without clearing the list, so a second call would show the eight
    // formats twice.
    for (const char* f : { "general", "#", "#,0", "#,00", "#,000", "#.###", "#.###,0", "#.###,00" })
        List1->addItem(QLatin1String(f));
    if (Foglio* f = Foglio::Istanza()) Text1->setText(f->F1Book1->FormatoNumero());
}

void fogliod2::List1_Click()
{
    const QList<QListWidgetItem*> scelte = List1->selectedItems();
    // With nothing selected the box keeps its text, typed or loaded.
    if (!scelte.isEmpty()) Text1->setText(scelte.first()->text());
}

void fogliod2::Command1_Click()
{
    if (Foglio* f = Foglio::Istanza()) {
        // With an argument FormatoNumero sets the format, without one it reads it; the text goes
        // to the grid unchecked.
        f->F1Book1->FormatoNumero(Text1->text());
        f->Modificato();
    }
    ChiudiFinestra(this);
}

void fogliod2::Command2_Click()
{
    ChiudiFinestra(this);
}
