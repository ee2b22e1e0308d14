#include "primanota/giornale/STMC1.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "piattaforma/campi.h"
#include "piattaforma/finestre.h"
#include "piattaforma/focus.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx.h"
#include "piattaforma/vsprinter.h"
#include "primanota/giornale/stampagiornale.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

QStringList testa(const QString& oggi, int pagina)
{
    const QString regola = giornale::RegolaStampa();
    return { regola,
        QStringLiteral("Data: ") + oggi + Space(22) + QStringLiteral("CONTROLLO PRIMA NOTA")
            + Space(28) + QStringLiteral("Pag. ") + Str(pagina),
        rDataz.ragsoc, regola, QStringLiteral("N.    Data reg.    N. e data doc.   Prot."),
        giornale::ColonneStampaB() };
}

} // namespace

void STMC1::Stampa(VsPrinter& vs, const QString& dal)
{
    ApriMc();
    giornale::ContiStampa conti(kPosizioneConto);
    const QString oggi = Format(orologio::Oggi(), QStringLiteral("dd/mm/yyyy"));
    giornale::PagineGiornale pagine(vs, [&](int pagina) { return testa(oggi, pagina); });
    const QString inizio = Format(std::max(Fix(Val(dal)) - 1, 0.0), QStringLiteral("00000000"));
    RecMc riga;
    QString valore, chiave;
    // Whether or not line `inizio` exists, the reading goes on from the first line after it.
    gEsitoArchivio = VmxGet(hMc, 0, 1, inizio, valore, chiave, riga);
    if (giornale::LetturaCompleta(gEsitoArchivio)) {
        while ((gEsitoArchivio = VmxGet(hMc, 0, 2, QString(), valore, chiave, riga)) == 0) {
            if (riga.datareg.left(4) < gAnnoLavoro) continue;
            pagine.Riga(
                Right(valore, 6) + QLatin1Char(' ') + giornale::RigaStampaA(QString(), riga), riga,
                conti.Descrizione(riga.conto));
        }
    }
    ChiudiMc();
    pagine.Testo(giornale::RegolaStampa());
}

STMC1::STMC1()
    : Label1(new QLabel(QStringLiteral("Dal numero:"), this))
    , Text1(new CampoTesto(this))
    , Check1(new QCheckBox(QStringLiteral("Anteprima di stampa"), this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("STMC1"));
    setWindowTitle(QStringLiteral("Stampa controllo Prima Nota"));
    setAttribute(Qt::WA_DeleteOnClose);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    Text1->setMaxLength(7);
    Text1->setAlignment(Qt::AlignRight);

    auto* alto = new QHBoxLayout;
    alto->addWidget(Label1);
    alto->addWidget(Text1);
    alto->addSpacing(24);
    alto->addWidget(Check1);
    alto->addStretch(1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(alto);
    layout->addLayout(Separatore(Line1, Line2));
    layout->addLayout(pulsanti);

    setTabOrder(Text1, Check1);
    setTabOrder(Check1, Command1);
    setTabOrder(Command1, Command2);
    Text1->setFocus();

    campi::SoloCaratteri(Text1, QStringLiteral("0123456789"));
    focus::ImpostaPulsanti(this, Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &STMC1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STMC1::Command2_Click);
    adjustSize();
}

void STMC1::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!std::exchange(m_caricata, true)) PosizionaFinestra(this, Posizione::Alta);
}

void STMC1::Command1_Click()
{
    const QString dal = Text1->text();
    giornale::StampaDocumento(QStringLiteral("Controllo prima nota"), Check1->isChecked(),
        [&](VsPrinter& vs) { Stampa(vs, dal); });
    ChiudiFinestra(this);
}

void STMC1::Command2_Click()
{
    ChiudiFinestra(this);
}
