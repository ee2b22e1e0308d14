/*
 * Copies the chart of accounts of the working year, read through the global handles hPc and hPr,
 * into a chosen year of another company. The two combos pick the target and the check boxes pick
 * the kinds of entry. Command1_Click first takes the locks and makes its checks, then writes the
 * entries and the counter in one transaction. Archive results travel in the global gEsitoArchivio,
 * which the next archive call may overwrite, so each must be tested or saved at once.
 * ArchivioDestinazione closes the target's handles on the early returns.
 */
#include "manutenzione/COPIAPC.h"

#include "archivio/aziende.h"
#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/originali.h"
#include "manutenzione/elencoaziende.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/combo.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Key of the counter's record in the pr archive, the same in the working year and in the target.
const QString kConto = QStringLiteral("conto");
// A new company's counter: its 22 predefined entries end there.
constexpr qint32 kContoNuovaAzienda = 50;

// An archive of the target year, open on a handle of its own while the object lives.
class ArchivioDestinazione {
public:
    // The constructor does not report a failed open: the result stays in gEsitoArchivio for the
    // caller to report with its own position, and aperto() tells whether the handle may be used.
    ArchivioDestinazione(const Archivio& a, const QString& codice, const QString& anno)
        : m_archivio(a)
    {
        gEsitoArchivio = VmxOpen(nomeArchivio(a, codice, anno), 0, 3, m_handle);
        m_aperto = gEsitoArchivio == 0;
    }
    ~ArchivioDestinazione() { chiudi(0); }
    // A copy would hold the same handle and close it a second time.
    ArchivioDestinazione(const ArchivioDestinazione&) = delete;
    ArchivioDestinazione& operator=(const ArchivioDestinazione&) = delete;

    bool aperto() const { return m_aperto; }
    qint32 handle() const { return m_handle; }
    // posizione 0: the close is not reported.
    void chiudi(int posizione)
    {
        // The exchange makes a second close do nothing: after an explicit chiudi(963) the
        // destructor neither closes again nor touches gEsitoArchivio.
        if (!std::exchange(m_aperto, false)) return;
        gEsitoArchivio = VmxClose(m_handle);
        if (posizione != 0) SegnalaErroreArchivio(OpChiusura, m_archivio.numero, posizione);
    }

private:
    // Held by reference, so the Archivio passed in must outlive this object; the callers here pass
    // entries of catalogo.
    const Archivio& m_archivio;
    qint32 m_handle = 0;
    bool m_aperto = false;
};

// The entry as the target receives it: the working entry with its amounts at zero. It starts
// from the record just read, with nothing of a shared buffer.
RecPc voceCopiata(const RecPc& letta)
{
    // Fields not reset below, livello among them, reach the target unchanged.
    RecPc n = letta;
    n.elenco1[0].clear();
    n.elenco2[0].clear();
    n.elenco3[0].clear();
    n.saldoiniz = 0;
    n.progdare = 0;
    n.progavere = 0;
    n.saldo = 0;
    n.campo44 = 0;
    n.campo45 = 0;
    n.campo36 = 0;
    n.campo37.clear();
    return n;
}

} // namespace

COPIAPC::COPIAPC(QWidget* parent)
    : QWidget(parent)
    , Label3(new QLabel(QStringLiteral("Copia archivi dall'azienda corrente"), this))
    , Label1(new QLabel(QStringLiteral("All'azienda"), this))
    , Combo1(new QComboBox(this))
    , Label2(new QLabel(QStringLiteral("Anno di lavoro"), this))
    , Combo2(new QComboBox(this))
    , Check4(new QCheckBox(QStringLiteral("Piano dei conti"), this))
    , Check1(new QCheckBox(QStringLiteral("Clienti"), this))
    , Check2(new QCheckBox(QStringLiteral("Fornitori"), this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Copia archivi"));
    QPalette blu = Label3->palette();
    blu.setColor(QPalette::WindowText, QColor(0, 0, 192));
    Label3->setPalette(blu);
    QFont grassetto = Label3->font();
    grassetto.setBold(true);
    Label3->setFont(grassetto);
    elencoaziende::DimensionaElenchi(Label1, Combo1, Label2, Combo2);

    auto* griglia = new QGridLayout;
    griglia->addWidget(Label1, 0, 0);
    griglia->addWidget(Combo1, 0, 1, Qt::AlignLeft);
    griglia->addWidget(Label2, 1, 0);
    griglia->addWidget(Combo2, 1, 1, Qt::AlignLeft);
    auto* scelte = new QVBoxLayout;
    scelte->addWidget(Check4);
    auto* dettagli = new QVBoxLayout;
    dettagli->setContentsMargins(20, 0, 0, 0);
    dettagli->addWidget(Check1);
    dettagli->addWidget(Check2);
    scelte->addLayout(dettagli);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label3);
    layout->addSpacing(6);
    layout->addLayout(griglia);
    layout->addLayout(scelte);
    layout->addSpacing(6);
    layout->addLayout(pulsanti);

    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, Check1);
    setTabOrder(Check1, Check2);
    setTabOrder(Check2, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Check4);

    combo::SuClic(Combo1, [this] { Combo1_Click(); });
    connect(Check4, &QCheckBox::toggled, this, [this] { Check4_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    focus::ImpostaPulsanti(this, Command1, Command2);

    // Form_Load comes after the connections, so its change to Check4 already runs Check4_Click.
    Form_Load();
}

void COPIAPC::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The window is centred at its first showing only; shown again, it stays where the user left
    // it.
    if (!std::exchange(m_centrata, true)) PosizionaFinestra(this, Posizione::Centrata);
}

