/*
 * Shows one size, a row height or a column width, and writes it back to the whole selection of the
 * open spreadsheet. gTipoDimensione picks which of the two; it must be set before the dialog is
 * built, because the constructor ends by loading the value, and it is read again on OK. The
 * selection too is read afresh on OK.
 */
#include "shell/fogliod1.h"

#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/griglia.h"
#include "piattaforma/runtime.h"
#include "shell/Foglio.h"
#include "shell/globali_shell.h"

#include <QLabel>
#include <QPushButton>

fogliod1::fogliod1(QWidget* parent)
    : QDialog(parent)
    , text1(new CampoNumero(this))
    , Label1(new QLabel(QStringLiteral("Larghezza"), this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("Annulla"), this))
{
    setWindowTitle(QStringLiteral("Larghezza colonna"));
    setFixedSize(TwipsInPixel(3675), TwipsInPixel(1185));
    CollocaTwips(Command1, 2520, 120, 975, 375);
    CollocaTwips(Command2, 2520, 600, 975, 375);
    CollocaTwips(Label1, 240, 360, 1575, 255);
    CollocaTwips(text1, 240, 600, 1575, 285);
    // The range is set before Form_Load puts the current size in the field.
    text1->impostaIntervallo(-99999, 99999);
    text1->impostaMigliaia(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    focus::ImpostaPulsanti(this, Command1, Command2);
    Form_Load();
}

void fogliod1::Form_Load()
{
    Griglia* g = Foglio::GrigliaAperta();
    if (!g) return;
    // Only the first selected row or column is shown: with rows 3 to 7 selected, the field holds
    // the height of row 3, and OK gives all five the same height.
    const Griglia::Zona z = g->LeggiSelezione(0);
    if (gTipoDimensione == 1) {
        setWindowTitle(QStringLiteral("Altezza riga"));
        Label1->setText(QStringLiteral(" Altezza"));
        text1->setValue(g->AltezzaRiga(z.riga1));
    } else if (gTipoDimensione == 2) {
        setWindowTitle(QStringLiteral("Larghezza colonna"));
        Label1->setText(QStringLiteral("Larghezza"));
        text1->setValue(g->LarghezzaColonna(z.colonna1));
    }
}

void fogliod1::Command1_Click()
{
    // The cut comes before the conversion, and goes through the field, from which valore is then
    // read: 50000 becomes 32000.
    if (text1->Value() > 32000) text1->setValue(32000);
    const int valore = CInt(text1->Value());
    Griglia* g = Foglio::GrigliaAperta();
    Foglio* f = Foglio::Istanza();
    if (g && (gTipoDimensione == 1 || gTipoDimensione == 2)) {
        const Griglia::Zona z = g->LeggiSelezione(0);
        if (gTipoDimensione == 1)
            g->ImpostaAltezzaRighe(z.riga1, z.riga2, valore, false);
        else
            g->ImpostaLarghezzaColonne(z.colonna1, z.colonna2, valore, false);
        f->Modificato();
    }
    ChiudiFinestra(this);
}

void fogliod1::Command2_Click()
{
    ChiudiFinestra(this);
}
