/*
 * Undoes what a registration left outside the journal: VAT register lines and invoice due dates
 * are deleted, and due dates it had settled are reopened. The three writing steps share one path:
 * open the archive on a private handle, gather primary keys with a keyed read followed by next
 * reads, then delete or rewrite by key. Result codes are put in gEsitoArchivio before a failure is
 * reported. A step that stops midway leaves its earlier writes to the caller's unit of work.
 */
#include "primanota/rimozione.h"

#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/record.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"

namespace primanota {

namespace {

// An archive opened through its open procedure on a handle of its own: the shared handle stays
// as the caller left it, since the save may hold the same archive open around the removal.
class Aperto {
public:
    // The open procedure works on the shared handle, so that variable is lent to it, the new value
    // kept in m_mio and the old one put back. With 5 in the shared handle and 9 given by the open,
    // the caller still sees 5 and handle() gives 9.
    Aperto(qint32& condiviso, void (*apri)(), void (*chiudi)())
        : m_condiviso(condiviso)
        , m_chiudi(chiudi)
    {
        const qint32 prima = condiviso;
        apri();
        m_aperto = gEsitoArchivio == 0;
        m_mio = condiviso;
        condiviso = prima;
    }
    ~Aperto()
    {
        if (!m_aperto) return;
        // The closing may set gEsitoArchivio itself; the code is put back so that a failure met
        // while the archive was open still reaches the caller.
        const int codice = gEsitoArchivio;
        const qint32 prima = m_condiviso;
        m_condiviso = m_mio;
        m_chiudi();
        m_condiviso = prima;
        gEsitoArchivio = codice;
    }
    // A copy would close the same handle twice. apriScadenzario can still return by value, since
    // the result is built directly in the caller's variable.
    Aperto(const Aperto&) = delete;
    Aperto& operator=(const Aperto&) = delete;