void COPIAPC::Form_Load()
{
    adjustSize();
    elencoaziende::RiempiAltreAziende(Combo1, 6103);
    Check4->setChecked(true);
    Check1->setChecked(true);
    Check2->setChecked(true);
}

void COPIAPC::Check4_Click()
{
    // The two boxes are disabled but keep their ticks, so switching Check4 off and on again
    // restores the earlier choice.
    Check1->setEnabled(Check4->isChecked());
    Check2->setEnabled(Check4->isChecked());
}

void COPIAPC::Combo1_Click()
{
    // With no company chosen there is no code to look years up by, and Combo2 stays as it is.
    if (Combo1->currentText().isEmpty()) return;
    elencoaziende::RiempiAnni(Combo2, elencoaziende::CodiceScelto(Combo1), 6103);
    // The current year is proposed: on a day in 2031 the text looked for is "2031".
    elencoaziende::SelezionaTesto(Combo2, Format(orologio::Oggi(), QStringLiteral("yyyy")));
}

void COPIAPC::Command1_Click()
{
    const QString codice = elencoaziende::CodiceScelto(Combo1);
    const QString anno = Combo2->currentText();
    // Both parts are needed to build the names of the target's archives.
    if (codice.isEmpty() || anno.isEmpty()) {
        elencoaziende::Errore(QStringLiteral("Archivi non presenti"));
        return;
    }
    // The slot stays locked to the end, so that the company is not deleted or given away while
    // its year receives the chart.
    BloccoSlot blocco(codice);
    RecDataz slot;
    // The order matters: originals are put back for the target only after the company has been
    // confirmed. Either refusal ends the method.
    if (!elencoaziende::AziendaConfermata(codice, Combo1->currentText(), slot, 1294)
        || !RimettiOriginali(codice, QStringLiteral("Il piano dei conti non può essere copiato")))
        return;
    {
        // This open is a probe: the handle is closed at once, and the result tells a missing year,
        // which gets its own message, from one that cannot be opened now.
        qint32 h = 0;
        gEsitoArchivio = VmxOpen(nomeArchivio(catalogo::ct, codice, anno), 0, 3, h);
        if (gEsitoArchivio == vmx::ASSENTE) {
            elencoaziende::Errore(QStringLiteral("Archivi non presenti"));
            return;
        }
        // A year that is there but does not open now is not a missing one.
        SegnalaErroreArchivio(OpApertura, catalogo::ct.numero, 958);
        // The report does not stop the method; this test does. The same pair, report and then
        // test, follows the other archive calls.
        if (gEsitoArchivio != 0) return;
        VmxClose(h);
    }

    ArchivioDestinazione pr(catalogo::pr, codice, anno);
    SegnalaErroreArchivio(OpApertura, catalogo::pr.numero, 959);
    if (!pr.aperto()) return;
    // The counter stays locked from its check to its rewrite: nobody else numbers an entry of
    // the target meanwhile.
    gEsitoArchivio = vmx::BloccaRecord(pr.handle(), kConto);
    RecPr conto;
    QString valore, chiave;
    // The counter is read only if its lock was obtained, and the single report below covers a
    // failure of either step.
    if (gEsitoArchivio == 0)
        gEsitoArchivio = VmxGet(pr.handle(), 0, 1, kConto, valore, chiave, conto);
    SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, 960);
    struct Sblocco {
        qint32 h;
        ~Sblocco() { VmxUnlock(h, kConto); }
    } sblocco { pr.handle() };
    if (gEsitoArchivio != 0) return;

    // Without the chart there is nothing to copy, since clients and suppliers are entries of it:
    // the window closes with the target unchanged.
    if (!Check4->isChecked()) {
        pr.chiudi(0);
        ChiudiFinestra(this);
        return;
    }
    // A counter past the limit means the target has already numbered entries of its own, whose
    // numbers could clash with the copied ones. 50 is accepted, 51 is refused.
    if (conto.numero > kContoNuovaAzienda) {
        elencoaziende::Errore(QStringLiteral("Operazione non effettuabile"));
        pr.chiudi(961);
        ChiudiFinestra(this);
        return;
    }

    Clessidra clessidra;
    ArchivioDestinazione pc(catalogo::pc, codice, anno);
    SegnalaErroreArchivio(OpApertura, catalogo::pc.numero, 962);
    if (!pc.aperto()) return;

    // One unit of work: the target gets the whole chart and its counter, or nothing.
    vmx::InizioTransazione();
    // From here to the end of the transaction no path may return: a failure clears riuscita, the
    // later steps are skipped, and the transaction is then cancelled below.
    bool riuscita = true;
    RecPc letta;
    QString descrizione, numero;
    VmxBOF(hPc, 1);
    VmxGet(hPc, 1, 1, QString(), descrizione, numero, letta);
    int esito = 0;
    // descrizione is both the key passed in and the place for the key found, so each read goes on
    // from the entry before it. numero comes back with the record and is the key it is written
    // under.
    while ((esito = VmxGet(hPc, 1, 2, descrizione, descrizione, numero, letta)) == 0) {
        const QString& livello = letta.livello;
        // Levels are compared as whole strings: with Check1 off an entry of level "c" is skipped,
        // while one of level "cc" is still copied.
        const bool copiata = livello == QLatin1String("m") || livello == QLatin1String("cc")
            || livello == QLatin1String("s")
            || (Check1->isChecked() && livello == QLatin1String("c"))
            || (Check2->isChecked() && livello == QLatin1String("f"));
        if (!copiata) continue;
        gEsitoArchivio = VmxPut(pc.handle(), numero, voceCopiata(letta), 1);
        // An entry the target already has, such as the predefined ones, stays as it is.
        if (gEsitoArchivio != 0 && gEsitoArchivio != vmx::DUPLICATO) {
            // esito is still 0 here, so riuscita is what keeps the check after the loop from
            // reporting a write failure as a read error.
            riuscita = false;
            break;
        }
    }
    // The end of the chart is the only good reason to stop: a failed read leaves it half copied.
    if (riuscita && esito != vmx::NON_TROVATO) {
        // SegnalaErroreArchivio is given no result code, so the loop's own result must first be
        // put in the global.
        gEsitoArchivio = esito;
        SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, 962);
        riuscita = false;
    }

    RecPr contoLavoro;
    if (riuscita) {
        gEsitoArchivio = VmxGet(hPr, 0, 1, kConto, valore, chiave, contoLavoro);
        SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, 964);
        riuscita = gEsitoArchivio == 0;
    }
    if (riuscita) {
        // The target's record is read again so that the rewrite starts from its present content
        // and changes numero alone.
        gEsitoArchivio = VmxGet(pr.handle(), 0, 1, kConto, valore, chiave, conto);
        SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, 965);
        riuscita = gEsitoArchivio == 0;
    }
    if (riuscita) {
        // A counter only moves forward.
        conto.numero = std::max(conto.numero, contoLavoro.numero);
        gEsitoArchivio = VmxPut(pr.handle(), kConto, conto, 2);
        SegnalaErroreArchivio(OpScrittura, catalogo::pr.numero, 966);
        riuscita = gEsitoArchivio == 0;
    }
    if (riuscita) {
        // The commit can fail too, and then the copy counts as not made.
        gEsitoArchivio = vmx::FineTransazione();
        riuscita = gEsitoArchivio == 0;
    } else {
        vmx::AnnullaTransazione();
    }
    // The closes overwrite gEsitoArchivio; the outcome is already kept in riuscita.
    pc.chiudi(963);
    pr.chiudi(967);
    clessidra.fine();
    // After a failure the window stays open, so the user can try again or choose another target.
    if (!riuscita) {
        elencoaziende::Errore(
            QStringLiteral("La copia del piano dei conti non è stata effettuata"));
        return;
    }
    ChiudiFinestra(this);
}

void COPIAPC::Command2_Click()
{
    ChiudiFinestra(this);
}
