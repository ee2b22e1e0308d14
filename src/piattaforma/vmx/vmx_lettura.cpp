// Reading in index order: a read by value (mode 1), the next and the previous record (modes 2 and
// 4), each handle keeping one place per index as values, never as an open statement, so that no
// read lock outlives a call. A scan reads ahead in growing batches and serves them only while the
// archive has not moved. A walk checks every record's stored index value against its field: a
// record out of its place in the index stops the walk (14) instead of being read twice or missed.

#include "piattaforma/vmx/attesa.h"
#include "piattaforma/vmx/ordine.h"
#include "piattaforma/vmx/ordinearchivio.h"
#include "piattaforma/vmx/vmx_interno.h"

#include <cstring>

namespace vmx::interno {

namespace {

// Field ordinal (1-based) -> the spec field, or nullptr for an index that does not exist.
const CampoSpec* campoIndice(const Archivio* a, int indice)
{
    if (indice < 1 || indice > a->spec.campi.size()) return nullptr;
    const CampoSpec& c = a->spec.campi[indice - 1];
    return c.lunghezzaIndice > 0 ? &c : nullptr;
}

// A reading kind's statement with a bound: its kind with this bit.
constexpr quint32 kLimitata = 0x80;

// The query of each reading kind on one index. `fino`: a forward read ends at the value bound to
// ?4, so that SQLite reads nothing past it.
QString sqlLettura(Istruzione tipo, int indice, bool fino = false)
{
    // The archive's own order: a batch goes on after the last record's place.
    if (indice == kOrdineArchivio)
        return tipo == LeggiPrimo ? QStringLiteral("ORDER BY seq LIMIT ?3")
                                  : QStringLiteral("WHERE seq>?2 ORDER BY seq LIMIT ?3");
    const QString k = indice == 0 ? QStringLiteral("chiave") : colonnaIndice(indice);
    const QString limite = fino ? QStringLiteral(" AND %1<=?4").arg(k) : QString();
    // Only the primary key is unique; equal values of an index come in write order.
    const QString dove = indice == 0 ? QStringLiteral("WHERE ")
                                     : QStringLiteral("WHERE %1 IS NOT NULL AND ").arg(k);
    const QString tutti = indice != 0 ? QStringLiteral("WHERE %1 IS NOT NULL").arg(k) + limite
        : fino                        ? QStringLiteral("WHERE chiave<=?4")
                                      : QString();
    const QString avanti = QStringLiteral(" ORDER BY %1,seq LIMIT ?3").arg(k);
    const QString indietro = QStringLiteral(" ORDER BY %1 DESC,seq DESC LIMIT ?3").arg(k);
    switch (tipo) {
    case LeggiUguale:
        return dove + k + QStringLiteral("=?1 ORDER BY %1,seq LIMIT 1").arg(k);
    case LeggiPrimo:
        return tutti + avanti;
    case LeggiDopo:
        return dove + k + QStringLiteral(">?1") + limite + avanti;
    case LeggiDa:
        return dove + k + QStringLiteral(">=?1") + limite + avanti;
    case LeggiUgualeDopoSeq:
        return dove + k + QStringLiteral("=?1") + limite
            + QStringLiteral(" AND seq>?2 ORDER BY seq LIMIT ?3");
    case LeggiUltimo:
        return tutti + indietro;
    case LeggiPrima:
        return dove + k + QStringLiteral("<?1") + indietro;
    default:
        return dove + k + QStringLiteral("=?1 AND seq<?2 ORDER BY seq DESC LIMIT ?3");
    }
}

// The database's change counter, read through SQLite's own descriptor: a commit of any
// process moves it.
quint32 contatoreModifiche(sqlite3* db)
{
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f
        || !f->pMethods)
        return 0;
    unsigned char b[4] = {};
    if (f->pMethods->xRead(f, b, 4, 24) != SQLITE_OK) return 0;
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
}

// The place a record read on an index leaves: its value as the index compares it.
QString valoreRiga(const Archivio* a, int indice, const Riga& r)
{
    if (indice == 0) return normalizza(r.chiave, a->lunghezzaChiave);
    const CampoSpec& c = a->spec.campi[indice - 1];
    return normalizza(testoCampo(r.rec[c.primaColonna]), c.lunghezzaIndice);
}

void posiziona(const Archivio* a, int indice, Riga& r, QString&& valore, Posizione& pos,
    QString& valoreIndice, QString& chiavePrimaria, Valori& rec)
{
    rec = std::move(r.rec);
    chiavePrimaria = r.chiave;
    pos.stato = Stato::Su;
    pos.seq = r.seq;
    pos.valore = std::move(valore);
    if (indice == 0) {
        valoreIndice = r.chiave;
    } else {
        const CampoSpec& c = a->spec.campi[indice - 1];
        valoreIndice = taglia(testoCampo(rec[c.primaColonna]), c.lunghezzaIndice);
    }
}

// Whether a record of value `valore` comes after the place in mode 2, before it in mode 4. A walk
// that met it anyway would read a record again, or skip some: its index is damaged.
bool oltre(const Posizione& pos, int modo, const QString& valore, qint64 seq)
{
    if (pos.stato != Stato::Su && pos.stato != Stato::Mancato) return true;
    int c = confrontaTesti(valore, pos.valore);
    if (c == 0 && pos.stato == Stato::Su) c = seq < pos.seq ? -1 : seq > pos.seq ? 1 : 0;
    return modo == 2 ? c > 0 : c < 0;
}

// Whether a stored index value is the one a write gives a text (both in UTF-8): its first
// `lunghezza` characters filled with blanks, blank only for a primary key. A character is a lead
// byte and the continuation bytes after it, as a write cuts it.
bool indiceDelTesto(const char* indice, int nIndice, const char* campo, int nCampo, int lunghezza,
    bool chiavePrimaria)
{
    // Most values are as long as their index, in one-byte characters: the index holds them as
    // they are.
    if (nCampo == lunghezza && nIndice == nCampo) {
        bool unByte = true;
        bool pienoSubito = chiavePrimaria;
        for (int j = 0; j < nCampo; ++j) {
            unByte &= uchar(campo[j]) < 0x80;
            pienoSubito |= campo[j] != ' ';
        }
        if (unByte) return pienoSubito && std::memcmp(indice, campo, size_t(nCampo)) == 0;
    }
    int caratteri = 0;
    int i = 0;
    bool pieno = false;
    while (i < nCampo && caratteri < lunghezza) {
        pieno = pieno || campo[i] != ' ';
        ++caratteri;
        ++i;
        while (i < nCampo && (uchar(campo[i]) & 0xc0) == 0x80) ++i;
    }
    if ((!pieno && !chiavePrimaria) || nIndice != i + (lunghezza - caratteri)) return false;
    if (i > 0 && std::memcmp(indice, campo, size_t(i)) != 0) return false;
    for (int j = i; j < nIndice; ++j)
        if (indice[j] != ' ') return false;
    return true;
}

// Whether the value of index `indice` in column `colIndice` of a query's row is the one a write
// gives the field in column `colCampo` (the primary key as given, for index 0), the index value
// already fetched: `valore`, `nValore`.
bool indiceConcorde(
    const Archivio* a, int indice, const char* valore, int nValore, sqlite3_stmt* s, int colCampo)
{
    const auto testo = [&](int lunghezza) {
        sqlite3_value* v = sqlite3_column_value(s, colCampo);
        const auto* campo = reinterpret_cast<const char*>(testoSenzaCopia(v));
        return indiceDelTesto(
            valore, nValore, campo, sqlite3_value_bytes(v), lunghezza, indice == 0);
    };
    if (indice == 0) return testo(a->lunghezzaChiave);
    const CampoSpec& c = a->spec.campi[indice - 1];
    if (c.tipo == QLatin1Char('$')) return testo(c.lunghezzaIndice);
    // A number is indexed as its text as the record gives it.
    QVariant v;
    if (c.tipo == QLatin1Char('#'))
        v = sqlite3_column_double(s, colCampo);
    else if (c.tipo == QLatin1Char('%'))
        v = QVariant::fromValue(qint16(sqlite3_column_int(s, colCampo)));
    else
        v = QVariant::fromValue(qint32(sqlite3_column_int(s, colCampo)));
    return ValoreIndicizzato(v, c.lunghezzaIndice).toUtf8() == QByteArray(valore, nValore);
}

// The same with the index value in column `colIndice`.
bool indiceConcorde(const Archivio* a, int indice, sqlite3_stmt* s, int colIndice, int colCampo)
{
    // A value of another type sorts apart from every text.
    if (sqlite3_column_type(s, colIndice) != SQLITE_TEXT) return false;
    const auto* valore = reinterpret_cast<const char*>(sqlite3_column_text(s, colIndice));
    return indiceConcorde(a, indice, valore, sqlite3_column_bytes(s, colIndice), s, colCampo);
}

// The place and the primary key of a reading query's current row (its first two columns).
Riga rigaLetta(sqlite3_stmt* s)
{
    Riga r;
    r.seq = sqlite3_column_int64(s, 0);
    r.chiave = testoColonna(s, 1);
    return r;
}

// Runs one reading query for up to `lotto` records in index order, appending them to `righe`,
// or with `campi` (the fields of a read of chosen fields) to `letti`. `fino`: the normalised
// value a forward read ends at.
int interroga(Archivio* a, int indice, Istruzione tipo, const QString& v1, qint64 seq, int lotto,
    QList<Riga>& righe, const QList<int>* campi = nullptr, Lotto* letti = nullptr,
    const QString* fino = nullptr)
{
    const Accesso acc = accesso(a);
    // A walk checks each record's index value against its field: a record out of its place would
    // make it read records again or skip them. The archive's own order has no index to check.
    const bool ordineArchivio = indice == kOrdineArchivio;
    const bool verifica = tipo != LeggiUguale && !ordineArchivio;
    sqlite3_stmt* s = nullptr;
    if (campi) {
        const auto testo = [&] {
            QStringList colonne { ordineArchivio ? QStringLiteral("NULL")
                    : indice == 0                ? QStringLiteral("chiave")
                                                 : colonnaIndice(indice) };
            for (const int c : *campi) colonne << colonna(c - 1);
            if (verifica && indice != 0) colonne << colonna(indice - 1);
            // The key of a record of index 0 is also its index's field.
            const bool chiave = letti->chiave || indice == 0;
            return QStringLiteral("SELECT seq,%3,%1 FROM \"%2\".dati ")
                       .arg(colonne.join(QLatin1Char(',')), acc.nomeSchema(),
                           chiave ? QStringLiteral("chiavet") : QStringLiteral("NULL"))
                + sqlLettura(tipo, indice, fino);
        };
        // A single record's read is not worth building its text each time.
        const quint32 insieme = tipo == LeggiUguale ? numeroInsieme(*campi) : 0x100;
        s = insieme < 0x100 && indice < 0x100 ? acc.istruzioni->prepara(acc.db,
                chiaveIstruzione(LeggiUgualeCampi, int(insieme << 8) | indice, acc.schema), testo)
                                              : acc.istruzioni->prepara(acc.db, testo());
    } else {
        const Istruzione chiave = fino ? Istruzione(tipo | kLimitata) : tipo;
        s = acc.istruzioni->prepara(acc.db, chiaveIstruzione(chiave, indice, acc.schema), [&] {
            return selezione(a, acc.nomeSchema(), indice) + sqlLettura(tipo, indice, fino);
        });
    }
    if (!s) {
        // A statement that could not be prepared read nothing: never a batch, nor the end.
        const int codice = CodiceSqlite(sqlite3_errcode(acc.db));
        return codice == OK ? ERRORE_DOS : codice;
    }
    Passo passo(s);
    if (tipo != LeggiPrimo && tipo != LeggiUltimo && !ordineArchivio) {
        const QByteArray t = v1.toUtf8();
        sqlite3_bind_text(s, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    if (tipo == LeggiUgualeDopoSeq || tipo == LeggiUgualePrimaSeq || ordineArchivio)
        sqlite3_bind_int64(s, 2, seq);
    if (tipo != LeggiUguale) sqlite3_bind_int(s, 3, lotto);
    if (fino) {
        const QByteArray t = fino->toUtf8();
        sqlite3_bind_text(s, 4, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    const qsizetype prima = campi ? letti->contati() : righe.size();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (campi) {
            const bool testo = letti->leggi(s);
            if (verifica && letti->discorde < 0) {
                const Cella& v = letti->riga(letti->righe() - 1)[1];
                if (!testo
                    || !indiceConcorde(a, indice, letti->testi.data() + v.inizio, v.lunghezza, s,
                        indice == 0 ? 1 : 3 + int(campi->size())))
                    letti->discorde = letti->righe() - 1;
            }
            if (letti->visita) {
                ++letti->visitati;
                const bool avanti = (*letti->visita)();
                letti->svuota();
                if (!avanti) {
                    letti->fermata = true;
                    return OK;
                }
            }
        } else {
            Riga& r = righe.emplaceBack(rigaLetta(s));
            leggiRecord(a, s, r.rec);
            if (verifica)
                r.discorde = !indiceConcorde(
                    a, indice, s, 2 + int(a->spec.campi.size()), indice == 0 ? 1 : 1 + indice);
        }
    }
    if (rc != SQLITE_DONE) return CodiceSqlite(rc);
    return (campi ? letti->contati() : righe.size()) == prima ? NON_TROVATO : OK;
}

// A mode-2 or mode-4 read: from the records read ahead while they are still current. `fino`: the
// bound of a mode-2 read (normalised), past which nothing is read ahead.
int scorri(Handle& h, int indice, int modo, Istruzione tipo, Posizione& pos, QString& valoreIndice,
    QString& chiavePrimaria, Valori& rec, const QString* fino = nullptr)
{
    Archivio* a = h.archivio;
    Anticipo& an = h.anticipi[indice];
    const bool inUso = !inUnita(a);
    // Every read sees what other processes committed since the records were read ahead.
    const quint32 contatore = inUso ? contatoreModifiche(a->db) : 0;
    const bool seguito
        = inUso && an.modo == modo && an.generazione == a->generazione && an.contatore == contatore;
    // The place moves only onto a record past it that is where its index says.
    const auto passo = [&]() -> int {
        Riga& r = an.righe[an.prossima];
        QString valore = valoreRiga(a, indice, r);
        if (r.discorde || !oltre(pos, modo, valore, r.seq)) {
            an.righe.clear();
            an.modo = 0;
            return ERRORE_DISCO;
        }
        ++an.prossima;
        posiziona(a, indice, r, std::move(valore), pos, valoreIndice, chiavePrimaria, rec);
        return OK;
    };
    if (seguito && an.prossima < an.righe.size()) return passo();
    // A scan that keeps going reads further ahead each time.
    an.lotto = seguito && !an.righe.isEmpty() ? qMin(an.lotto * 4, 256) : 1;
    an.modo = modo;
    an.generazione = a->generazione;
    an.contatore = contatore;
    an.prossima = 0;
    const int esito
        = cerca(a, indice, tipo, pos.valore, pos.seq, an.lotto, an.righe, nullptr, nullptr, fino);
    if (!inUso) an.modo = 0;
    if (esito != OK) {
        an.righe.clear();
        return esito;
    }
    return passo();
}

// The character of a text at `i`, as SQLite holds it in UTF-8; `i` moves past it.
char32_t carattereArchiviato(QStringView v, qsizetype& i)
{
    const QChar c = v[i++];
    if (c.isHighSurrogate() && i < v.size() && v[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, v[i++]);
    return c.isSurrogate() ? char32_t(QChar::ReplacementCharacter) : char32_t(c.unicode());
}

} // namespace

int lunghezzaValore(const Archivio* a, int indice)
{
    if (indice == 0) return a->lunghezzaChiave;
    const CampoSpec* c = campoIndice(a, indice);
    return c ? c->lunghezzaIndice : -1;
}

// Up to `lotto` records in index order. Reading on from a record goes first through the records
// of its own value, then past it: asked as one range on (value, seq), SQLite would walk every
// record of that value again at each batch.
// `campi`, `letti`, `fino`: as for interroga.
int cerca(Archivio* a, int indice, Istruzione tipo, const QString& v1, qint64 seq, int lotto,
    QList<Riga>& righe, const QList<int>* campi, Lotto* letti, const QString* fino)
{
    righe.clear();
    if (letti) {
        letti->svuota();
        letti->visitati = 0;
        letti->fermata = false;
        letti->tipi.resize(0);
        for (const int c : *campi) letti->tipi += a->spec.campi[c - 1].tipo;
    } else {
        righe.reserve(lotto);
    }
    const auto contati = [&] { return letti ? letti->contati() : righe.size(); };
    if ((tipo != LeggiDopoSeq && tipo != LeggiPrimaSeq) || indice == kOrdineArchivio)
        return interroga(a, indice, tipo, v1, seq, lotto, righe, campi, letti, fino);
    const bool avanti = tipo == LeggiDopoSeq;
    int esito = interroga(a, indice, avanti ? LeggiUgualeDopoSeq : LeggiUgualePrimaSeq, v1, seq,
        lotto, righe, campi, letti, fino);
    if (esito != OK && esito != NON_TROVATO) return esito;
    if (contati() >= lotto || (letti && letti->fermata)) return OK;
    esito = interroga(a, indice, avanti ? LeggiDopo : LeggiPrima, v1, 0, lotto - int(contati()),
        righe, campi, letti, fino);
    if (esito != OK && esito != NON_TROVATO) return esito;
    return contati() == 0 ? NON_TROVATO : OK;
}

QList<int> campiAiPosti(const Spec& spec, const QList<int>& posti)
{
    QList<int> campi;
    for (const int posto : posti) {
        qsizetype f = 0;
        while (f < spec.campi.size() && spec.campi[f].primaColonna != posto) ++f;
        if (f == spec.campi.size() || spec.campi[f].elementi > 1) return {};
        campi << int(f) + 1;
    }
    return campi;
}

} // namespace vmx::interno

namespace vmx {

using namespace interno;

Limite::Limite(qint32 handle, int indice, const QString& valore)
    : m_handle(handle)
    , m_indice(indice)
{
    auto ih = gHandle.find(handle);
    if (ih == gHandle.end()) return;
    const int lunghezza = lunghezzaValore(ih->archivio, indice);
    if (lunghezza < 0) return;
    const auto prima = ih->limiti.constFind(indice);
    if (prima != ih->limiti.cend()) m_prima = *prima;
    ih->limiti.insert(indice, normalizza(valore, lunghezza));
    // What was read ahead may lie past the bound.
    ih->anticipi.remove(indice);
}

Limite::~Limite()
{
    auto ih = gHandle.find(m_handle);
    if (ih == gHandle.end()) return;
    if (m_prima)
        ih->limiti.insert(m_indice, *m_prima);
    else
        ih->limiti.remove(m_indice);
    ih->anticipi.remove(m_indice);
}

int confrontaTesti(QStringView a, QStringView b)
{
    // Equal units are equal characters: only from the first difference on are characters made.
    // A high surrogate always begins a character, so a pair split there is read whole.
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i]) ++i;
    if (i > 0 && a[i - 1].isHighSurrogate()) --i;
    qsizetype j = i;
    while (i < a.size() && j < b.size()) {
        const char32_t x = carattereArchiviato(a, i);
        const char32_t y = carattereArchiviato(b, j);
        if (x != y) return x < y ? -1 : 1;
    }
    return i < a.size() ? 1 : j < b.size() ? -1 : 0;
}

int confrontaChiavi(QStringView a, QStringView b, int lunghezza)
{
    qsizetype i = 0, j = 0;
    for (int n = 0; n < lunghezza && (i < a.size() || j < b.size()); ++n) {
        const char32_t x = i < a.size() ? carattereArchiviato(a, i) : U' ';
        const char32_t y = j < b.size() ? carattereArchiviato(b, j) : U' ';
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

int lunghezzaChiaveIndice(qint32 handle, int indice)
{
    const Archivio* a = daHandle(handle);
    return a ? lunghezzaValore(a, indice) : -1;
}

std::optional<Versione> VersioneDi(qint32 handle)
{
    Archivio* a = daHandle(handle);
    if (!a) return std::nullopt;
    const quint32 contatore = contatoreModifiche(a->db);
    if (contatore == 0) return std::nullopt;
    return Versione { contatore, a->generazione };
}

} // namespace vmx

using namespace vmx;

int VmxGet(qint32 handle, int indice, int modo, const QString& chiave, QString& valoreIndice,
    QString& chiavePrimaria, Valori& record)
{
    auto ih = gHandle.find(handle);
    if (ih == gHandle.end()) return NON_TROVATO;
    Archivio* a = ih->archivio;
    if (const int g = guasto(Chiamata::Get, a->nome)) return g;
    const int lunghezza = lunghezzaValore(a, indice);
    if (lunghezza < 0) return ASSENTE;
    const Attesa attesa;
    Posizione& pos = ih->posizioni[indice];
    int esito = NON_TROVATO;
    switch (modo) {
    case 1: {
        ih->anticipi.remove(indice);
        const QString v = normalizza(chiave, lunghezza);
        if (indice != 0 && vuota(v)) {
            pos = { Stato::Mancato, v, 0 };
            return NON_TROVATO;
        }
        QList<Riga> righe;
        esito = cerca(a, indice, LeggiUguale, v, 0, 1, righe);
        // The place is the value found, which a record out of its place does not hold.
        if (esito == OK)
            posiziona(
                a, indice, righe.first(), QString(v), pos, valoreIndice, chiavePrimaria, record);
        else if (esito == NON_TROVATO)
            pos = { Stato::Mancato, v, 0 };
        break;
    }
    case 2: {
        if (pos.stato == Stato::Fine) return NON_TROVATO;
        const auto limite = ih->limiti.constFind(indice);
        const QString* fino = limite == ih->limiti.cend() ? nullptr : &*limite;
        esito = scorri(*ih, indice, modo,
            pos.stato == Stato::Inizio        ? LeggiPrimo
                : pos.stato == Stato::Mancato ? LeggiDopo
                                              : LeggiDopoSeq,
            pos, valoreIndice, chiavePrimaria, record, fino);
        // A bound is no end of the archive: the place stays on the last record read.
        if (esito == NON_TROVATO && !fino) pos = { Stato::Fine, QString(), 0 };
        break;
    }
    case 4:
        if (pos.stato == Stato::Inizio) return NON_TROVATO;
        esito = scorri(*ih, indice, modo,
            pos.stato == Stato::Fine          ? LeggiUltimo
                : pos.stato == Stato::Mancato ? LeggiPrima
                                              : LeggiPrimaSeq,
            pos, valoreIndice, chiavePrimaria, record);
        if (esito == NON_TROVATO) pos = { Stato::Inizio, QString(), 0 };
        break;
    default:
        return ASSENTE;
    }
    return esito;
}

int VmxGetCampi(qint32 handle, int indice, const QString& chiave, QString& chiavePrimaria,
    const QList<int>& posti, Valori& valori)
{
    Archivio* a = daHandle(handle);
    if (!a) return NON_TROVATO;
    if (const int g = guasto(Chiamata::Get, a->nome)) return g;
    const int lunghezza = lunghezzaValore(a, indice);
    if (lunghezza < 0) return ASSENTE;
    const QList<int> campi = campiAiPosti(a->spec, posti);
    if (campi.isEmpty()) return ASSENTE;
    const QString v = normalizza(chiave, lunghezza);
    if (indice != 0 && vuota(v)) return NON_TROVATO;
    const Attesa attesa;
    QList<Riga> righe;
    Lotto letti;
    const int esito = cerca(a, indice, LeggiUguale, v, 0, 1, righe, &campi, &letti);
    if (esito != OK) return esito;
    chiavePrimaria = letti.testo(letti.riga(0)[0]);
    letti.valori(0, valori);
    return OK;
}

int VmxBOF(qint32 handle, int indice)
{
    auto ih = gHandle.find(handle);
    if (ih == gHandle.end()) return NON_TROVATO;
    if (indice != 0 && !campoIndice(ih->archivio, indice)) return ASSENTE;
    ih->posizioni[indice] = Posizione {};
    ih->anticipi.remove(indice);
    return OK;
}
