/*
 * Prints the journal lines of a period and closes them with a block of totals. Command1_Click
 * takes the two dates from the window and passes ANTEP a callback that runs Stampa on the surface
 * it is given. Stampa makes one pass over the journal: the lines handed to its callback feed the
 * progressive totals, and those from the start date on are also printed and added to the totals of
 * the period. The totals come last because they are known, and trusted to be whole, only once the
 * reading has ended without a failure.
 */
#include "primanota/giornale/STMC.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "primanota/giornale/stampagiornale.h"
#include "shell/ANTEP.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

const QString kTotale = QStringLiteral("###,###,###,###");

// Between the pages of one print only the page number changes: the date comes from the caller, so
// a print that runs past midnight carries one date throughout.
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

bool STMC::Stampa(VsPrinter& vs, const QString& inizio, const QString& fine)
{
    ApriMc();
    // The outcome is shared by the archive calls, so that of the open is kept here before a later
    // call can overwrite it.
    const bool aperto = gEsitoArchivio == 0;
    giornale::ContiStampa conti(kPosizioneConto);
    const QString oggi = Format(orologio::Oggi(), QStringLiteral("dd/mm/yyyy"));
    giornale::PagineGiornale pagine(vs, [&](int pagina) { return testa(oggi, pagina); });
    double dare = 0, avere = 0, dareProgressivo = 0, avereProgressivo = 0;
    const int esito = giornale::LeggiAnno(hMc, fine, [&](const RecMc& riga) {
        dareProgressivo += riga.dare;
        avereProgressivo += riga.avere;
        // Dates in the form "yyyymmdd" compare as text in calendar order. With a start of
        // "20240201", a line of "20240131" with a debit of 100 has already raised dareProgressivo
        // by 100, but is neither printed nor added to dare.
        if (riga.datareg < inizio) return true;
        const std::optional<QString> conto = conti.Descrizione(riga.conto);
        if (!conto) return false;
        pagine.Riga(giornale::RigaStampaA(QString(), riga), riga, *conto);
        dare += riga.dare;
        avere += riga.avere;
        return true;
    });
    // A journal that did not open was reported by the open, an account that could not be read by
    // its look-up.
    const bool completa
        = aperto && giornale::LetturaCompleta(esito, kPosizioneLettura) && !conti.Fallita();
    ChiudiMc();
    if (!completa) return false;
    const QString periodoDare = Format(dare, kTotale);
    const QString regola = giornale::RegolaStampa();
    pagine.Testo(regola);
    // The width of the period debit sets where the second column starts: with an amount of 9
    // characters, 19 + 9 = 28 characters come before "Totali progressivi", and 7 + 9 + 12 = 28
    // before the second "Dare :" below it. Changing the blanks in one line means changing the
    // other.
    pagine.Testo(QStringLiteral("Totali periodo     ") + Space(int(periodoDare.size()))
        + QStringLiteral("Totali progressivi "));
    pagine.Testo(QStringLiteral("Dare : ") + periodoDare + QStringLiteral("            Dare : ")
        + Format(dareProgressivo, kTotale));
    pagine.Testo(QStringLiteral("Avere: ") + Format(avere, kTotale)
        + QStringLiteral("            Avere: ") + Format(avereProgressivo, kTotale));
    pagine.Testo(regola);
    return true;
}

STMC::STMC()
    : FinestraPeriodo(QStringLiteral("STMC"), QStringLiteral("Stampa Prima Nota"))
    , Label1(new QLabel(QStringLiteral("Dalla data:"), this))
    , text1(new CampoData(this))
    , Label2(new QLabel(QStringLiteral("Alla data:"), this))
    , text2(new CampoData(this))
    , Check2(new QCheckBox(QStringLiteral("Anteprima di stampa"), this))
{
    costruisciPulsanti();
    periodo(text1, text2);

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

    setTabOrder(text1, text2);
    setTabOrder(text2, Check2);
    text1->setFocus();

    impagina(alto, Check2);
}

void STMC::Command1_Click()
{
    QString inizio, fine;
    // When the period is refused nothing is printed and the window stays open with its fields.
    if (!giornale::PeriodoStampa(text1, text2, inizio, fine)) return;
    // A journal that could not be read keeps the window with its period, for another try.
    if (ANTEP::StampaLetta(QStringLiteral("Prima nota"), Check2->isChecked(),
            [&](VsPrinter& vs) { return Stampa(vs, inizio, fine); }))
        ChiudiFinestra(this);
}
