// The record manager's test seam: a call of a chosen kind on a chosen archive fails with a chosen
// code, so that every path that reports a failure and stops can be driven by a test; each call
// asks here before it touches the archive. A test may also shorten the wait for a busy archive, or
// slow its pauses, and count them.

#include "piattaforma/vmx/vmx_interno.h"

namespace vmx::interno {

namespace {

struct Guasto {
    Chiamata chiamata;
    QString archivio;
    int codice;
    int dopo;
    int volte;
};
QList<Guasto> gGuasti;

} // namespace

int guasto(Chiamata c, const QString& archivio)
{
    for (qsizetype i = 0; i < gGuasti.size(); ++i) {
        Guasto& g = gGuasti[i];
        if (g.chiamata != c || !archivio.endsWith(g.archivio)) continue;
        if (g.dopo > 0) {
            --g.dopo;
            continue;
        }
        const int codice = g.codice;
        if (g.volte > 0 && --g.volte == 0) gGuasti.removeAt(i);
        return codice;
    }
    return OK;
}

} // namespace vmx::interno

namespace vmx {

using namespace interno;

namespace prova {
void Fallisci(Chiamata chiamata, const QString& archivio, int codice, int dopo, int volte)
{
    gGuasti.append({ chiamata, archivio, codice, dopo, volte });
}
void Azzera()
{
    gGuasti.clear();
    gAttesaOccupatoMaxMs = 10000;
    gPausaAggiuntaMs = 0;
}
void AttesaOccupato(int ms)
{
    gAttesaOccupatoMaxMs = ms;
}
void PausaAllungata(int ms)
{
    gPausaAggiuntaMs = ms;
}
int PauseFatte()
{
    return gPauseFatte;
}
} // namespace prova

} // namespace vmx
