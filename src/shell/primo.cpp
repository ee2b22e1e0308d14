/*
 * Builds an about box with the program's icon, name and version above an OK button. The first show
 * runs Form_Load, which places the window; OK closes it through ChiudiFinestra. Since closing
 * deletes the window, it must be created with new and not used afterwards.
 */
#include "shell/primo.h"

#include "piattaforma/controlli/aspetto.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

primo::primo(QWidget* parent)
    : QWidget(parent)
    , Picture1(new QLabel(this))
    , Label1(new QLabel(QStringLiteral("Zelvo III "), this))
    , Label12(new QLabel(QStringLiteral("Contabilità Dezidizud"), this))
    , Label2(new QLabel(QStringLiteral("Versione 3.0.11"), this))
    , Line1(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QStringLiteral("Informazioni su Zelvo III "));
    setAttribute(Qt::WA_DeleteOnClose);
    Picture1->setPixmap(aspetto::IconaProgramma().pixmap(32, 32));
    QFont titolo(QStringLiteral("Times New Roman"));
    titolo.setPointSize(18);
    Label1->setFont(titolo);
    // The frame around the contents: light along the top and left, dark along the right and
    // bottom.
    Line1->setFrameShape(QFrame::Box);
    Line1->setFrameShadow(QFrame::Raised);

    auto* testi = new QVBoxLayout;
    testi->addWidget(Label1);
    testi->addWidget(Label12);
    testi->addWidget(Label2);
    // The labels were created as children of the window; the layout of Line1 makes them children
    // of the frame, so they are drawn inside it.
    auto* contenuto = new QHBoxLayout(Line1);
    contenuto->addWidget(Picture1, 0, Qt::AlignTop);
    contenuto->addLayout(testi);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Line1);
    layout->addLayout(pulsanti);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    focus::ImpostaPulsanti(this, Command1, nullptr);
}

void primo::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // exchange returns the old flag while setting it, so Form_Load runs on the first show only and
    // a later show does not place the window again.
    if (!std::exchange(m_caricata, true)) Form_Load();
}

void primo::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
}

void primo::Command1_Click()
{
    ChiudiFinestra(this);
}
