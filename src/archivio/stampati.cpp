/*
 * Checks and stores the marks that tell how far a book was printed in final form. The checks read
 * a mark from pr and warn when a date falls within it. Storing takes the registration lock first,
 * has the printed lines read again and compared with those the print used, and then writes the
 * mark under the counter's own lock. The comparison rests on collections of hashes that are sorted
 * when first compared.
 */
#include "archivio/stampati.h"

#include "archivio/catalogo.h"
#include "archivio/contatori.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

// The stored mark of a final print, empty when none was ever stored (no counter, or no final print
// yet); nothing when the counter could not be read (reported).
std::optional<QString> segnoStampa(const QString& contatore)
{
    QString valoreIndice, chiavePrimaria;
    switch (LetturaChiave(
        VmxGet(hPr, 0, 1, contatore, valoreIndice, chiavePrimaria, rPr), catalogo::pr.numero, 56)) {
    case EsitoChiave::Trovata:
        return rPr.testo;
    case EsitoChiave::Assente:
        return QString();
    case EsitoChiave::Fallita:
        break;
    }
    return std::nullopt;
}

void avvisa(const QString& testo)
{
    Beep();
    MsgBox(testo, vbExclamation, QStringLiteral("ATTENZIONE"));
}

bool scriviSegno(const QString& chiave, const SegnoStampa& nuovo,
    const std::function<bool(const SegnoStampa& memorizzato)>& nonIndietro, PosizioniContatore pos)
{
    bool memorizzato = false;
    gEsitoArchivio = vmx::BloccaRecord(hPr, chiave);
    SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, pos.lettura);
    if (gEsitoArchivio == 0) {
        QString valoreIndice, chiavePrimaria;
        gEsitoArchivio = VmxGet(hPr, 0, 1, chiave, valoreIndice, chiavePrimaria, rPr);
        SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, pos.lettura);
        // The test is made on the mark just read under the lock. A refusal writes nothing and
        // reports no archive error, but still returns false.
        if (gEsitoArchivio == 0 && nonIndietro(SegnoStampa { rPr.testo, rPr.numero })) {
            // Copying the whole record keeps the counter's other fields as stored.
            wPr = rPr;
            wPr.testo = nuovo.testo;
            wPr.numero = nuovo.numero;
            gEsitoArchivio = VmxPut(hPr, chiave, wPr, 0);
            SegnalaErroreArchivio(OpScrittura, catalogo::pr.numero, pos.scrittura);
            if (gEsitoArchivio == 0) {
                VmxFlush(hPr);
                memorizzato = true;
            }
        }
        // Reached only when the lock was obtained, whatever became of the read and the write.
        VmxUnlock(hPr, chiave);
    }
    return memorizzato;
}

} // namespace

bool ControllaGiornale(const QString& data)
{
    const std::optional<QString> stampato = segnoStampa(QStringLiteral("giornale"));
    if (!stampato) return false;
    // In archive form text order is date order: "20240315" is past a mark of "20240229" and gives
    // no warning, while a date equal to the mark does.
    if (stampato->isEmpty() || DataInArchivio(data) > *stampato) return true;
    avvisa(QStringLiteral("Il giornale di contabilità è stato stampato al ")
        + DataConBarre(DataDaArchivio(*stampato)));
    return true;
}

bool ControllaRegistroAcquisti(const QString& data)
{
    static const QRegularExpression protocollo(QStringLiteral("^prot([1-9])$"));
    const auto registro = protocollo.match(gChiaveProtocollo);
    // "prot3" leads to the counter "regia3".
    const QString contatore
        = registro.hasMatch() ? QStringLiteral("regia") + registro.captured(1) : QString();
    const std::optional<QString> stampato = segnoStampa(contatore);
    if (!stampato) return false;
    // The two month digits of "dd/mm/yyyy" are compared as text with the mark: "05" is past "03".
    if (stampato->isEmpty() || data.mid(3, 2) > *stampato) return true;
    const int mese = int(Val(*stampato));
    // A mark outside the table of months gives a warning without a name instead of an access
    // beyond its end.
    const QString nome = mese >= 0 && mese < int(gMesi.size()) ? gMesi[mese] : QString();
    avvisa(QStringLiteral("Il registro iva acquisti è stato stampato al mese di ") + nome);
    return true;
}

