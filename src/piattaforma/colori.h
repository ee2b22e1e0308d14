#pragma once
// Colours as the archives keep them: a Long holding red in the low byte, then green and blue.

#include <QColor>
#include <QtGlobal>

QColor ColoreDaLong(qint32 colore);
qint32 LongDaColore(const QColor& colore);
