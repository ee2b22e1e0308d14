#include "primanota/giornale/elencogiornale.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"

#include <utility>

namespace giornale {

namespace {

constexpr int kIndiceDataNumero = 12;

} // namespace

ElencoGiornale::ElencoGiornale(const qint32& handle, FormatoRiga formato)
    : m_handle(handle)
    , m_formato(std::move(formato))
{
}

QStringList ElencoGiornale::Prima(
    const QString& inizio, const QString& fine, const QString& filtro, int posizioneConto)
{
    // Every key of the index is the date followed by a number, so the date alone finds nothing
    // and leaves the reading before the first line of that date. A line stored without a number
    // would be found: it is the first line of the period, and is listed as such.
    RecMc trovata;
    QString valore, chiave;
    gEsitoArchivio = VmxGet(m_handle, kIndiceDataNumero, 1, inizio, valore, chiave, trovata);
    if (gEsitoArchivio != 0 && gEsitoArchivio != vmx::NON_TROVATO) {
        m_esito = gEsitoArchivio;
        return {};
    }
    const bool esatta = gEsitoArchivio == 0 && trovata.datareg <= fine;
    return pagina(fine, filtro, posizioneConto, esatta ? &trovata : nullptr);
}

QStringList ElencoGiornale::Seguente(const QString& fine, const QString& filtro, int posizioneConto)
{
    return pagina(fine, filtro, posizioneConto, nullptr);
}

bool ElencoGiornale::elenca(const RecMc& riga, const QString& filtro, int posizioneConto,
    QStringList& righe, QString& ultima) const
{
    if (filtro != QLatin1String("tt") && filtro != riga.tipo) return false;
    if (riga.numreg != ultima) {
        righe << kSeparatore;
        ultima = riga.numreg;
    }
    RecPc conto;
    QString valore, chiave;
    gEsitoArchivio = VmxGet(hPc, 0, 1, riga.conto, valore, chiave, conto);
    ContoRiga trovato;
    if (gEsitoArchivio == 0) {
        trovato.descrizione = conto.descrizione;
        trovato.chiave = chiave;
    } else if (gEsitoArchivio == vmx::NON_TROVATO) {
        if (posizioneConto != 0)
            SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, posizioneConto);
    } else if (!m_contoFallito) {
        // A chart that cannot be read is told once a page, not once a line, and never passes
        // for accounts that are not there, even where those go untold.
        m_contoFallito = true;
        SegnalaErroreArchivio(OpLettura, catalogo::pc.numero,
            posizioneConto != 0 ? posizioneConto : kPosizioneContoIlleggibile);
    }
    righe << m_formato(riga, trovato);
    return true;
}

QStringList ElencoGiornale::pagina(
    const QString& fine, const QString& filtro, int posizioneConto, const RecMc* primaRiga)
{
    QStringList righe;
    // No registration number is empty, so each page opens with a separator, also when it goes on
    // with the registration that ended the page before.
    QString ultima;
    int contate = 0;
    m_esito = 0;
    m_contoFallito = false;
    if (primaRiga && elenca(*primaRiga, filtro, posizioneConto, righe, ultima)) ++contate;
    while (contate < kRighePagina) {
        RecMc riga;
        QString valore, chiave;
        gEsitoArchivio = VmxGet(m_handle, kIndiceDataNumero, 2, QString(), valore, chiave, riga);
        if (gEsitoArchivio != 0) {
            m_esito = gEsitoArchivio;
            break;
        }
        if (riga.datareg > fine) break;
        if (elenca(riga, filtro, posizioneConto, righe, ultima)) ++contate;
    }
    return righe;
}

} // namespace giornale
