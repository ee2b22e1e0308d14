/*
 * Reads and saves the program's single parameter record, kept in memory in rParam, while wParam
 * holds what is about to be written. LeggiParametri opens and closes the archive by itself;
 * RileggiParametri then also calls the function registered with ImpostaUsoParametri, so that the
 * new values are put to use. SalvaParametri writes the user's choices and reads the record back
 * into rParam.
 */
#include "archivio/parametri.h"

#include "archivio/catalogo.h"
#include "archivio/copie.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

namespace {

const QString kChiave = QStringLiteral("1");

// The function sits in a local static, built at the first call, so registering it does not depend
// on the order in which globals are initialized.
std::function<void()>& usoParametri()
{
    static std::function<void()> uso;
    return uso;
}

// Needs hParam open, and leaves the code of the read in gEsitoArchivio for the caller to test
// before its next archive call.
void leggiRecord(int posizione)
{
    QString valore, primaria;
    gEsitoArchivio = VmxGet(hParam, 0, 1, kChiave, valore, primaria, rParam);
    SegnalaErroreArchivio(OpLettura, catalogo::param.numero, posizione);
}

qint16 intero(double valore)
{
    return static_cast<qint16>(CInt(valore));
}

} // namespace

void LeggiParametri()
{
    const int archivio = catalogo::param.numero;
    gEsitoArchivio = VmxOpen(nomeArchivio(catalogo::param), 0, 3, hParam);
    SegnalaErroreArchivio(OpApertura, archivio, 109);
    leggiRecord(110);
    // Whatever the buffer held, an unreadable record leaves every parameter zero or empty.
    if (gEsitoArchivio != 0) rParam = RecParam {};
    // This overwrites the code of the read, so the test above has to come first.
    gEsitoArchivio = VmxClose(hParam);
    SegnalaErroreArchivio(OpChiusura, archivio, 111);
    // Also covers the record just zeroed after a failed read: the search limit is then 30, not 0.
    if (rParam.maxricerca == 0) rParam.maxricerca = 30;
}

void ImpostaUsoParametri(std::function<void()> uso)
{
    usoParametri() = std::move(uso);
}

void RileggiParametri()
{
    LeggiParametri();
    if (usoParametri()) usoParametri()();
}

Impostazioni impostazioni(const RecParam& p)
{
    Impostazioni i;
    i.toolbar = p.toolbar == 1;
    i.barraStato = p.barrastato == 1;
    i.agenda = p.agenda == 1;
    i.colore = p.colore;
    i.carattere = p.carattere;
    i.dimensione = p.dimensione;
    i.righe = p.righe;
    // A rate of 0 becomes 1, because the lire conversion divides by the rate.
    i.cambio = p.cambio == 0 ? 1.0 : p.cambio;
    return i;
}

bool SalvaParametri(const ScelteParametri& s)
{
    CopiaRecParam();

    // The reserved fields among those the window manages go back empty.
    wParam.riserva4.clear();
    wParam.riserva5.clear();
    wParam.riserva6.clear();
    wParam.riserva7.clear();
    wParam.riserva8.fill(0);
    wParam.riserva20 = 0;
    wParam.riserva21.fill(0);

    wParam.minimoiva = s.minimoiva;
    wParam.colore = s.colore;
    wParam.toolbar = s.toolbar ? 1 : 0;
    wParam.barrastato = s.barrastato ? 1 : 0;
    wParam.agenda = s.agenda ? 1 : 0;
    // An empty font, or a size or line count of 0, falls back to the values a new installation
    // starts with: Courier New, 10 and 65.
    wParam.carattere = s.carattere.isEmpty() ? QStringLiteral("Courier New") : s.carattere;
    wParam.dimensione = s.dimensione == 0 ? 10 : intero(s.dimensione);
    wParam.righe = s.righe == 0 ? 65 : intero(s.righe);
    wParam.zoom = s.zoom;
    wParam.descrprec = s.descrprec ? 1 : 0;
    wParam.maxricerca = s.maxricerca == 0 ? 2 : intero(s.maxricerca);
    wParam.cambio = s.cambio == 0 ? 1 : s.cambio;

    ApriParam();
    gEsitoArchivio = VmxPut(hParam, kChiave, wParam, 0);
    // Kept now because the read below replaces the code. That read runs even after a failed write,
    // and success needs both.
    const bool scritto = gEsitoArchivio == 0;
    SegnalaErroreArchivio(OpScrittura, catalogo::param.numero, 1311);
    leggiRecord(1312);
    const bool riletto = gEsitoArchivio == 0;
    ChiudiParam();
    return scritto && riletto;
}
