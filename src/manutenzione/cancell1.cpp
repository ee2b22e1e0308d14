/*
 * Shows a warning on red with SI and NO and hands the answer back through the global gMessaggio,
 * not through the dialog's result code. Each button writes its word and then closes the window;
 * closing it otherwise writes nothing. The caller therefore clears gMessaggio before showing the
 * dialog and goes on only when it finds "si".
 */
#include "manutenzione/cancell1.h"

#include "archivio/quadratura.h"
#include "piattaforma/controlli/aspetto.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

cancell1::cancell1(QWidget* parent)
    : QDialog(parent)
    , Label1(new QLabel(QStringLiteral("ATTENZIONE"), this))
    , Label2(new QLabel(QStringLiteral("Gli archivi indicati saranno distrutti"), this))
    , Label3(new QLabel(QStringLiteral("CONFERMA:"), this))
    , Command1(new QPushButton(QStringLiteral("SI"), this))
    , Command2(new QPushButton(QStringLiteral("NO"), this))
{
    aspetto::SenzaTitolo(this);
    setAutoFillBackground(true);
    QPalette rossa = palette();
    rossa.setColor(QPalette::Window, QColor(192, 0, 0));
    setPalette(rossa);
    for (QLabel* l : { Label1, Label2, Label3 }) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        // White text is set on each label's own palette, which leaves the buttons with their usual
        // text colour.
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        l->setAlignment(Qt::AlignCenter);
    }
    // Taken after the loop, so the bold set there is kept: a 10 point font becomes 15 point bold.
    QFont grande = Label1->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    Label1->setFont(grande);

    auto* conferma = new QHBoxLayout;
    conferma->addStretch();
    conferma->addWidget(Label3);
    conferma->addWidget(Command1);
    conferma->addWidget(Command2);
    conferma->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addLayout(conferma);

    setTabOrder(Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // NO is the safe answer: Enter gives it, and there is no cancel button to take Esc.
    focus::ImpostaPulsanti(this, Command2, nullptr);
    Command2->setDefault(true);
    Command2->setFocus();
    adjustSize();
    PosizionaFinestra(this, Posizione::Centrata);
}

void cancell1::Command1_Click()
{
    // Written before closing, since cancella reads it once the modal display returns; it compares
    // the exact lower-case word.
    gMessaggio = QStringLiteral("si");
    ChiudiFinestra(this);
}

void cancell1::Command2_Click()
{
    gMessaggio = QStringLiteral("no");
    ChiudiFinestra(this);
}
