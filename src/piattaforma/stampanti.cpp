/*
 * Answers whether the program has a printer and whether a font can be used, from two file-wide
 * overrides that stay until set again; while no family list is set, Qt's font database is asked.
 */
#include "piattaforma/stampanti.h"

#include <QFontDatabase>

#include <array>
#include <utility>

namespace stampanti {
namespace {
bool gNessuna = false;
std::optional<QStringList> gFamiglie;

bool noto(const QString& famiglia)
{
    if (gFamiglie) return gFamiglie->contains(famiglia, Qt::CaseInsensitive);
    return QFontDatabase::hasFamily(famiglia);
}
} // namespace

bool Presenti()
{
    return !gNessuna;
}

bool HaCarattere(const QString& nome)
{
    if (nome.isEmpty()) return false;
    if (noto(nome)) return true;
    static const std::array<std::pair<const char*, const char*>, 3> gemelli = { {
        { "Courier New", "Liberation Mono" },
        { "Arial", "Liberation Sans" },
        { "Times New Roman", "Liberation Serif" },
    } };
    // With only "Liberation Mono" installed, "Courier New" still gives true; the name must match
    // exactly here, case included.
    for (const auto& [windows, liberation] : gemelli) {
        if (nome == QLatin1String(windows)) return noto(QLatin1String(liberation));
    }
    return false;
}

void ImpostaNessunaStampante(bool nessuna)
{
    gNessuna = nessuna;
}

void ImpostaCaratteri(std::optional<QStringList> famiglie)
{
    gFamiglie = std::move(famiglie);
}

} // namespace stampanti
