// Reading chosen fields (Lettura): a pass over many records for a few of their values, in batches
// that each are one query, their texts left in UTF-8 until a field wants them. No lock is held
// between batches; what another process commits meanwhile is met where the reading has yet to
// pass, and a record given is never given again.

#include "piattaforma/vmx/ordinearchivio.h"
#include "piattaforma/vmx/vmx_interno.h"

#include <ctime>
#include <string_view>

namespace vmx::interno {

namespace {

constexpr int kLottoLettura = 1024; // records of a read of chosen fields per batch
constexpr int kLottoVisitaSottoBlocco = 65536; // of a visit under a read lock already held

// A reading takes no lock between its batches, so another process may commit while it goes on.
// What it commits where the reading has yet to pass is met, as single reads meet it: once the
// system's coarse clock has moved on since it last looked (a few milliseconds at most), and at the
// end of each batch, the reading looks whether the archive moved, and if so goes on from a new
// batch after the last record given. The coarse clock costs a fraction of the precise one, which a
// walk over a year's lines would ask once a line.
std::chrono::nanoseconds adessoGrossolano()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// A text cell into a string of UTF-16 characters: plain ASCII widened in place, into the string's
// own buffer when it is large enough, anything else decoded.
template <class S> void assegnaTesto(S& campo, const char* testi, const Cella& cella)
{
    const qsizetype n = cella.lunghezza;
    const char* t = testi + cella.inizio;
    for (qsizetype i = 0; i < n; ++i) {
        if (uchar(t[i]) >= 0x80) {
            const QString decodificato = QString::fromUtf8(t, n);
            if constexpr (std::is_same_v<S, QString>)
                campo = decodificato;
            else
                campo.assign(reinterpret_cast<const char16_t*>(decodificato.constData()),
                    size_t(decodificato.size()));
            return;
        }
    }
    campo.resize(n);
    char16_t* d = reinterpret_cast<char16_t*>(campo.data());
    for (qsizetype i = 0; i < n; ++i) d[i] = uchar(t[i]);
}

} // namespace

} // namespace vmx::interno

namespace vmx {

using namespace interno;

struct Lettura::Stato {
    qint32 handle = 0;
    int indice = 0;
    QList<int> campi;
    enum class Fase { Inizio, Da, Dopo, Fine } fase = Fase::Inizio;
    QString valore; // normalised index value: the start, then the record the next batch follows
    qint64 seq = 0;
    std::optional<QString> fino; // the value reading ends at, normalised once the archive is known
    QList<Riga> righe; // none: the batch is read into `letti`
    Lotto letti;
    qsizetype prossima = 0;
    std::optional<Versione> versione; // where the archive stood when the batch was read
    std::chrono::nanoseconds guardato {}; // when it was last looked at, on the coarse clock
    std::string ultimo; // the index value of the last record given, as stored
    qint64 ultimoSeq = 0;
    bool conUltimo = false;

    // Where the next batch starts: after record `r` of this one.
    void dopo(qsizetype r)
    {
        fase = Fase::Dopo;
        valore = letti.testo(letti.riga(r)[1]);
        seq = letti.seq[size_t(r)];
    }

    // Where the next batch starts when the batch holds nothing: after the last record given.
    void dopoUltimo()
    {
        fase = Fase::Dopo;
        valore = QString::fromUtf8(ultimo.data(), qsizetype(ultimo.size()));
        seq = ultimoSeq;
    }

    // The rest of the batch dropped: reading goes on from a new batch after the last record
    // given.
    void riprendi()
    {
        if (prossima > 0) dopo(prossima - 1);
        letti.svuota();
        prossima = 0;
    }

    int lotto(Archivio* a)
    {
        prossima = 0;
        const Istruzione tipo = fase == Fase::Inizio ? LeggiPrimo
            : fase == Fase::Da                       ? LeggiDa
                                                     : LeggiDopoSeq;
        // Taken before the query, so that a commit between the two shows as a move.
        versione = VersioneDi(handle);
        guardato = adessoGrossolano();
        // A visit keeps no records, and under a read lock its caller holds the lock lasts the
        // whole pass anyway: it goes on in longer batches, each a query started again.
        const int misura = letti.visita && !sqlite3_get_autocommit(accesso(a).db)
            ? kLottoVisitaSottoBlocco
            : kLottoLettura;
        const int esito = cerca(
            a, indice, tipo, valore, seq, misura, righe, &campi, &letti, fino ? &*fino : nullptr);
        if (esito == NON_TROVATO) fase = Fase::Fine;
        if (esito != OK) {
            letti.svuota();
            return esito;
        }
        if (letti.fermata) {
            if (conUltimo) dopoUltimo();
        } else if (letti.contati() < misura) {
            fase = Fase::Fine;
        } else if (letti.visita) {
            dopoUltimo();
        } else {
            dopo(letti.righe() - 1);
        }
        return OK;
    }

    // Once the archive has moved, the records of the batch not given yet may be stale, and
    // records may have come after its last one.
    void guarda()
    {
        if (prossima == 0) return;
        const auto adesso = adessoGrossolano();
        if (prossima < letti.righe() && adesso == guardato) return;
        guardato = adesso;
        if (VersioneDi(handle) == versione) return;
        riprendi();
    }

