/*
 * Looks up an icon by name through Qt's theme mechanism, after a one-time setup that adds the
 * installed icon directories to the search paths.
 */
#include "piattaforma/controlli/icone.h"

#include <QStandardPaths>
#include <QStringList>

QIcon IconaTema(const QString& nome)
{
    static const bool impostato = [] {
        QStringList percorsi = QIcon::themeSearchPaths();
        for (const QString& p : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                 QStringLiteral("icons"), QStandardPaths::LocateDirectory)) {
            if (!percorsi.contains(p)) percorsi << p;
        }
        QIcon::setThemeSearchPaths(percorsi);
        // A theme name already set is kept; breeze then serves only as the fallback.
        if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("breeze"));
        QIcon::setFallbackThemeName(QStringLiteral("breeze"));
        return true;
    }();
    Q_UNUSED(impostato);
    return QIcon::fromTheme(nome);
}
