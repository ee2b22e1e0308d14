// Writes: a record put (new, rewritten or either), some of its fields rewritten, a record deleted.
// Each write first brings its archive into the current unit, if any, and a failure there rolls the
// unit back; outside a unit nothing is written under a record lock lost with a replaced lock file.
// A rewrite that keeps every indexed value leaves the indexes alone.

#include "piattaforma/vmx/attesa.h"
#include "piattaforma/vmx/blocchi.h"
#include "piattaforma/vmx/vmx_interno.h"

#include <cstring>

namespace vmx::interno {

namespace {

// Everything a write asks before its statement: a unit that failed answers with its code, a
// write injected to fail fails, the archive is brought into the unit.
int primaDiScrivere(Archivio* a, Chiamata chiamata, Accesso& acc)
{
    if (gUnita.livello > 0 && gUnita.fallita) return gUnita.codice;
    if (const int g = guasto(chiamata, a->nome)) return esitoScrittura(g);
    // Nothing is written under a record lock lost with a replaced lock file; a unit is refused
    // at its commit.
    if (gUnita.livello == 0)
        if (const int c = blocchi::TenuteIntatte(a->cartella)) return c;
    if (const int c = accessoScrittura(a, acc)) return c;
    ++a->generazione;
    return OK;
}

// Runs a write's statement: DUPLICATO on a key taken, the code of a failure (which undoes a
// unit), or OK with the records it changed in `cambiati`.
int scriviPasso(Passo& passo, sqlite3* db, int& cambiati)
{
    const int rc = sqlite3_step(passo.s);
    cambiati = sqlite3_changes(db);
    passo.chiudi();
    if (rc == SQLITE_CONSTRAINT) return DUPLICATO;
    if (rc != SQLITE_DONE) return esitoScrittura(CodiceSqlite(rc));
    return OK;
}

// The primary key as it is compared, then as it was given.
void legaChiave(sqlite3_stmt* s, const Archivio* a, const QString& chiave, Testi& testi)
{
    // A key of plain characters no longer than the key's length: both forms from one buffer,
    // copied by SQLite.
    const qsizetype n = chiave.size();
    if (n <= a->lunghezzaChiave && a->lunghezzaChiave <= 64) {
        char k[64];
        bool semplice = true;
        for (qsizetype i = 0; i < n && semplice; ++i) {
            semplice = chiave.at(i).unicode() < 0x80;
            k[i] = char(chiave.at(i).unicode());
        }
        if (semplice) {
            std::memset(k + n, ' ', size_t(a->lunghezzaChiave - n));
            sqlite3_bind_text(s, 1, k, a->lunghezzaChiave, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, k, int(n), SQLITE_TRANSIENT);
            return;
        }
    }
    legaTesto(s, 1, normalizza(chiave, a->lunghezzaChiave).toUtf8(), testi);
    legaTesto(s, 2, taglia(chiave, a->lunghezzaChiave).toUtf8(), testi);
}

// Whether the record under `chiave` already holds these values of its indexed fields: a rewrite
// that keeps them need not take its entries out of every index and put them back.
bool indiciInvariati(
    Archivio* a, const Accesso& acc, const QString& chiave, const QList<QByteArray>& indicizzati)
{
    sqlite3_stmt* s
        = acc.istruzioni->prepara(acc.db, chiaveIstruzione(LeggiIndicizzati, 0, acc.schema), [&] {
              QStringList colonne;
              for (int f = 0; f < a->spec.campi.size(); ++f)
                  if (a->spec.campi[f].lunghezzaIndice > 0) colonne << colonnaIndice(f + 1);
              return QStringLiteral("SELECT %1 FROM \"%2\".dati WHERE chiave=?1")
                  .arg(colonne.join(QLatin1Char(',')), acc.nomeSchema());
          });
    if (!s) return false;
    Passo passo(s);
    const QByteArray k = normalizza(chiave, a->lunghezzaChiave).toUtf8();
    sqlite3_bind_text(s, 1, k.constData(), int(k.size()), SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_ROW) return false;
    for (int i = 0; i < indicizzati.size(); ++i) {
        const QByteArray& n = indicizzati[i];
        if (sqlite3_column_type(s, i) == SQLITE_NULL) {
            if (!n.isNull()) return false;
            continue;
        }
        const int lunghezza = sqlite3_column_bytes(s, i);
        if (n.isNull() || lunghezza != n.size()
            || std::memcmp(sqlite3_column_text(s, i), n.constData(), size_t(lunghezza)) != 0)
            return false;
    }
    return true;
}

} // namespace

} // namespace vmx::interno

