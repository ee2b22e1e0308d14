/*
 * Gives the program's folder and its immediate end, each with a replaceable default.
 */
#include "piattaforma/programma.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdlib>

namespace programma {
namespace {
QString gCartella;
std::function<void(int)> gTermina;
} // namespace

QString Cartella()
{
    QString c = gCartella.isEmpty() ? QCoreApplication::applicationDirPath() : gCartella;
    if (!c.endsWith(QLatin1Char('/'))) c += QLatin1Char('/');
    return c;
}

void ImpostaCartella(const QString& cartella)
{
    gCartella = cartella;
}

void Termina(int codice)
{
    if (gTermina) gTermina(codice);
    // Runs no destructors and no atexit functions; a replacement that returned would end up here
    // too.
    std::_Exit(codice);
}

void ImpostaTermina(std::function<void(int)> termina)
{
    gTermina = std::move(termina);
}

} // namespace programma
