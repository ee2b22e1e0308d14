/*
 * Turns the code of an archive call into what the user is told and what the caller does next.
 * SegnalaErroreArchivio takes the code from gEsitoArchivio, so it must be stored there before the
 * call, as the read helpers here do. Those helpers separate a normal end or an absent record from
 * a failed read, and report just the failure. LettureRapporto remembers the first failure, so that
 * the reads passed through one object are reported at most once.
 */
#include "archivio/errori.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/bloccoarchivio.h"
#include "piattaforma/vmx/sostituzione.h"
#include "piattaforma/vmx/vmx.h"

#include <QWidget>
#include <array>
#include <optional>
#include <utility>

QString TestoOperazioneArchivio(int operazione)
{
    // The order of the texts follows the operation numbers, which start at 1: operation 5 takes
    // element 4, "lettura dati".
    static const std::array<const char*, 7> testi
        = { "creazione archivi", "apertura file", "chiusura file", "registrazione dati",
              "lettura dati", "cancellazione dati", "cancellazione archivi" };
    // A number outside the table gives an empty text, so the error message still appears, with
    // that name left blank.
    if (operazione < 1 || operazione > int(testi.size())) return QString();
    return QString::fromUtf8(testi[operazione - 1]);
}

QString NomeArchivioErrore(int archivio)
{
    // The position in this table is the archive's number less one: 22 gives "parametri". A name
    // inserted in the middle would shift the names of the archives after it.
    static const std::array<const char*, 33> nomi = { "piano conti", "ct", "azienda", "progressivi",
        "iva vendite", "iva acquisti", "iva corrisp.", "mov. contabili", "codici iva",
        "auto prima nota", "saldi iva", "documenti", "fatt.", "magazzino", "movim. magazzino",
        "agente", "scad. clienti rd", "scad. clienti rb", "scad. fornitori", "codici pag.",
        "agenda", "parametri", "modulo", "scelta modulo", "tt", "schema documento", "bilancio cee",
        "lifo", "modulo rb", "prodotto finito", "componente", "movimento componenti", "facil." };
    if (archivio < 1 || archivio > int(nomi.size())) return QString();
    return QString::fromUtf8(nomi[archivio - 1]);
}

namespace {

// Names the archives whose originals the restore cut short keeps aside, when its list says them.
void segnalaOriginaleDaRimettere()
{
    const std::optional<QStringList> file = sostituzione::InSospeso(gPercorsoDati);
    // Both a missing list and an empty one leave `quali` empty, and the message then stands
    // without names.
    const QString quali = file && !file->isEmpty()
        ? QStringLiteral(" (") + file->join(QStringLiteral(", ")) + QLatin1Char(')')
        : QString();
    Beep();
    MsgBox(QStringLiteral("I dati non sono stati registrati: alcuni archivi originali, messi da "
                          "parte da un ripristino non riuscito, non sono ancora stati rimessi al "
                          "loro posto")
            + quali
            + QStringLiteral(". Scegliere di nuovo l'azienda per rimetterli al loro posto."),
        vbExclamation, QStringLiteral("Errore"));
}

} // namespace

void SegnalaErroreArchivio(int operazione, int archivio, int posizione)
{
    // The code is copied once, so that the tests and the text below agree even if a call in
    // between changes the global.
    const int codice = gEsitoArchivio;
    if (codice == 0) return;
    // Told now or already: what the check or the work under way made of it judges nothing.
    focus::LetturaFallita();
    if (!vmx::DaSegnalare()) return;
    // The two codes handled from here on have a message of their own and return, because
    // operation, archive and position would tell the user nothing about what to do.
    if (codice == vmx::ALTRA_VERSIONE) {
        SegnalaAltraVersione();
        return;
    }
    if (codice == vmx::ORIGINALE_DA_RIMETTERE) {
        segnalaOriginaleDaRimettere();
        return;
    }
    Beep();
    const QString cr(QChar(13));
    const QString testo = QStringLiteral("Errore: ") + Str(codice) + cr
        + QStringLiteral("Operazione: ") + TestoOperazioneArchivio(operazione) + cr
        + QStringLiteral("Archivio: ") + NomeArchivioErrore(archivio) + cr
        + QStringLiteral("Posizione: ") + Str(posizione);
    // A code found here gets a short box of its own first, and the detailed box still follows: 11
    // shows "DISCO PIENO", then the message with operation, archive and position.
    static const std::array<std::pair<int, std::pair<const char*, const char*>>, 5> propri = { {
        { 12, { "OUT OF MEMORY", "Zelvo" } },
        { 11, { "DISCO PIENO", "Errore" } },
        { 13, { "ERRORE DOS", "Errore" } },
        { 14, { "ERRORE DISCO", "Errore" } },
        { 18, { "TROPPI FILE APERTI", "Errore" } },
    } };
    for (const auto& [c, box] : propri) {
        if (c == codice) {
            MsgBox(QString::fromUtf8(box.first), vbCritical, QString::fromUtf8(box.second));
            break;
        }
    }
    MsgBox(testo, vbExclamation, QStringLiteral("Errore durante operazione sugli archivi"));
}

void SegnalaAltraVersione()
{
    Beep();
    MsgBox(QStringLiteral("Su un'altra postazione è in uso una versione diversa del programma "
                          "sugli stessi archivi: operazione non consentita finché tutte le "
                          "postazioni non usano la stessa versione."),
        vbCritical, QStringLiteral("Versione diversa del programma"));
}

bool ScansioneCompleta(int esito, int archivio, int posizione)
{
    // Stored before the tests because SegnalaErroreArchivio reads the global, not a parameter; a 0
    // or 1 is left there too for the caller.
    gEsitoArchivio = esito;
    if (esito == 0 || esito == vmx::NON_TROVATO) return true;
    SegnalaErroreArchivio(OpLettura, archivio, posizione);
    return false;
}

EsitoChiave LetturaChiave(int esito, int archivio, int posizione)
{
    gEsitoArchivio = esito;
    if (esito == vmx::OK) return EsitoChiave::Trovata;
    if (esito == vmx::NON_TROVATO) return EsitoChiave::Assente;
    SegnalaErroreArchivio(OpLettura, archivio, posizione);
    return EsitoChiave::Fallita;
}

bool LetturaAccettata(EsitoChiave esito, EsitoChiave rifiutata, QWidget* campo)
{
    // With `rifiutata` set to Assente, Trovata goes on, while Assente and Fallita both send the
    // focus back to the field. Fallita is tested by itself, so it stops the work whichever answer
    // is refused.
    if (esito != EsitoChiave::Fallita && esito != rifiutata) return true;
    // After the failure told, the focus only goes back.
    focus::Rifiuta(campo);
    return false;
}

// Up to the first failure the code goes through LetturaChiave, which reports it; after that it is
// just classified, so found and absent are still told apart. m_fallita is never reset, so each new
// report needs a new object.
EsitoChiave LettureRapporto::Esito(int esito, int archivio, int posizione)
{
    if (!m_fallita) {
        const EsitoChiave e = LetturaChiave(esito, archivio, posizione);
        m_fallita = e == EsitoChiave::Fallita;
        return e;
    }
    // The report has already failed and been told: a further failure says nothing more.
    gEsitoArchivio = esito;
    if (esito == vmx::OK) return EsitoChiave::Trovata;
    return esito == vmx::NON_TROVATO ? EsitoChiave::Assente : EsitoChiave::Fallita;
}
