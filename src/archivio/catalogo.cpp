/*
 * Turns the catalogue's entries into lists, lookups, file names and keys, and holds the handles
 * and buffers shared by the whole program. At start-up it registers specDelCatalogo, through which
 * the vmx layer gets a file's spec and key length from its name. The Apri procedures build names
 * from gPercorsoDati, gCodAzienda and gAnnoLavoro, so these must be set before an archive is
 * opened.
 */
#include "archivio/catalogo.h"

#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

namespace catalogo {

const QList<const Archivio*>& tutti()
{
    // Built on the first call, so the list can be used even while other globals are still being
    // initialised. It holds the addresses of the catalogue's own entries, which last for the whole
    // run.
    static const QList<const Archivio*> elenco { &dataz, &param, &civa, &cpag, &gg, &ax, &ce, &ct,
        &pc, &pr, &mc, &tt, &ff, &iv, &ia, &ic, &si, &sd, &st, &sf };
    return elenco;
}

const QList<const Archivio*>& installazione()
{
    static const QList<const Archivio*> elenco { &dataz, &param, &civa, &cpag, &gg };
    return elenco;
}

const QList<const Archivio*>& azienda()
{
    static const QList<const Archivio*> elenco { &ax, &ce };
    return elenco;
}

const QList<const Archivio*>& aziendaAnno()
{
    static const QList<const Archivio*> elenco { &ct, &pc, &ff, &pr, &mc, &tt, &ia, &iv, &ic, &si,
        &sd, &st, &sf };
    return elenco;
}

const Archivio* trova(const QString& codice)
{
    for (const Archivio* a : tutti()) {
        if (codice == QLatin1String(a->codice)) return a;
    }
    return nullptr;
}

// Reverses nomeArchivio by length and ending: the prefix is 2 characters for a company, or 6 for a
// four-digit year and a company. "201501pc" has 6 + 2 characters and ends in "pc", so it is pc.
// The prefix itself is not examined and the first match wins, so a new entry must not share both
// length and ending with another.
const Archivio* daNomeFile(const QString& nome)
{
    for (const Archivio* a : tutti()) {
        const QLatin1String codice(a->codice);
        const qsizetype prefisso = a->forma == FormaNome::Installazione ? 0
            : a->forma == FormaNome::Azienda                            ? 2
                                                                        : 6;
        if (nome.size() == prefisso + codice.size() && nome.endsWith(codice)) return a;
    }
    return nullptr;
}

namespace {

// For a name outside the catalogue it returns false and leaves both outputs untouched.
bool specDelCatalogo(const QString& nome, QString& spec, int& lunghezzaChiave)
{
    const Archivio* a = daNomeFile(nome);
    if (!a) return false;
    spec = QLatin1String(a->spec);
    lunghezzaChiave = a->lunghezzaChiave;
    return true;
}

// Every open checks the file against the catalogue from the first one on.
const bool gCatalogoImpostato = (vmx::ImpostaCatalogo(&specDelCatalogo), true);

} // namespace

} // namespace catalogo

// The year comes before the company: ct of company 01 for 2015 is "201501ct" after the data
// directory. The parts are joined as they stand, so gPercorsoDati must end with its separator.
// Values the form does not use are ignored.
QString nomeArchivio(const Archivio& a, const QString& azienda, const QString& anno)
{
    switch (a.forma) {
    case FormaNome::Installazione:
        return gPercorsoDati + QLatin1String(a.codice);
    case FormaNome::Azienda:
        return gPercorsoDati + azienda + QLatin1String(a.codice);
    case FormaNome::AziendaAnno:
        break;
    }
    return gPercorsoDati + anno + azienda + QLatin1String(a.codice);
}

QString nomeArchivio(const Archivio& a)
{
    return nomeArchivio(a, gCodAzienda, gAnnoLavoro);
}

// chiaveCifre(17, 5) gives "00017". The width is a minimum and nothing is cut: 123456 on 5 digits
// stays six characters long, so callers must keep n within the key's length.
QString chiaveCifre(qint64 n, int cifre)
{
    return QStringLiteral("%1").arg(n, cifre, 10, QLatin1Char('0'));
}

QString chiaveStr(qint64 n)
{
    return Str(static_cast<long long>(n));
}

// gg's key is 30 characters long, which leaves 22 for the user after the day.
QString chiaveGg(qint64 giorno, const QString& utente)
{
    return chiaveCifre(giorno, 8) + utente;
}

