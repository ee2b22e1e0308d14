#include "manutenzione/cancella.h"

#include "archivio/aziende.h"
#include "archivio/catalogo.h"
#include "archivio/creazione.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/originali.h"
#include "archivio/quadratura.h"
#include "manutenzione/cancell1.h"
#include "manutenzione/elencoaziende.h"
#include "piattaforma/controlli/combo.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/vmx/vmx.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Cancellazione {
    const Archivio* archivio;
    int posizione;
};

// The year's archives in the order they go, with the error reporter's positions.
const Cancellazione kArchiviAnno[] = {
    { &catalogo::ct, 422 },
    { &catalogo::pc, 423 },
    { &catalogo::ff, 423 },
    { &catalogo::pr, 424 },
    { &catalogo::mc, 425 },
    { &catalogo::tt, 426 },
    { &catalogo::ia, 427 },
    { &catalogo::iv, 428 },
    { &catalogo::ic, 429 },
    { &catalogo::si, 430 },
    { &catalogo::sd, 437 },
    { &catalogo::st, 1 },
    { &catalogo::sf, 439 },
};

} // namespace

cancella::cancella(QWidget* parent)
    : FinestraAzienda(parent, QStringLiteral("Anno di lavoro"))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Cancellazione archivi"));
    auto* griglia = new QVBoxLayout;
    griglia->addWidget(Label1);
    griglia->addWidget(Combo1, 0, Qt::AlignLeft);
    griglia->addWidget(Label2);
    griglia->addWidget(Combo2, 0, Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(griglia);
    layout->addSpacing(8);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("edit-delete")));
    layout->addLayout(rigaPulsanti(Command1, Command2));

    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, Command1);
    setTabOrder(Command1, Command2);

    // The years are read when the company is chosen, not again as the list is left: a year
    // another workstation holds is waited for and told once, and a year chosen stays.
    combo::SuClic(Combo1, [this] { Combo1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    focus::ImpostaPulsanti(this, Command1, Command2);

    Form_Load();
}

void cancella::Form_Load()
{
    colloca();
    // Left out by its code: another company may bear the working company's name.
    elencoaziende::RiempiAltreAziende(Combo1, 6101);
    Combo2->clear();
}

void cancella::Combo1_Click()
{
    elencaAnni();
}

void cancella::elencaAnni()
{
    if (Combo1->currentText().isEmpty()) return;
    elencoaziende::RiempiAnni(Combo2, elencoaziende::CodiceScelto(Combo1), 6101);
}

void cancella::Command1_Click()
{
    if (Combo1->currentText().isEmpty()) {
        elencoaziende::Errore(QStringLiteral("Non è stata selezionata l'azienda"));
        return;
    }
    if (Combo2->currentText().isEmpty()) {
        elencoaziende::Errore(QStringLiteral("Non è stato selezionato l'anno"));
        return;
    }
    const QString codice = elencoaziende::CodiceScelto(Combo1);
    const QString anno = Combo2->currentText();
    const bool unicoAnno = Combo2->count() == 1;
    // The slot stays locked until the deletion ends, so that no other workstation creates a
    // year of this company or gives its code away meanwhile.
    BloccoSlot blocco(codice);
    RecDataz slot;
    if (!elencoaziende::AziendaConfermata(codice, Combo1->currentText(), slot, 420)) return;

    gMessaggio.clear();
    cancell1 conferma(this);
    MostraModale(&conferma);
    if (gMessaggio != QStringLiteral("si")) {
        ChiudiFinestra(this);
        return;
    }
    if (!RimettiOriginali(codice, QStringLiteral("Gli archivi non possono essere cancellati")))
        return;
    QString ignoto;
    if (ArchiviAnnoInUsoAltrove(codice, anno, unicoAnno, &ignoto)) {
        elencoaziende::Errore(!ignoto.isEmpty()
                ? ignoto
                : QStringLiteral("Gli archivi sono in uso su un'altra postazione"));
        return;
    }
    cancellaAnno(codice, anno, unicoAnno);
    ChiudiFinestra(this);
}

void cancella::cancellaAnno(const QString& codice, const QString& anno, bool unicoAnno)
{
    bool tutti = true;
    for (const Cancellazione& c : kArchiviAnno) {
        gEsitoArchivio = VmxKill(nomeArchivio(*c.archivio, codice, anno));
        tutti = tutti && gEsitoArchivio == 0;
        SegnalaErroreArchivio(OpCancellazioneArchivi, c.archivio->numero, c.posizione);
    }
    // The company leaves the registry only when nothing of its years is left: a deletion that
    // failed, or a year made elsewhere since the list was read, keeps it.
    if (!unicoAnno || !tutti || HaQualcheAnno(codice)) return;
    gEsitoArchivio = VmxKill(nomeArchivio(catalogo::ax, codice, QString()));
    SegnalaErroreArchivio(OpCancellazioneArchivi, catalogo::ax.numero, 440);
    gEsitoArchivio = VmxKill(nomeArchivio(catalogo::ce, codice, QString()));
    SegnalaErroreArchivio(OpCancellazioneArchivi, catalogo::ce.numero, 2337);

    RecDataz slot;
    QString valore, chiave;
    gEsitoArchivio = VmxGet(hDataz, 0, 1, codice, valore, chiave, slot);
    SegnalaErroreArchivio(OpLettura, catalogo::dataz.numero, 442);
    if (gEsitoArchivio != 0) return;
    slot.ragsoc.clear();
    slot.indirizzo.clear();
    slot.citta.clear();
    slot.partitaiva.clear();
    slot.usato = 1;
    slot.attivo = 0;
    gEsitoArchivio = VmxPut(hDataz, codice, slot, 2);
    SegnalaErroreArchivio(OpScrittura, catalogo::dataz.numero, 443);
}

void cancella::Command2_Click()
{
    ChiudiFinestra(this);
}