void SegnalaStampaNonMemorizzata()
{
    Beep();
    MsgBox(QStringLiteral("La stampa definitiva non è stata memorizzata"), vbExclamation,
        QStringLiteral("Errore"));
}

void ImprontaStampa::Righe::aggiungi(std::pair<quint64, quint64> riga)
{
    // Lines arriving in strictly increasing key order need no sorting; an equal or smaller key
    // clears the flag.
    if (m_ordinate && !m_righe.empty() && m_righe.back().first >= riga.first) m_ordinate = false;
    m_righe.push_back(riga);
}

void ImprontaStampa::Righe::riordina() const
{
    if (m_ordinate) return;
    // Pairs sort by key and then by fields, so equal ones become neighbours and std::unique keeps
    // one. (5,9), (5,7), (5,9) becomes (5,7), (5,9): the same key with different fields, hence
    // discordant.
    std::sort(m_righe.begin(), m_righe.end());
    auto fine = std::unique(m_righe.begin(), m_righe.end());
    m_righe.erase(fine, m_righe.end());
    // What is left twice is one line read twice with other fields.
    for (size_t i = 1; i < m_righe.size(); ++i) {
        if (m_righe[i].first == m_righe[i - 1].first) m_discorde = true;
    }
    m_ordinate = true;
}

bool ImprontaStampa::Righe::operator==(const Righe& altre) const
{
    riordina();
    altre.riordina();
    // A discordant collection equals nothing, not even itself.
    return !m_discorde && !altre.m_discorde && m_righe == altre.m_righe;
}

bool ImprontaStampa::operator==(const ImprontaStampa& altra) const
{
    return m_periodo == altra.m_periodo && m_precedenti == altra.m_precedenti;
}

bool ImprontaStampa::StessoPeriodo(const ImprontaStampa& altra) const
{
    return m_periodo == altra.m_periodo;
}

bool MemorizzaSeStampataTutta(
    const VerificaStampa& verifica, const std::function<bool()>& memorizza, int posizione)
{
    gEsitoArchivio = BloccaRegistrazione();
    SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, posizione);
    if (gEsitoArchivio != 0) return false;
    ImprontaStampa ora;
    const bool letta = verifica.rileggi(ora);
    const bool tutta = letta && ora == verifica.stampata;
    // `memorizza` runs only after a full match and before the lock is released, so the lines
    // compared are still those in the archives.
    const bool riuscito = tutta && memorizza();
    SbloccaRegistrazione();
    // Told once the other workstations may register again.
    if (letta && !tutta) {
        const bool soloPrecedenti
            = !verifica.precedenti.isEmpty() && ora.StessoPeriodo(verifica.stampata);
        Beep();
        MsgBox(QStringLiteral("Durante la stampa sono state registrate o modificate operazioni ")
                + (soloPrecedenti ? verifica.precedenti : QStringLiteral("del periodo stampato"))
                + QStringLiteral(", che la stampa non comprende"),
            vbExclamation, QStringLiteral("Errore"));
    }
    return riuscito;
}

bool MemorizzaStampaDefinitiva(const QString& chiave, const SegnoStampa& nuovo,
    const std::function<bool(const SegnoStampa& memorizzato)>& nonIndietro, PosizioniContatore pos,
    const VerificaStampa& verifica)
{
    // The mark is written inside the registration lock, so the two locks are taken in this order:
    // registrations, then the counter.
    const bool memorizzato = MemorizzaSeStampataTutta(
        verifica, [&] { return scriviSegno(chiave, nuovo, nonIndietro, pos); }, pos.lettura);
    if (!memorizzato) SegnalaStampaNonMemorizzata();
    return memorizzato;
}
