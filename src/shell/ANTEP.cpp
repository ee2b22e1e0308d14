/*
 * Keeps one preview window whose surface draws both direct prints and previews. Stampa asks
 * Istanza() for it, has the caller's function draw between InizioDoc and FineDoc, then returns the
 * surface's answer or hands over to Mostra. The buttons and the closing of the window go through
 * Form_Unload, which saves that answer in gStampatoInAnteprima, forgets the window and schedules
 * its deletion; Mostra reads it from there.
 */
#include "shell/ANTEP.h"

#include "archivio/catalogo.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/controlli/spin.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "shell/stampa.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

ANTEP* gCaricata = nullptr;
// Whether the document of the last preview reached a printer: read after the window is gone.
bool gStampatoInAnteprima = false;

constexpr int kSinistraSuperficie = 1770; // twips
constexpr int kAltoSuperficie = 120;

} // namespace

ANTEP& ANTEP::Istanza()
{
    if (!gCaricata) gCaricata = new ANTEP;
    gCaricata->vsPrinter->RighePagina(gRighePagina);
    return *gCaricata;
}

ANTEP* ANTEP::Caricata()
{
    return gCaricata;
}

bool ANTEP::Mostra()
{
    QPointer<ANTEP> finestra(&Istanza());
    gStampatoInAnteprima = false;
    MostraModale(finestra);
    // A window still loaded is asked directly; otherwise the answer is the one Form_Unload saved,
    // since the surface may be deleted by now.
    if (finestra && finestra == gCaricata) return finestra->vsPrinter->Stampato();
    return gStampatoInAnteprima;
}

bool ANTEP::Stampa(const QString& nome, bool anteprima,
    const std::function<bool(VsPrinter&)>& disegna, int righeMassime)
{
    {
        // The block ends the hourglass before Mostra opens the preview.
        Clessidra clessidra;
        VsPrinter& vs = *Istanza().vsPrinter;
        vs.Anteprima(anteprima);
        vs.RighePagina(righeMassime > 0 ? righeMassime - VsPrinter::kRigheInPiu : gRighePagina);
        // The document takes the lines per page in force at this call, so the value is set before
        // it and put back right after.
        vs.Azione(VsPrinter::InizioDoc);
        // The reports that do not come through here take the setting as it stands.
        vs.RighePagina(gRighePagina);
        vs.NomeDocumento(nome);
        vs.Carattere(gCarattereStampa);
        vs.Dimensione(gDimensioneCarattere);
        const bool completo = disegna(vs);
        if (!completo) {
            vs.Azione(VsPrinter::AnnullaDoc);
            // The window stays loaded for the next report, which must not inherit the preview
            // mode.
            vs.Anteprima(false);
            return false;
        }
        vs.Azione(VsPrinter::FineDoc);
        if (!anteprima) return vs.Stampato();
    }
    return Mostra();
}

bool ANTEP::StampaLetta(const QString& nome, bool anteprima,
    const std::function<bool(VsPrinter&)>& disegna, int righeMassime)
{
    bool letta = false;
    // Stampa's own result is dropped because its false has two meanings. A report read whole but
    // not printed gives false there and true here.
    Stampa(
        nome, anteprima, [&](VsPrinter& vs) { return letta = disegna(vs); }, righeMassime);
    return letta;
}