    // Whether record `r` of the batch is where its index says and past the last one given; if so
    // it becomes the last one given. Otherwise the reading would give records again or skip some.
    bool passa(qsizetype r)
    {
        if (r == letti.discorde) return false;
        const Cella& c = letti.riga(r)[1];
        const char* valore = letti.testi.data() + c.inizio;
        const qint64 s = letti.seq[size_t(r)];
        if (conUltimo) {
            const int d = std::string_view(valore, size_t(c.lunghezza)).compare(ultimo);
            if (d < 0 || (d == 0 && s <= ultimoSeq)) return false;
        }
        ultimo.assign(valore, size_t(c.lunghezza));
        ultimoSeq = s;
        conUltimo = true;
        return true;
    }
};

void Assegna(QString& campo, const char* testi, const Cella& cella)
{
    if (cella.lunghezza == 0) {
        campo = QString();
        return;
    }
    assegnaTesto(campo, testi, cella);
}

void Assegna(std::u16string& campo, const char* testi, const Cella& cella)
{
    assegnaTesto(campo, testi, cella);
}

Lettura::Lettura(qint32 handle, int indice, QList<int> campi)
    : m_stato(std::make_unique<Stato>())
{
    for (qsizetype i = 0; i < campi.size(); ++i) {
        if (campi[i] < 1) continue;
        if (m_posti.size() < campi[i]) m_posti.resize(campi[i], -1);
        m_posti[campi[i] - 1] = i;
    }
    m_stato->handle = handle;
    m_stato->indice = indice;
    m_stato->campi = std::move(campi);
}

Lettura::~Lettura() = default;

void Lettura::da(const QString& valore)
{
    m_stato->fase = Stato::Fase::Da;
    m_stato->valore = valore;
    m_stato->letti.svuota();
    m_stato->prossima = 0;
    m_stato->conUltimo = false;
}

void Lettura::fino(const QString& valore)
{
    Stato& st = *m_stato;
    st.fino = valore;
    // Records of the batch not given yet may lie past the new end.
    st.riprendi();
}

int Lettura::nuovoLotto(bool chiavi)
{
    Stato& st = *m_stato;
    if (st.fase == Stato::Fase::Fine) return NON_TROVATO;
    Archivio* a = daHandle(st.handle);
    if (!a) return ASSENTE;
    if (const int g = guasto(Chiamata::Get, a->nome)) return g;
    const bool ordineArchivio = st.indice == kOrdineArchivio;
    const int lunghezza = ordineArchivio ? 0 : lunghezzaValore(a, st.indice);
    if (lunghezza < 0 || (ordineArchivio && (st.fase == Stato::Fase::Da || st.fino)))
        return ASSENTE;
    for (const int c : std::as_const(st.campi))
        if (c < 1 || c > a->spec.campi.size() || a->spec.campi[c - 1].elementi > 1) return ASSENTE;
    if (st.fase == Stato::Fase::Da) st.valore = normalizza(st.valore, lunghezza);
    if (st.fino) st.fino = normalizza(*st.fino, lunghezza);
    // A pass that does not ask for the keys does not read them.
    st.letti.chiave = chiavi;
    return st.lotto(a);
}

int Lettura::visita(bool chiavi, const Visita& visita)
{
    Stato& st = *m_stato;
    // What a reading record by record has read ahead and not given yet comes first, unless it
    // was read without the keys now asked for.
    st.guarda();
    if (chiavi && !st.letti.chiave) st.riprendi();
    while (st.prossima < st.letti.righe()) {
        if (!st.passa(st.prossima)) return ERRORE_DISCO;
        const Cella* riga = st.letti.riga(st.prossima++);
        if (!visita(chiavi ? riga : nullptr, riga + 2, st.letti.testi.data())) return OK;
    }
    st.letti.svuota();
    st.prossima = 0;
    int esito = OK;
    bool avanti = true;
    const std::function<bool()> passo = [&] {
        if (!st.passa(0)) {
            esito = ERRORE_DISCO;
            return false;
        }
        const Cella* riga = st.letti.riga(0);
        avanti = visita(chiavi ? riga : nullptr, riga + 2, st.letti.testi.data());
        return avanti;
    };
    st.letti.visita = &passo;
    int letto = OK;
    while (esito == OK && avanti && letto == OK) letto = nuovoLotto(chiavi);
    st.letti.visita = nullptr;
    st.letti.svuota();
    if (esito != OK) return esito;
    return avanti ? letto : OK;
}

int Lettura::avanza(QString* chiavePrimaria, const Cella*& celle, const char*& testi)
{
    Stato& st = *m_stato;
    st.guarda();
    // A batch read without the keys goes on from a new one once a key is asked.
    if (chiavePrimaria && !st.letti.chiave && st.prossima < st.letti.righe()) st.riprendi();
    if (st.prossima >= st.letti.righe()) {
        if (const int esito = nuovoLotto(chiavePrimaria != nullptr)) return esito;
    }
    if (!st.passa(st.prossima)) return ERRORE_DISCO;
    const Cella* riga = st.letti.riga(st.prossima++);
    testi = st.letti.testi.data();
    if (chiavePrimaria) Assegna(*chiavePrimaria, testi, riga[0]);
    celle = riga + 2;
    return OK;
}

int Lettura::prossimo(QString& chiavePrimaria, Valori& valori)
{
    const Cella* celle = nullptr;
    const char* testi = nullptr;
    const int esito = avanza(&chiavePrimaria, celle, testi);
    if (esito != OK) return esito;
    m_stato->letti.valori(m_stato->prossima - 1, valori);
    return OK;
}

} // namespace vmx