    bool aperto() const { return m_aperto; }
    qint32 handle() const { return m_mio; }

private:
    qint32& m_condiviso;
    void (*m_chiudi)();
    qint32 m_mio = 0;
    bool m_aperto = false;
};

struct ArchivioRegistro {
    const Archivio* archivio;
    qint32* handle;
    void (*apri)();
    void (*chiudi)();
};

// The VAT registers: iv, ia, ic; nullptr for another archive.
const ArchivioRegistro* registro(const Archivio* a)
{
    static const ArchivioRegistro registri[] = {
        { &catalogo::iv, &hIv, ApriIv, ChiudiIv },
        { &catalogo::ia, &hIa, ApriIa, ChiudiIa },
        { &catalogo::ic, &hIc, ApriIc, ChiudiIc },
    };
    // Entries are compared by address: the argument must point to the catalogue object itself, not
    // to a copy of it.
    for (const ArchivioRegistro& r : registri)
        if (r.archivio == a) return &r;
    return nullptr;
}

Aperto apriScadenzario(Scadenzario s)
{
    switch (s) {
    case Scadenzario::Sd:
        return Aperto(hSd, ApriSd, ChiudiSd);
    case Scadenzario::St:
        return Aperto(hSt, ApriSt, ChiudiSt);
    case Scadenzario::Sf:
        break;
    }
    return Aperto(hSf, ApriSf, ChiudiSf);
}

int numeroArchivio(Scadenzario s)
{
    return s == Scadenzario::Sd ? catalogo::sd.numero
        : s == Scadenzario::St  ? catalogo::st.numero
                                : catalogo::sf.numero;
}

// One due date as stored, whatever its schedule.
struct Rata {
    QString chiave;
    QString numero;
    QString data;
    QString conto;
    bool saldata = false;
    // Can be empty although saldata is true, since the two come from different fields.
    QString saldataDa;
};

// Reads one record through index 3, the party's account. modo 1 looks conto up, modo 2 goes on to
// the next record, which may belong to another account, so the caller has to compare rata.conto.
int leggiRata(Scadenzario s, qint32 h, int modo, const QString& conto, Rata& rata)
{
    QString valore;
    int esito = 0;
    switch (s) {
    case Scadenzario::Sd: {
        RecSd r;
        esito = VmxGet(h, 3, modo, conto, valore, rata.chiave, r);
        // The braces rebuild the whole Rata, so the key VmxGet has just filled must be passed
        // along or it would be lost.
        rata = { rata.chiave, r.nfatt, r.dfatt, r.cliente, !r.datasaldo.isEmpty(), r.riserva };
        break;
    }
    case Scadenzario::St: {
        // No collection settles a bank receipt.
        RecSt r;
        esito = VmxGet(h, 3, modo, conto, valore, rata.chiave, r);
        rata = { rata.chiave, r.nfatt, r.dfatt, r.cliente, false, QString() };
        break;
    }
    case Scadenzario::Sf: {
        RecSf r;
        esito = VmxGet(h, 3, modo, conto, valore, rata.chiave, r);
        rata = { rata.chiave, r.nfatt, r.dfatt, r.fornitore, !r.datasaldo.isEmpty(), r.riserva };
        break;
    }
    }
    return esito;
}

// The due dates of the invoice in index order; false after a failed read, reported at the
// description's position.
bool rateDellaFattura(const ScadenzeRimosse& s, qint32 h, QList<Rata>& rate)
{
    if (s.conto.isEmpty()) return true;
    Rata rata;
    int esito = leggiRata(s.scadenzario, h, 1, s.conto, rata);
    while (esito == 0 && rata.conto == s.conto) {
        if (rata.numero == s.numero && rata.data == s.data) rate.append(rata);
        esito = leggiRata(s.scadenzario, h, 2, s.conto, rata);
    }
    // 0 means the loop stopped at another account, NON_TROVATO that no further record came. Higher
    // codes are failures, and rate may then hold a partial list.
    if (esito <= vmx::NON_TROVATO) return true;
    gEsitoArchivio = esito;
    SegnalaErroreArchivio(OpLettura, numeroArchivio(s.scadenzario), s.posCancellazione);
    return false;
}

template <class R> bool riapri(const ScadenzeSaldate& s, qint32 h, const QString& chiave)
{
    // A Rata carries just a few fields, so the whole record is read again by primary key (index
    // 0); the rewrite then keeps the others.
    R r;
    QString valore, primaria;
    gEsitoArchivio = VmxGet(h, 0, 1, chiave, valore, primaria, r);
    SegnalaErroreArchivio(OpLettura, numeroArchivio(s.scadenzario), s.posRiapertura);
    if (gEsitoArchivio != 0) return false;
    // leggiRata takes datasaldo as the sign of a settlement and riserva as its author, so both are
    // emptied together.
    r.datasaldo.clear();
    r.riserva.clear();
    gEsitoArchivio = VmxPut(h, chiave, r, 2);
    SegnalaErroreArchivio(OpScrittura, numeroArchivio(s.scadenzario), s.posRiapertura);
    return gEsitoArchivio == 0;
}

} // namespace

// letta separates two meanings of nullopt: none settled, or not known. After a failed read a value
// from the partial list may still be returned, so callers look at letta first.
std::optional<QString> ScadenzaSaldata(const ScadenzeRimosse& s, bool& letta)
{
    letta = false;
    const Aperto sf = apriScadenzario(s.scadenzario);
    if (!sf.aperto()) return std::nullopt;
    QList<Rata> rate;
    letta = rateDellaFattura(s, sf.handle(), rate);
    for (const Rata& r : std::as_const(rate))
        if (r.saldata) return r.saldataDa;
    return std::nullopt;
}

std::optional<EsitoRimozione> RifiutoPerSaldata(const ScadenzeRimosse& s)
{
    bool letta = false;
    const std::optional<QString> saldata = ScadenzaSaldata(s, letta);
    if (!letta) return EsitoRimozione::Fallita;
    // The optional is tested, not its text: a settled due date with an empty link still refuses.
    if (!saldata) return std::nullopt;
    Beep();
    MsgBox(QStringLiteral("Una scadenza di questa fattura è già stata saldata dalla registrazione "
                          "n. ")
            + *saldata + QStringLiteral(". Revisionare o eliminare prima quella registrazione."),
        vbExclamation, QStringLiteral("Errore"));
    return EsitoRimozione::Saldata;
}

void EliminazioneRifiutata(const QString& numreg)
{
    Beep();
    MsgBox(QStringLiteral("La registrazione n. ") + numreg
            + QStringLiteral(" non si è potuta leggere: non è stata eliminata"),
        vbExclamation, QStringLiteral("Errore"));
}

bool RimuoviRegistro(const RegistroRimosso& r)
{
    if (r.chiave.isEmpty()) return true;
    const ArchivioRegistro* a = registro(r.archivio);
    // Where the assertion is compiled out, the test below turns an archive outside the table into
    // a failure.
    Q_ASSERT(a);
    if (!a) return false;
    const Aperto archivio(*a->handle, a->apri, a->chiudi);
    if (!archivio.aperto()) return false;
    // The keys are gathered first, so that no deletion moves the reading along the index.
    QStringList chiavi;
    QString valore, chiave;
    vmx::Valori record;
    int esito = VmxGet(archivio.handle(), r.indice, 1, r.chiave, valore, chiave, record);
    // valore is the index value of the record just read; it changes when the next read leaves the
    // group.
    while (esito == 0 && valore == r.chiave) {
        chiavi << chiave;
        esito = VmxGet(archivio.handle(), r.indice, 2, r.chiave, valore, chiave, record);
    }
    if (esito > vmx::NON_TROVATO) {
        gEsitoArchivio = esito;
        SegnalaErroreArchivio(OpLettura, a->archivio->numero, r.posPrima);
        return false;
    }
    for (qsizetype i = 0; i < chiavi.size(); ++i) {
        gEsitoArchivio = VmxDelete(archivio.handle(), chiavi[i]);
        // With three keys, the first deletion is reported at posPrima, the second and third at
        // posSeguenti.
        SegnalaErroreArchivio(
            OpCancellazione, a->archivio->numero, i == 0 ? r.posPrima : r.posSeguenti);
        if (gEsitoArchivio != 0) return false;
    }
    return true;
}

bool RimuoviScadenze(const ScadenzeRimosse& s)
{
    const Aperto archivio = apriScadenzario(s.scadenzario);
    if (!archivio.aperto()) return false;
    QList<Rata> rate;
    if (!rateDellaFattura(s, archivio.handle(), rate)) return false;
    // saldata is not looked at here, so settled due dates would go too: RifiutoPerSaldata has to
    // run before.
    for (const Rata& r : std::as_const(rate)) {
        gEsitoArchivio = VmxDelete(archivio.handle(), r.chiave);
        SegnalaErroreArchivio(OpCancellazione, numeroArchivio(s.scadenzario), s.posCancellazione);
        if (gEsitoArchivio != 0) return false;
    }
    return true;
}

bool RiapriScadenze(const ScadenzeSaldate& s, const QString& numreg, const QStringList& conti)
{
    // Bank receipts are never settled by a collection.
    if (s.scadenzario == Scadenzario::St || numreg.isEmpty()) return true;
    const Aperto archivio = apriScadenzario(s.scadenzario);
    if (!archivio.aperto()) return false;
    // The keys are gathered first, so that no rewrite moves the reading along the index.
    QStringList chiavi;
    for (const QString& conto : conti) {
        if (conto.isEmpty()) continue;
        Rata rata;
        int esito = leggiRata(s.scadenzario, archivio.handle(), 1, conto, rata);
        while (esito == 0 && rata.conto == conto) {
            // Two lines may share an account, so conti can repeat it; contains keeps a key from
            // being gathered twice.
            if (rata.saldata && rata.saldataDa == numreg && !chiavi.contains(rata.chiave))
                chiavi << rata.chiave;
            esito = leggiRata(s.scadenzario, archivio.handle(), 2, conto, rata);
        }
        if (esito > vmx::NON_TROVATO) {
            gEsitoArchivio = esito;
            SegnalaErroreArchivio(OpLettura, numeroArchivio(s.scadenzario), s.posRiapertura);
            return false;
        }
    }
    for (const QString& chiave : std::as_const(chiavi)) {
        // St has returned above, so what is not Sf is Sd here.
        const bool ok = s.scadenzario == Scadenzario::Sf
            ? riapri<RecSf>(s, archivio.handle(), chiave)
            : riapri<RecSd>(s, archivio.handle(), chiave);
        if (!ok) return false;
    }
    return true;
}

} // namespace primanota
