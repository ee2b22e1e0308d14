#pragma once
// Driving the journal revision list as a user does: opened from its menu item, the period typed,
// a line chosen and "&Varia" pressed.

#include "piattaforma/controlli/campi.h"
#include "primanota/giornale/AMC.h"
#include "shell/menu.h"
#include "support/risponditore.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// Opens the list from "R&evisione" and runs `azione` while it is shown; `revisione`, when given,
// drives the modal window that the list opens in turn. True when the list was shown and had
// closed once the item returned.
inline bool conAMC(ModaleProva& modale, std::function<void(AMC*)> azione,
    std::function<void(QWidget*)> revisione = {})
{
    QPointer<AMC> aperta;
    bool mostrata = false;
    modale.quandoAperta([&](QWidget* w) {
        aperta = qobject_cast<AMC*>(w);
        ASSERT_NE(aperta, nullptr);
        mostrata = true;
        azione(aperta);
    });
    if (revisione) modale.quandoAperta(std::move(revisione));
    menu::Clic(QStringLiteral("mb3"));
    return mostrata && aperta.isNull();
}

// Types the two dates (day and month over the year the mask holds, or a whole date; "" leaves
// the mask) and leaves the end date, which fills the list.
inline void periodo(AMC* w, const QString& dal, const QString& al)
{
    w->TEXT1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w->TEXT1, dal);
    QTest::keyClick(w->TEXT1, Qt::Key_Tab);
    if (QApplication::focusWidget() != w->text2) return;
    QTest::keyClicks(w->text2, al);
    QTest::keyClick(w->text2, Qt::Key_Tab);
}

// Selects line `riga` of the list (-1: none) and presses "&Varia".
inline void varia(AMC* w, int riga)
{
    if (riga >= 0) w->List1->setCurrentRow(riga);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
}

inline QStringList righeElenco(AMC* w)
{
    QStringList out;
    for (int i = 0; i < w->List1->count(); ++i) out << w->List1->item(i)->text();
    return out;
}

// The list line of the first journal line of registration numreg; -1 when it is not listed.
inline int rigaDi(AMC* w, const QString& numreg)
{
    const QStringList righe = righeElenco(w);
    for (int i = 0; i < righe.size(); ++i)
        if (righe[i].size() > 118 && righe[i].mid(118) == numreg) return i;
    return -1;
}
