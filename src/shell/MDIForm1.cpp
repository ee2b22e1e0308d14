#include "shell/MDIForm1.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/parametri.h"
#include "piattaforma/aiuto.h"
#include "piattaforma/colori.h"
#include "piattaforma/controlli/barrastato.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/programma.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/attesa.h"
#include "piattaforma/vmx/avanzi.h"
#include "piattaforma/vmx/bloccoarchivio.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/AGENDA.h"
#include "shell/SCELTA.h"
#include "shell/barra.h"
#include "shell/carattere.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"
#include "shell/rete.h"
#include "shell/sessione.h"
#include "shell/stampa.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

namespace {

MDIForm1* gPrincipale = nullptr;

// rr in the program's folder names the data directory of a network installation; without it,
// or with "mono", the data are in the program's folder.
QString cartellaDati()
{
    const QString cartella = programma::Cartella();
    const std::optional<QString> riga = LeggiRr();
    if (!riga || riga->isEmpty() || *riga == QLatin1String("mono")) return cartella;
    // Archive names are the directory followed by the code: the separator must be there.
    return riga->endsWith(QLatin1Char('/')) ? *riga : *riga + QLatin1Char('/');
}

[[noreturn]] void nonProseguire()
{
    MsgBox(QStringLiteral(
               "Non è possibile proseguire con il programma. Nel caso di utilizzo del programma in "
               "rete verificare il percorso, inserito nei parametri, della directory di Zelvo95 "
               "sul server e verificare che sia stata effettuata la condivisione e che il disco "
               "rigido del server sia connesso alla rete."),
        vbCritical);
    programma::Termina(1);
}

} // namespace

MDIForm1::MDIForm1(QWidget* parent)
    : QMainWindow(parent)
    , Toolbar1(new QToolBar(this))
    , StatusBar1(new BarraStato({ 353, 8183, 353, 1235, 353, 1235, 353, 8183 }, this))
    , m_area(new QMdiArea(this))
{
    setWindowTitle(QStringLiteral("Zelvo III - Contabilità Dezidizud"));
    setCentralWidget(m_area);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    addToolBar(Toolbar1);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    gPrincipale = this;
    InstallaMenu(*this);
    InstallaBarra(*this);
}

MDIForm1::~MDIForm1()
{
    if (gPrincipale == this) {
        gPrincipale = nullptr;
        ImpostaUsoParametri({});
    }
}

MDIForm1* MDIForm1::Principale()
{
    return gPrincipale;
}

void MDIForm1::MDIForm_Load()
{
    show();
    gPercorsoDati = cartellaDati();
    // A workstation that cannot open the lock file is seen by nobody and sees nobody: what it
    // writes could be replaced under it by another's restore or repair, and its own could replace
    // another's work. Its directory is left as it is, as for another version.
    const QString illeggibile = vmx::FileBlocchiIlleggibile(gPercorsoDati);
    if (!illeggibile.isEmpty()) {
        Beep();
        MsgBox(illeggibile + QStringLiteral(" Il programma viene chiuso."), vbCritical,
            QStringLiteral("Errore"));
        programma::Termina(1);
    }
    // Another version's locks may miss this one's: its directory is left as it is.
    if (vmx::AltraVersione(gPercorsoDati)) {
        SegnalaAltraVersione();
        programma::Termina(1);
    }
    Clessidra clessidra;
    {
        // The company choice puts back what a failed restore kept aside, waiting for a held
        // archive and saying why if need be: here it is only tried, so the user waits once.
        const vmx::Attesa unaProva(0);
        avanzi::PulisciCartellaDati(gPercorsoDati);
    }
    gOggi = Format(orologio::Oggi(), QStringLiteral("dd/mm/yyyy"));
    aiuto::ImpostaFile(programma::Cartella() + QStringLiteral("zelvo95.hlp"));

    // A data directory that is not there (a server not connected) holds no registry: its open
    // fails and is reported like any other.
    gEsitoArchivio = VmxOpen(nomeArchivio(catalogo::dataz), 0, 3, hDataz);
    SegnalaErroreArchivio(OpApertura, catalogo::dataz.numero, 113);
    if (gEsitoArchivio != 0) nonProseguire();

    gEsitoArchivio = VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva);
    SegnalaErroreArchivio(OpApertura, catalogo::civa.numero, 112);

    LeggiParametri();

    static const char* const mesi[] = { "Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio",
        "Giugno", "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre" };
    for (int m = 1; m <= 12; ++m) gMesi[m] = QString::fromLatin1(mesi[m - 1]);
    gNomeTrovato.clear();

    if (stampanti::Elenco().isEmpty()) {
        MsgBox(QStringLiteral("Stampante non collegata"), vbCritical);
        programma::Termina(1);
    }
    UsaParametri();
    // The parameters read again later (the company choice may put back their original) are put
    // to work the same way.
    ImpostaUsoParametri([this] { UsaParametri(); });

    clessidra.fine();
    gUtente = QStringLiteral("amministratore");

    {
        SCELTA scelta(this);
        MostraModale(&scelta);
    }

    if (rParam.agenda == 1) {
        Clessidra attesa;
        mostraAgenda();
    }
}

void MDIForm1::ApplicaParametri()
{
    const Impostazioni i = impostazioni(rParam);
    Toolbar1->setVisible(i.toolbar);
    StatusBar1->setVisible(i.barraStato);
    m_area->setBackground(ColoreDaLong(i.colore));
    gCarattereStampa = i.carattere;
    // A record with no size or no lines would print nothing: the parameters window's defaults.
    gDimensioneCarattere = i.dimensione == 0 ? 10 : i.dimensione;
    gRighePagina = i.righe == 0 ? 65 : i.righe;
    gCambioEuro = i.cambio;
}

void MDIForm1::UsaParametri()
{
    ApplicaParametri();
    gCarattereStampa = CarattereDiStampa(gCarattereStampa);
}

void MDIForm1::Esci()
{
    if (FinestreVisibili() >= 2) {
        Beep();
        if (MsgBox(QStringLiteral("Le finestre non risultano tutte chiuse. Terminare Zelvo"),
                vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Zelvo"))
            != vbYes)
            return;
    }
    ChiudiSessione();
    programma::Termina(0);
}

QString MDIForm1::Pannello(int n) const
{
    return StatusBar1->testo(n);
}

void MDIForm1::ImpostaPannello(int n, const QString& testo)
{
    StatusBar1->imposta(n, testo);
}

void MDIForm1::closeEvent(QCloseEvent* e)
{
    MDIForm_QueryUnload(e);
}

void MDIForm1::MDIForm_QueryUnload(QCloseEvent* e)
{
    Esci();
    e->ignore();
}

void MDIForm1::mostraAgenda()
{
    menu::MostraFinestra(QStringLiteral("AGENDA"));
}
