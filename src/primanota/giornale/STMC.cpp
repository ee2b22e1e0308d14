#include "primanota/giornale/STMC.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "piattaforma/campi.h"
#include "piattaforma/finestre.h"
#include "piattaforma/focus.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vsprinter.h"
#include "primanota/giornale/stampagiornale.h"
#include "shell/campodata.h"

#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kTotale = QStringLiteral("###,###,###,###");

QStringList testa(const QString& oggi, int pagina)
{
    const QString regola = giornale::RegolaStampa();
    return { regola,
        QStringLiteral("Data: ") + oggi + Space(27) + QStringLiteral("PRIMA NOTA") + Space(33)
            + QStringLiteral("Pag. ") + Str(pagina),
        rDataz.ragsoc, regola, QStringLiteral("Data reg.    N. e data doc.   Prot."),
        giornale::ColonneStampaB() };
}

} // namespace

void STMC::Stampa(VsPrinter& vs, const QString& inizio, const QString& fine)
{
    ApriMc();
    giornale::ContiStampa conti(kPosizioneConto);
    const QString oggi = Format(orologio::Oggi(), QStringLiteral("dd/mm/yyyy"));
    giornale::PagineGiornale pagine(vs, [&](int pagina) { return testa(oggi, pagina); });
    double dare = 0, avere = 0, dareProgressivo = 0, avereProgressivo = 0;
    giornale::LeggiAnno(hMc, fine, [&](const RecMc& riga) {
        dareProgressivo += riga.dare;
        avereProgressivo += riga.avere;
        if (riga.datareg < inizio) return;
        pagine.Riga(giornale::RigaStampaA(QString(), riga), riga, conti.Descrizione(riga.conto));
        dare += riga.dare;
        avere += riga.avere;
    });
    ChiudiMc();
    const QString periodoDare = Format(dare, kTotale);
    const QString regola = giornale::RegolaStampa();
    pagine.Testo(regola);
    pagine.Testo(QStringLiteral("Totali periodo     ") + Space(int(periodoDare.size()))
        + QStringLiteral("Totali progressivi "));
    pagine.Testo(QStringLiteral("Dare : ") + periodoDare + QStringLiteral("            Dare : ")
        + Format(dareProgressivo, kTotale));
    pagine.Testo(QStringLiteral("Avere: ") + Format(avere, kTotale)
        + QStringLiteral("            Avere: ") + Format(avereProgressivo, kTotale));
    pagine.Testo(regola);
}

STMC::STMC()
    : Label1(new QLabel(QStringLiteral("Dalla data:"), this))
    , text1(new CampoData(this))
    , Label2(new QLabel(QStringLiteral("Alla data:"), this))
    , text2(new CampoData(this))
    , Check2(new QCheckBox(QStringLiteral("Anteprima di stampa"), this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("STMC"));
    setWindowTitle(QStringLiteral("Stampa Prima Nota"));
    setAttribute(Qt::WA_DeleteOnClose);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));

    QFont fisso(QStringLiteral("Courier New"));
    fisso.setPointSizeF(8.25);
    for (CampoData* data : { text1, text2 }) {
        data->setFont(fisso);
        data->setFixedWidth(
            QFontMetrics(fisso).horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
        // Empty until they first get the focus.
        data->impostaMaschera(QString());
    }

    auto* campi = new QGridLayout;
    campi->addWidget(Label1, 0, 0);
    campi->addWidget(text1, 0, 1);
    campi->addWidget(Label2, 1, 0);
    campi->addWidget(text2, 1, 1);
    auto* alto = new QHBoxLayout;
    alto->addLayout(campi);
    alto->addSpacing(24);
    alto->addWidget(Check2, 0, Qt::AlignTop);
    alto->addStretch(1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(alto);
    layout->addLayout(Separatore(Line1, Line2));
    layout->addLayout(pulsanti);

    setTabOrder(text1, text2);
    setTabOrder(text2, Check2);
    setTabOrder(Check2, Command1);
    setTabOrder(Command1, Command2);
    text1->setFocus();

    campi::SoloCaratteri(text2, QStringLiteral("0123456789"));
    giornale::EscChiudeVMC(text1);
    focus::SuEntrata(text1, [this] { TEXT1_GotFocus(); });
    focus::SuUscita(text1, [this] { TEXT1_LostFocus(); });
    focus::SuEntrata(text2, [this] { text2_GotFocus(); });
    focus::SuUscita(text2, [this] { text2_LostFocus(); });
    focus::ImpostaPulsanti(this, Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &STMC::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STMC::Command2_Click);
    adjustSize();
}

void STMC::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (std::exchange(m_caricata, true)) return;
    PosizionaFinestra(this, Posizione::Alta);
    // The window opens with the focus in "Dalla data:", which shows its mask at once.
    text1->setFocus();
    TEXT1_GotFocus();
}

void STMC::TEXT1_GotFocus()
{
    PreparaCampoData(text1);
}

void STMC::TEXT1_LostFocus()
{
    giornale::LasciaDataInizio(text1);
}

void STMC::text2_GotFocus()
{
    PreparaCampoData(text2);
}

void STMC::text2_LostFocus()
{
    giornale::LasciaDataFine(text2, text1);
}

void STMC::Command1_Click()
{
    QString inizio, fine;
    if (!giornale::PeriodoStampa(text1, text2, inizio, fine)) return;
    giornale::StampaDocumento(QStringLiteral("Prima nota"), Check2->isChecked(),
        [&](VsPrinter& vs) { Stampa(vs, inizio, fine); });
    ChiudiFinestra(this);
}

void STMC::Command2_Click()
{
    ChiudiFinestra(this);
}
