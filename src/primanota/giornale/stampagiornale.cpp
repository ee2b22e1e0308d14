/*
 * Holds the steps the journal prints share, from the period typed to the printed page.
 * PeriodoStampa turns the two fields into archive dates, LeggiAnno delivers the journal lines in
 * date order, ContiStampa finds their account descriptions, and PagineGiornale prints them and
 * keeps the page and registration state. The code LeggiAnno returns goes to LetturaCompleta, which
 * tells a finished reading from a failed one. Today's date, the working year and the page length
 * come from shared globals.
 */
#include "primanota/giornale/stampagiornale.h"

#include "archivio/catalogo.h"
#include "archivio/colonne.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/rigascheda.h"
#include "archivio/stampati.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"
#include "shell/stampa.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>

#include <utility>

namespace giornale {

namespace {

const QString kImporto = QStringLiteral("#,###,###,###");

class FiltroEsc : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key, false lets it go on to the field. Esc with a modifier such
    // as Shift, or with no VMC window open, is left alone.
    bool eventFilter(QObject* oggetto, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(oggetto, e);
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Escape || k->modifiers() != Qt::NoModifier) return false;
        QMdiSubWindow* vmc = menu::Aperta(QStringLiteral("VMC"));
        if (!vmc) return false;
        ChiudiFinestra(vmc->widget());
        return true;
    }
};

// A period's date box left untouched: the working year's mask, or the emptied one.
bool intatta(const CampoTesto* data)
{
    return MaschereIntatte().contains(data->Text());
}

} // namespace

QString SeparatoreStampa()
{
    return String(kLarghezzaStampa, QLatin1Char('-'));
}

QString RegolaStampa()
{
    return String(kLarghezzaStampa, Chr(175));
}

QString ColonneStampaB()
{
    // The blanks follow the widths in RigaStampaB: "Conto" starts at column 40, after 2 + 37;
    // "Dare" ends at 83, after 30 + 14 more; "Avere" ends at 97. A width changed there must be
    // changed here too.
    return QStringLiteral("  Descrizione movimento") + Space(16) + QStringLiteral("Conto")
        + Space(35) + QStringLiteral("Dare") + Space(9) + QStringLiteral("Avere");
}

QString RigaStampaA(const QString& capo, const RecMc& riga)
{
    QString testo;
    testo.reserve(capo.size() + 41);
    testo += capo;
    AccodaDataScheda(testo, riga.datareg);
    AccodaDocumentoScheda(testo, riga);
    // A protocol that is empty or does not begin with a number also gives 0, and so prints as
    // blanks.
    const double protocollo = Val(riga.protocollo);
    AccodaAllineato(testo, protocollo == 0 ? QString() : Str(protocollo), 6);
    return testo;
}

QString RigaStampaB(const RecMc& riga, const QString& conto)
{
    QString testo;
    testo.reserve(kLarghezzaStampa);
    testo += QLatin1String("  ");
    AccodaColonna(testo, riga.descrizione, 37);
    AccodaColonna(testo, conto, 30);
    // A zero amount is left blank, as its picture gives it, without formatting it.
    for (const double importo : { riga.dare, riga.avere })
        AccodaAllineato(testo, importo == 0 ? QString() : Format(importo, kImporto), 14);
    return testo;
}

std::optional<QString> ContiStampa::Descrizione(const QString& conto)
{
    // After one failed look-up the archive is not read again, even for accounts already in the
    // cache.
    if (m_letture.Fallita()) return std::nullopt;
    const auto letto = m_letti.constFind(conto);
    if (letto != m_letti.cend()) return *letto;
    RecPc voce;
    QString valore, chiave;
    switch (m_letture.Esito(
        VmxGet(hPc, 0, 1, conto, valore, chiave, voce), catalogo::pc.numero, m_posizione)) {
    case EsitoChiave::Fallita:
        return std::nullopt;
    case EsitoChiave::Assente:
        // An account the chart does not hold is told for each of its lines, which print on.
        SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, m_posizione);
        // Returning before the insert keeps a missing account out of the cache, so its next line
        // looks it up and reports it again.
        return QString();
    case EsitoChiave::Trovata:
        break;
    }
    m_letti.insert(conto, voce.descrizione);
    return voce.descrizione;
}

PagineGiornale::PagineGiornale(VsPrinter& vs, Testa testa)
    : m_vs(vs)
    , m_testa(std::move(testa))
    , m_regola(RegolaStampa())
    , m_separatore(SeparatoreStampa())
{
    // The constructor's parameter hides the method of the same name, hence this->. The call comes
    // last because it uses the members set above.
    this->testa();
}

void PagineGiornale::testa()
{
    const QStringList righe = m_testa(m_pagina);
    for (const QString& r : righe) m_vs.RigaTesto(r);
    // The count starts again from the heading's own lines, so a taller heading leaves less room
    // for journal lines.
    m_righe = int(righe.size());
}