ANTEP::ANTEP()
    : vsPrinter(new VsPrinter(this))
    , Command1(new QPushButton(QStringLiteral("&Stampa"), this))
    , Command2(new QPushButton(QStringLiteral("S&tampante"), this))
    , Command3(new QPushButton(QStringLiteral("&Annulla"), this))
    , Label2(new QLabel(QStringLiteral("Zoom"), this))
    , Label3(new QLabel(QStringLiteral("80"), this))
    , Spin2(new PulsanteSpin(this))
    , Label4(new QLabel(QStringLiteral("Pagina"), this))
    , Label1(new QLabel(QStringLiteral("1"), this))
    , Spin(new PulsanteSpin(this))
{
    setObjectName(QStringLiteral("ANTEP"));
    setWindowTitle(QStringLiteral("Anteprima di stampa"));
    vsPrinter->setObjectName(QStringLiteral("vsPrinter"));
    resize(TwipsInPixel(11520), TwipsInPixel(8640));
    CollocaTwips(vsPrinter, kSinistraSuperficie, kAltoSuperficie, 9600, 8400);
    CollocaTwips(Command1, 120, 2520, 1455, 375);
    CollocaTwips(Command2, 120, 3120, 1455, 375);
    CollocaTwips(Command3, 120, 3720, 1455, 375);
    CollocaTwips(Label2, 240, 240, 1215, 255);
    CollocaTwips(Label3, 840, 540, 615, 255);
    CollocaTwips(Spin2, 240, 510, 495, 390);
    CollocaTwips(Label4, 240, 1200, 1215, 255);
    CollocaTwips(Label1, 840, 1500, 615, 255);
    CollocaTwips(Spin, 240, 1470, 495, 390);
    focus::ImpostaPulsanti(this, nullptr, Command3);

    connect(Command1, &QPushButton::clicked, this, &ANTEP::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ANTEP::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &ANTEP::Command3_Click);
    connect(Spin, &PulsanteSpin::Change, this, &ANTEP::Spin_Change);
    connect(Spin2, &PulsanteSpin::SpinDown, this, &ANTEP::Spin2_SpinDown);
    connect(Spin2, &PulsanteSpin::SpinUp, this, &ANTEP::Spin2_SpinUp);
    connect(vsPrinter, &VsPrinter::MouseZoom, this, &ANTEP::vsPrinter_MouseZoom);
    // Loads here and not on show, because direct prints use the window hidden. gCaricata is still
    // null at this point, so nothing called from here may use Istanza(), which would build a
    // second window.
    Form_Load();
}

ANTEP::~ANTEP()
{
    // Deletion is deferred, so another window may be the loaded one by now; its pointer must
    // survive.
    if (gCaricata == this) gCaricata = nullptr;
}

void ANTEP::Form_Load()
{
    PosizionaFinestra(this, Posizione::Centrata);
    // A zoom that is no number (a parameter record never saved) keeps the surface's own.
    bool numero = false;
    const int zoom = rParam.zoom.trimmed().toInt(&numero);
    if (numero) vsPrinter->Zoom(zoom);
    mostraZoom();
}

void ANTEP::Command1_Click()
{
    vsPrinter->Azione(VsPrinter::StampaDoc);
    Form_Unload();
}

void ANTEP::Command2_Click()
{
    vsPrinter->Azione(VsPrinter::ScegliStampante);
    Form_Unload();
}

void ANTEP::Command3_Click()
{
    Form_Unload();
}

void ANTEP::Spin_Change()
{
    // The page count depends on the document drawn, so the limit is set at each change before the
    // value is read.
    Spin->impostaMassimo(vsPrinter->NumeroPagine());
    vsPrinter->Pagina(Spin->valore());
    Label1->setText(Format(Spin->valore(), QStringLiteral("###")));
}

void ANTEP::Spin2_SpinDown()
{
    vsPrinter->Zoom(vsPrinter->Zoom() - 5);
    mostraZoom();
}

void ANTEP::Spin2_SpinUp()
{
    vsPrinter->Zoom(vsPrinter->Zoom() + 5);
    mostraZoom();
}

void ANTEP::vsPrinter_MouseZoom()
{
    mostraZoom();
}

void ANTEP::mostraZoom()
{
    Label3->setText(Format(vsPrinter->Zoom(), QStringLiteral("###")));
}

void ANTEP::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

// The surface fills the window, with a margin on the right and at the bottom equal to the one
// above it.
void ANTEP::Form_Resize()
{
    // At the starting size of 11520 by 8640 twips this gives 11520 - 1770 - 120 = 9630 by 8640 -
    // 240 = 8400. A window too small for a positive size keeps the former one.
    const int larghezza = PixelInTwips(width()) - kSinistraSuperficie - kAltoSuperficie;
    const int altezza = PixelInTwips(height()) - 2 * kAltoSuperficie;
    QRect r = vsPrinter->geometry();
    if (larghezza > 0) r.setWidth(TwipsInPixel(larghezza));
    if (altezza > 0) r.setHeight(TwipsInPixel(altezza));
    vsPrinter->setGeometry(r);
}

void ANTEP::closeEvent(QCloseEvent* e)
{
    e->accept();
    Form_Unload();
}

void ANTEP::Form_Unload()
{
    // Closing can come here twice, and the second pass must not touch a window loaded since.
    // deleteLater is needed because the call may come from a button of this very window.
    if (gCaricata != this) return;
    gStampatoInAnteprima = vsPrinter->Stampato();
    gCaricata = nullptr;
    hide();
    deleteLater();
}