using namespace vmx;
using namespace vmx::interno;

int VmxPut(qint32 handle, const QString& chiave, const Valori& record, int modo)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    if (modo != 0 && modo != 1 && modo != 2) return ASSENTE;
    const Attesa attesa;
    Accesso acc {};
    if (const int c = primaDiScrivere(a, Chiamata::Put, acc)) return c;

    const Spec& spec = a->spec;
    // The indexed fields' values as the index keeps them: NULL for a blank one.
    QList<QByteArray> indicizzati;
    for (const CampoSpec& c : spec.campi) {
        if (c.lunghezzaIndice == 0) continue;
        const QString n = ValoreIndicizzato(
            c.primaColonna < record.size() ? record[c.primaColonna] : QVariant(),
            c.lunghezzaIndice);
        indicizzati.append(n.isNull() ? QByteArray() : n.toUtf8());
    }
    Istruzione tipo = modo == 1 ? Inserisci : modo == 2 ? Sostituisci : InserisciOSostituisci;
    if (tipo == Sostituisci && !indicizzati.isEmpty()
        && indiciInvariati(a, acc, chiave, indicizzati))
        tipo = SostituisciValori;
    sqlite3_stmt* s = acc.istruzioni->prepara(acc.db, chiaveIstruzione(tipo, 0, acc.schema), [&] {
        QStringList campi { QStringLiteral("chiave"), QStringLiteral("chiavet") };
        for (int f = 0; f < spec.campi.size(); ++f) campi << colonna(f);
        if (tipo != SostituisciValori)
            for (int f = 0; f < spec.campi.size(); ++f)
                if (spec.campi[f].lunghezzaIndice > 0) campi << colonnaIndice(f + 1);
        QStringList segnaposto;
        for (int i = 0; i < campi.size(); ++i) segnaposto << QStringLiteral("?%1").arg(i + 1);
        QStringList assegna;
        for (int i = 1; i < campi.size(); ++i)
            assegna << QStringLiteral("%1=?%2").arg(campi[i]).arg(i + 1);
        const QString tabella = QStringLiteral("\"%1\".dati").arg(acc.nomeSchema());
        const QString inserisci
            = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                  .arg(tabella, campi.join(QLatin1Char(',')), segnaposto.join(QLatin1Char(',')));
        if (tipo == Inserisci) return inserisci;
        if (tipo == Sostituisci || tipo == SostituisciValori)
            return QStringLiteral("UPDATE %1 SET %2 WHERE chiave=?1")
                .arg(tabella, assegna.join(QLatin1Char(',')));
        return inserisci + QStringLiteral(" ON CONFLICT(chiave) DO UPDATE SET ")
            + assegna.join(QLatin1Char(','));
    });
    if (!s) return esitoScrittura(CodiceSqlite(sqlite3_errcode(acc.db)));
    Passo passo(s);

    Testi testi;
    testi.reserve(size_t(2 * spec.campi.size() + 2));
    legaChiave(s, a, chiave, testi);
    int p = 3;
    for (const CampoSpec& c : spec.campi) {
        if (c.elementi > 1)
            legaElenco(s, p++, c, record, testi);
        else
            legaValore(s, p++, c.tipo,
                c.primaColonna < record.size() ? record[c.primaColonna] : QVariant(), testi);
    }
    if (tipo != SostituisciValori) {
        for (QByteArray& n : indicizzati) {
            if (n.isNull())
                sqlite3_bind_null(s, p++);
            else
                legaTesto(s, p++, std::move(n), testi);
        }
    }
    int cambiati = 0;
    if (const int c = scriviPasso(passo, acc.db, cambiati)) return c;
    return modo == 2 && cambiati == 0 ? NON_TROVATO : OK;
}

