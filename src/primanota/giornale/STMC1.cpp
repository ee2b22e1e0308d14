#include "primanota/giornale/STMC1.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/giornale/stampagiornale.h"
#include "shell/ANTEP.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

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

bool STMC1::Stampa(VsPrinter& vs, const QString& dal)
{
    ApriMc();
    const bool aperto = gEsitoArchivio == 0;
    giornale::ContiStampa conti(kPosizioneConto);
    const QString oggi = Format(orologio::Oggi(), QStringLiteral("dd/mm/yyyy"));
    giornale::PagineGiornale pagine(vs, [&](int pagina) { return testa(oggi, pagina); });
    const QString inizio = Format(std::max(Fix(Val(dal)) - 1, 0.0), QStringLiteral("00000000"));
    // By number, from the first line after `inizio`, whether or not that line exists: from the date
    // to the description.
    vmx::Lettura lettura(hMc, 0, { 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    lettura.da(inizio);
    RecMc riga;
    QString chiave, capo;
    while ((gEsitoArchivio = lettura.prossimo(chiave, riga)) == 0) {
        if (chiave == inizio || QStringView(riga.datareg).left(4) < gAnnoLavoro) continue;
        // The line number: the last six digits of the key.
        const std::optional<QString> conto = conti.Descrizione(riga.conto);
        if (!conto) break;
        capo.truncate(0);
        capo += QStringView(chiave).right(6);
        capo += QLatin1Char(' ');
        pagine.Riga(giornale::RigaStampaA(capo, riga), riga, *conto);
    }
    // A journal that did not open was reported by the open, an account that could not be read by
    // its look-up.
    const bool completa = aperto && !conti.Fallita()
        && giornale::LetturaCompleta(gEsitoArchivio, kPosizioneLettura);
    ChiudiMc();
    pagine.Testo(giornale::RegolaStampa());
    return completa;
}

STMC1::STMC1()
    : FinestraStampa(QStringLiteral("STMC1"), QStringLiteral("Stampa controllo Prima Nota"))
    , Label1(new QLabel(QStringLiteral("Dal numero:"), this))
    , Text1(new CampoTesto(this))
    , Check1(new QCheckBox(QStringLiteral("Anteprima di stampa"), this))
{
    costruisciPulsanti();
    Text1->setMaxLength(7);
    Text1->setAlignment(Qt::AlignRight);

    auto* alto = new QHBoxLayout;
    alto->addWidget(Label1);
    alto->addWidget(Text1);
    alto->addSpacing(24);
    alto->addWidget(Check1);
    alto->addStretch(1);

    setTabOrder(Text1, Check1);
    Text1->setFocus();

    campi::SoloCaratteri(Text1, QStringLiteral("0123456789"));
    impagina(alto, Check1);
}

void STMC1::Command1_Click()
{
    const QString dal = Text1->text();
    // A journal that could not be read keeps the window with its date, for another try.
    if (ANTEP::StampaLetta(QStringLiteral("Controllo prima nota"), Check1->isChecked(),
            [&](VsPrinter& vs) { return Stampa(vs, dal); }))
        ChiudiFinestra(this);
}