// There is one handle per archive, so opening an archive again before closing it would overwrite
// the handle needed for the close.
qint32 hDataz, hParam, hCiva, hCpag, hGg, hAx, hCe, hCt, hPc, hPr, hMc, hTt, hFf, hIv, hIa, hIc,
    hSi, hSd, hSt, hSf;
RecDataz rDataz, wDataz;
RecParam rParam, wParam;
RecCiva rCiva, wCiva;
RecCpag rCpag, wCpag;
RecGg rGg, wGg;
RecAx rAx, wAx;
RecCe rCe, wCe;
RecCt rCt, wCt;
RecPc rPc, wPc;
RecPr rPr, wPr;
RecMc rMc, wMc;
RecTt rTt, wTt;
RecFf rFf, wFf;
RecIv rIv, wIv;
RecIa rIa, wIa;
RecIc rIc, wIc;
RecSi rSi, wSi;
RecSd rSd, wSd;
RecSt rSt, wSt;
RecSf rSf, wSf;
RecMc rMcPrec;

namespace {

// Returns nothing: callers learn the outcome from gEsitoArchivio. The handle is passed by
// reference because VmxOpen fills in the archive's global.
void apri(const Archivio& a, qint32& handle, int posizione)
{
    gEsitoArchivio = VmxOpen(nomeArchivio(a), 0, 3, handle);
    SegnalaErroreArchivio(OpApertura, a.numero, posizione);
}

// The handle is passed by value, so the global keeps its old number after the close and cannot
// tell whether the archive is open.
void chiudi(const Archivio& a, qint32 handle, int posizione)
{
    gEsitoArchivio = VmxClose(handle);
    SegnalaErroreArchivio(OpChiusura, a.numero, posizione);
}

} // namespace

// This pair and those that follow differ only in the archive, its handle and the position reported
// on failure.
void ApriAx()
{
    apri(catalogo::ax, hAx, 20);
}
void ChiudiAx()
{
    chiudi(catalogo::ax, hAx, 39);
}
void ApriCe()
{
    apri(catalogo::ce, hCe, 2322);
}
void ChiudiCe()
{
    chiudi(catalogo::ce, hCe, 2321);
}
void ApriCpag()
{
    apri(catalogo::cpag, hCpag, 21);
}
void ChiudiCpag()
{
    chiudi(catalogo::cpag, hCpag, 40);
}
void ApriParam()
{
    apri(catalogo::param, hParam, 1310);
}
void ChiudiParam()
{
    chiudi(catalogo::param, hParam, 1313);
}
void ApriFf()
{
    apri(catalogo::ff, hFf, 19);
}
void ChiudiFf()
{
    chiudi(catalogo::ff, hFf, 42);
}
void ApriIa()
{
    apri(catalogo::ia, hIa, 23);
}
void ChiudiIa()
{
    chiudi(catalogo::ia, hIa, 42);
}
void ApriIc()
{
    apri(catalogo::ic, hIc, 24);
}
void ChiudiIc()
{
    chiudi(catalogo::ic, hIc, 43);
}
void ApriIv()
{
    apri(catalogo::iv, hIv, 25);
}
void ChiudiIv()
{
    chiudi(catalogo::iv, hIv, 44);
}
void ApriMc()
{
    apri(catalogo::mc, hMc, 27);
}
void ChiudiMc()
{
    chiudi(catalogo::mc, hMc, 46);
}
void ApriSd()
{
    apri(catalogo::sd, hSd, 32);
}
void ChiudiSd()
{
    chiudi(catalogo::sd, hSd, 50);
}
void ApriSf()
{
    apri(catalogo::sf, hSf, 33);
}
void ChiudiSf()
{
    chiudi(catalogo::sf, hSf, 51);
}
void ApriSi()
{
    apri(catalogo::si, hSi, 34);
}
void ChiudiSi()
{
    chiudi(catalogo::si, hSi, 52);
}
void ApriSt()
{
    apri(catalogo::st, hSt, 35);
}
void ChiudiSt()
{
    chiudi(catalogo::st, hSt, 53);
}
void ApriTt()
{
    apri(catalogo::tt, hTt, 36);
}
void ChiudiTt()
{
    chiudi(catalogo::tt, hTt, 54);
}

// gEsitoArchivio ends up with the code of the last close, so a 0 afterwards does not mean that
// every close succeeded; an earlier failure shows only in its report. An empty list leaves it
// unchanged.
void ChiudiArchivi(std::initializer_list<ChiusuraArchivio> elenco)
{
    for (const ChiusuraArchivio& c : elenco) {
        gEsitoArchivio = VmxClose(c.handle);
        SegnalaErroreArchivio(OpChiusura, c.archivio.numero, c.posizione);
    }
}