void PagineGiornale::Riga(const QString& rigaA, const RecMc& riga, const QString& conto)
{
    // The last registration is remembered across pages: one that continues on a new page gets no
    // second separator.
    if (riga.numreg != m_registrazione) {
        m_vs.RigaTesto(m_separatore);
        ++m_righe;
        m_registrazione = riga.numreg;
    }
    m_vs.RigaTesto(rigaA);
    m_vs.RigaTesto(RigaStampaB(riga, conto));
    m_righe += 2;
    // The test comes after printing, so a journal line's two rows are never split. With a limit of
    // 60, a count of 60 goes on, and a new registration then brings it to 63 before the closing
    // rule and the break.
    if (m_righe <= gRighePagina) return;
    m_vs.RigaTesto(m_regola);
    m_vs.Azione(VsPrinter::NuovaPagina);
    // Must rise before testa, which passes the page number to the heading.
    ++m_pagina;
    testa();
}

void PagineGiornale::Testo(const QString& testo)
{
    m_vs.RigaTesto(testo);
}

void LasciaDataInizio(CampoTesto* dal)
{
    // Filling in comes before the check, so an untouched field is judged as today's date and not
    // as a mask.
    if (intatta(dal)) dal->setText(gOggi);
    if (!DataInizioValida(dal)) dal->setFocus();
}

bool DataInizioValida(const CampoTesto* dal)
{
    // Works on a local copy with the same substitution as LasciaDataInizio; the two must stay
    // alike, or the check on leaving would disagree with what leaving does.
    QString data = intatta(dal) ? gOggi : dal->Text();
    return ControllaData(data);
}

void LasciaDataFine(CampoTesto* al, const CampoTesto* dal)
{
    // The start date is copied without being checked here; PeriodoStampa judges the result.
    if (intatta(al)) al->setText(dal->Text());
}

bool PeriodoStampa(CampoTesto* dal, CampoTesto* al, QString& inizio, QString& fine)
{
    // Enter presses OK with the focus still in "Dalla data:", whose own check has not run.
    QString data = dal->Text();
    // A date refused for itself is judged again as the field is left, as its own check would;
    // the mask left untouched passes, since leaving fills it in.
    if (!ControllaData(data)) {
        focus::Rifiuta(dal, [dal] { return DataInizioValida(dal); });
        return false;
    }
    data = al->Text();
    if (!ControllaDataAnno(data)) {
        // The end date goes through ControllaDataAnno, a different check from the start date's,
        // both now and when the field is left.
        focus::Rifiuta(
            al, [al] { return DataFinaleValida(al, MaschereIntatte(), ControllaDataAnno); });
        return false;
    }
    inizio = DataInArchivio(dal->Text());
    fine = DataInArchivio(al->Text());
    // Both are yyyymmdd, so comparing the texts compares the dates: 20240131 comes before
    // 20240201. Equal dates pass and give a period of one day.
    if (fine >= inizio) return true;
    Beep();
    MsgBox(QStringLiteral("La data finale è minore della data iniziale"), vbExclamation,
        QStringLiteral("Errore"));
    // No check is attached here: the end date is valid in itself, and the start date may be the
    // one to correct.
    focus::Rifiuta(al);
    return false;
}

void EscChiudeVMC(QWidget* campo)
{
    // The field owns the filter and deletes it with itself.
    campo->installEventFilter(new FiltroEsc(campo));
}

int LeggiAnno(qint32 handle, const QString& fine, const std::function<bool(const RecMc&)>& riga,
    ImprontaStampa* impronta)
{
    // From the date to the description: what the prints show and sum.
    vmx::Lettura lettura(handle, 12, { 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    // The index begins with the date, so a bare year such as 2024 sorts just before 20240101 and
    // the reading starts at the year's first line.
    lettura.da(gAnnoLavoro);
    RecMc letta;
    QString chiave;
    for (;;) {
        gEsitoArchivio = lettura.prossimo(chiave, letta);
        if (gEsitoArchivio != 0) return gEsitoArchivio;
        // The index is in date order, so the first later line ends the reading; it reaches neither
        // the fingerprint nor the callback.
        if (letta.datareg > fine) return 0;
        if (impronta)
            impronta->Aggiungi(catalogo::mc.codice, chiave, letta.datareg, letta.numdoc,
                letta.datadoc, letta.protocollo, letta.conto, letta.dare, letta.avere, letta.numreg,
                letta.descrizione);
        // A stop asked for by the callback returns 0, just like passing the end date, so the
        // caller must remember for itself why it stopped.
        if (!riga(letta)) return 0;
    }
}

bool ImprontaAnno(const QString& fine, ImprontaStampa& impronta, int posizione)
{
    ApriMc();
    if (gEsitoArchivio != 0) return false;
    // The callback accepts every line, so only the end date, the end of the journal or a failed
    // read stops it. After a failed read the fingerprint already holds the lines read before, and
    // must not be used.
    const int esito = LeggiAnno(
        hMc, fine, [](const RecMc&) { return true; }, &impronta);
    const bool letta = LetturaCompleta(esito, posizione);
    // Closes the journal whether the reading was complete or not; only a failed opening returns
    // without closing.
    ChiudiMc();
    return letta;
}

bool LetturaCompleta(int esito, int posizione)
{
    return ScansioneCompleta(esito, catalogo::mc.numero, posizione);
}

} // namespace giornale
