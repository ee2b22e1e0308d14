/*
 * Sets up a month calendar and writes its own month names over those Qt puts on the navigation
 * bar. They are written again after a page change or a locale change.
 */
#include "piattaforma/controlli/calendario.h"

#include <QEvent>
#include <QLocale>
#include <QMenu>
#include <QToolButton>

namespace {

const char* const kMesi[] = { "Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno",
    "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre" };

} // namespace

Calendario::Calendario(QWidget* parent)
    : QCalendarWidget(parent)
{
    setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    // Must follow setLocale: a locale change puts the first day back to the locale's own, Monday
    // for Italy.
    setFirstDayOfWeek(Qt::Sunday);
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setMinimumDate(QDate(1900, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
    // The locale writes its month names in lower case: the calendar shows them capitalised.
    connect(this, &QCalendarWidget::currentPageChanged, this, [this] { nomiMesi(); });
    nomiMesi();
}

QString Calendario::NomeMese(int mese)
{
    return mese >= 1 && mese <= 12 ? QString::fromLatin1(kMesi[mese - 1]) : QString();
}

void Calendario::changeEvent(QEvent* e)
{
    // The base class goes first, because it rewrites the menu's names, which nomiMesi then
    // replaces.
    QCalendarWidget::changeEvent(e);
    if (e->type() == QEvent::LocaleChange) nomiMesi();
}

void Calendario::nomiMesi()
{
    // Found by the name Qt gives it internally; without a match, Qt's own month names stay.
    auto* pulsante = findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    if (!pulsante) return;
    pulsante->setText(NomeMese(monthShown()));
    if (QMenu* menu = pulsante->menu()) {
        const QList<QAction*> voci = menu->actions();
        for (int i = 0; i < voci.size() && i < 12; ++i) voci[i]->setText(NomeMese(i + 1));
    }
}
