#pragma once
// Button pictures from the installed icon theme (breeze), whatever the desktop: the theme is
// set explicitly the first time a picture is asked for, so that also a session without a
// desktop theme (or a test) finds it.

#include <QIcon>
#include <QString>

QIcon IconaTema(const QString& nome);