int VmxPutCampi(qint32 handle, const QString& chiave, const Campi& campi)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    const Spec& spec = a->spec;
    const auto stessiPosti = [&] {
        if (a->postiRiscritti.size() != campi.size()) return false;
        for (qsizetype i = 0; i < campi.size(); ++i)
            if (a->postiRiscritti[i] != campi[i].first) return false;
        return true;
    };
    if (a->campiRiscritti.isEmpty() || !stessiPosti()) {
        QList<int> posti;
        for (const auto& c : campi) posti << c.first;
        const QList<int> scelti = campiAiPosti(spec, posti); // from 1
        if (scelti.isEmpty()) return ASSENTE;
        for (const int f : scelti)
            if (spec.campi[f - 1].lunghezzaIndice > 0) return ASSENTE;
        a->postiRiscritti = posti;
        a->campiRiscritti = scelti;
        a->insiemeRiscritto = numeroInsieme(scelti);
    }
    const QList<int>& scelti = a->campiRiscritti;
    const Attesa attesa;
    Accesso acc {};
    if (const int c = primaDiScrivere(a, Chiamata::Put, acc)) return c;
    const quint32 insieme = a->insiemeRiscritto;
    // The key has 16 bits for it; past that (never seen) the text finds the statement.
    const auto testo = [&] {
        QString sql = QStringLiteral("UPDATE \"%1\".dati SET chiavet=?2").arg(acc.nomeSchema());
        for (int i = 0; i < scelti.size(); ++i)
            sql += QLatin1Char(',') + colonna(scelti[i] - 1) + QStringLiteral("=?")
                + QString::number(i + 3);
        return sql + QStringLiteral(" WHERE chiave=?1");
    };
    sqlite3_stmt* s = insieme <= 0xffff ? acc.istruzioni->prepara(acc.db,
                          chiaveIstruzione(SostituisciCampi, int(insieme), acc.schema), testo)
                                        : acc.istruzioni->prepara(acc.db, testo());
    if (!s) return esitoScrittura(CodiceSqlite(sqlite3_errcode(acc.db)));
    Passo passo(s);
    Testi testi;
    legaChiave(s, a, chiave, testi);
    for (int i = 0; i < scelti.size(); ++i)
        legaValore(s, i + 3, spec.campi[scelti[i] - 1].tipo, campi[i].second, testi);
    int cambiati = 0;
    if (const int c = scriviPasso(passo, acc.db, cambiati)) return c;
    return cambiati == 0 ? NON_TROVATO : OK;
}

int VmxDelete(qint32 handle, const QString& chiave)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    const Attesa attesa;
    Accesso acc {};
    if (const int c = primaDiScrivere(a, Chiamata::Delete, acc)) return c;
    sqlite3_stmt* s = acc.istruzioni->prepara(
        acc.db, chiaveIstruzione(Cancella, 0, acc.schema), [&] {
            return QStringLiteral("DELETE FROM \"%1\".dati WHERE chiave=?1").arg(acc.nomeSchema());
        });
    if (!s) return esitoScrittura(CodiceSqlite(sqlite3_errcode(acc.db)));
    Passo passo(s);
    const QByteArray k = normalizza(chiave, a->lunghezzaChiave).toUtf8();
    sqlite3_bind_text(s, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    int cambiati = 0;
    if (const int c = scriviPasso(passo, acc.db, cambiati)) return c;
    return cambiati == 0 ? NON_TROVATO : OK;
}

int VmxFlush(qint32 handle)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    if (const int g = guasto(Chiamata::Flush, a->nome)) return g;
    return OK;
}
