/*
 * Prints the accounting journal of a period with numbered lines and progressive totals, as a trial
 * or as a final print. The counter record in pr holds the date and number reached by the last
 * final print; it proposes the next number, limits what a new final print may cover and is moved
 * forward after one. Stampa reads the journal and reports through completa whether it got to the
 * end, which decides whether totals are printed and the counter is touched. A final print also
 * takes a fingerprint of what it read, for the journal to be checked again before the counter is
 * stored.
 */
#include "primanota/giornale/STGC.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/stampati.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/giornale/stampagiornale.h"
#include "shell/ANTEP.h"
#include "shell/globali_shell.h"
#include "shell/stampa.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kContatore = QStringLiteral("giornale");
const QString kTotale = QStringLiteral("###,###,###,###");
// The running number is printed in seven digits.
constexpr double kNumeroMassimo = 9999999;

QStringList testa(bool intestazione)
{
    const QString regola = giornale::RegolaStampa();
    QStringList righe { regola, Space(37) + QStringLiteral("GIORNALE CONTABILITA'") };
    // Four lines are added either way, so the head is equally tall with or without the company's
    // data.
    if (intestazione)
        righe << rDataz.ragsoc << rDataz.indirizzo << rDataz.citta
              << QStringLiteral("P.IVA ") + rDataz.partitaiva;
    else
        righe << QString() << QString() << QString() << QString();
    righe << regola << QStringLiteral("Numero  Data reg.    N. e data doc.   Prot.")
          << giornale::ColonneStampaB();
    return righe;
}

// The stored mark of the last final print; false when it cannot be read (reported).
bool leggiSegno(SegnoStampa& segno)
{
    RecPr letto;
    QString valore, chiave;
    gEsitoArchivio = VmxGet(hPr, 0, 1, kContatore, valore, chiave, letto);
    SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, STGC::kPosizioneContatore);
    if (gEsitoArchivio != 0) return false;
    // Assigned only after a good read: on failure the caller's mark is left as it was.
    segno = SegnoStampa { letto.testo, letto.numero };
    return true;
}

QString dataSegno(const QString& testo)
{
    // An empty mark is replaced by six zeros, so the conversion is given a date of full length.
    return DataConBarre(DataDaArchivio(testo.isEmpty() ? QStringLiteral("000000") : testo));
}

void errore(const QString& testo)
{
    Beep();
    MsgBox(testo, vbExclamation, QStringLiteral("Errore"));
}

} // namespace

// `numero` is the last number already used, not the first to print: it is raised before each line
// and returned as the last one printed. Given 120 and three lines in the period, it prints 0000121
// to 0000123 and returns 123. With no lines it comes back unchanged.
qint32 STGC::Stampa(VsPrinter& vs, const QString& inizio, const QString& fine, qint32 numero,
    bool intestazione, bool& completa, ImprontaStampa* impronta)
{
    ApriMc();
    giornale::ContiStampa conti(kPosizioneConto);
    const bool aperto = gEsitoArchivio == 0;
    const QStringList righeTesta = testa(intestazione);
    giornale::PagineGiornale pagine(vs, [&](int) { return righeTesta; });
    double dare = 0, avere = 0;
    const int esito = giornale::LeggiAnno(
        hMc, fine,
        [&](const RecMc& riga) {
            // Added before the test on the start date, so the totals are progressive. For a period
            // starting on 1 March, the earlier lines that LeggiAnno passes count in Dare and Avere
            // but are neither numbered nor printed.
            dare += riga.dare;
            avere += riga.avere;
            if (riga.datareg < inizio) return true;
            const std::optional<QString> conto = conti.Descrizione(riga.conto);
            // False stops the scan at an account that could not be read. conti.Fallita() below
            // then makes the print incomplete.
            if (!conto) return false;
            ++numero;
            // Seven digits with leading zeros, as the picture "0000000" gives them.
            const QString capo = QStringLiteral("%1 ").arg(numero, 7, 10, QLatin1Char('0'));
            pagine.Riga(giornale::RigaStampaA(capo, riga), riga, *conto);
            return true;
        },
        impronta);
    // A journal that did not open was reported by the open, an account that could not be read by
    // its look-up.
    completa = aperto && giornale::LetturaCompleta(esito, kPosizioneLettura) && !conti.Fallita();
    ChiudiMc();
    // The totals of part of the journal are not printed as the year's.
    if (!completa) return numero;
    const QString regola = giornale::RegolaStampa();
    pagine.Testo(regola);
    pagine.Testo(QStringLiteral("Totali progressivi "));
    pagine.Testo(QStringLiteral("Dare : ") + Format(dare, kTotale));
    pagine.Testo(QStringLiteral("Avere: ") + Format(avere, kTotale));
    pagine.Testo(regola);
    return numero;
}

STGC::STGC()
    : FinestraPeriodo(QStringLiteral("STGC"), QStringLiteral("Stampa giornale di contabilità"))
    , Label3(new QLabel(QStringLiteral("Data ultima stampa:"), this))
    , Label4(new QLabel(this))
    , Label1(new QLabel(QStringLiteral("Dalla data:"), this))
    , text1(new CampoData(this))
    , Label2(new QLabel(QStringLiteral("Alla data:"), this))
    , text2(new CampoData(this))
    , Label5(new QLabel(QStringLiteral("Numero progr.:"), this))
    , text3(new CampoNumero(this))
    , Check1(new QCheckBox(QStringLiteral("Stampa definitiva"), this))
    , Check3(new QCheckBox(QStringLiteral("Intestazione azienda"), this))
    , Check2(new QCheckBox(QStringLiteral("Anteprima di stampa"), this))
{
    costruisciPulsanti();
    // The width of the date boxes is reused for the last print date and the number, so the column
    // lines up.
    const int larghezzaData = periodo(text1, text2);
    text3->impostaIntervallo(0, kNumeroMassimo);
    text3->setFixedWidth(larghezzaData);
    text3->setAlignment(Qt::AlignRight);
    Label4->setFrameShape(QFrame::Panel);
    Label4->setFrameShadow(QFrame::Sunken);
    Label4->setFixedWidth(larghezzaData);
    Check3->setChecked(true);

    auto* campi = new QGridLayout;
    campi->addWidget(Label3, 0, 0);
    campi->addWidget(Label4, 0, 1);
    campi->addWidget(Label1, 1, 0);
    campi->addWidget(text1, 1, 1);
    campi->addWidget(Label2, 2, 0);
    campi->addWidget(text2, 2, 1);
    campi->addWidget(Label5, 3, 0);
    campi->addWidget(text3, 3, 1);
    auto* caselle = new QVBoxLayout;
    caselle->addWidget(Check1);
    caselle->addWidget(Check3);
    caselle->addWidget(Check2);
    caselle->addStretch(1);
    auto* alto = new QHBoxLayout;
    alto->addLayout(campi);
    alto->addSpacing(24);
    alto->addLayout(caselle);

    setTabOrder(text1, text2);
    setTabOrder(text2, text3);
    setTabOrder(text3, Check1);
    setTabOrder(Check1, Check3);
    setTabOrder(Check3, Check2);
    text1->setFocus();

    campi::VirgolaDalTastierino(this);
    impagina(alto, Check2);
}

void STGC::Form_Load()
{
    FinestraPeriodo::Form_Load();
    SegnoStampa segno;
    // A counter that cannot be read shows nothing of what it may hold.
    if (!leggiSegno(segno)) return;
    Label4->setText(dataSegno(segno.testo));
    // Proposes the number after the last one stored: 120 gives 121. The sum is made in double, so
    // it cannot overflow the 32-bit counter.
    text3->setValue(double(segno.numero) + 1);
}

// Tells whether a final print up to `fine`, numbered from `primo`, follows on from the last one.
// An unreadable counter refuses too, since there is nothing to compare with.
bool STGC::ammessaDefinitiva(const QString& fine, qint32 primo)
{
    SegnoStampa segno;
    if (!leggiSegno(segno)) return false;
    // The same date is accepted, an earlier one is not: after a final print to 31 January, an end
    // of 31 January passes and 30 January is refused.
    if (fine < segno.testo) {
        errore(QStringLiteral("Il giornale è già stato stampato in definitiva al ")
            + dataSegno(segno.testo));
        focus::Rifiuta(text2);
        return false;
    }
    // The first number must be strictly greater, so that none is used twice: after 120, 120 is
    // refused and 121 passes.
    if (primo <= segno.numero) {
        errore(QStringLiteral("Il numero progressivo deve essere maggiore di ")
            + QString::number(segno.numero));
        focus::Rifiuta(text3);
        return false;
    }
    return true;
}

void STGC::Command1_Click()
{
    QString inizio, fine;
    if (!giornale::PeriodoStampa(text1, text2, inizio, fine)) return;
    const qint32 primo = CLng(text3->Value());
    const bool definitiva = Check1->isChecked();
    // Only a final print is held to the counter; a trial may cover any valid period and start from
    // any number the box takes.
    if (definitiva && !ammessaDefinitiva(fine, primo)) return;

    const bool intestazione = Check3->isChecked();
    qint32 ultimo = 0;
    bool completa = false;
    VerificaStampa verifica;
    const bool stampato
        = ANTEP::Stampa(QStringLiteral("Giornale"), Check2->isChecked(), [&](VsPrinter& vs) {
              // Stampa wants the last number used, hence primo - 1. The fingerprint is requested
              // for a final print only; a trial passes null.
              ultimo = Stampa(vs, inizio, fine, primo - 1, intestazione, completa,
                  definitiva ? &verifica.stampata : nullptr);
              return completa;
          });
    // A journal that could not be read printed nothing: the window keeps its period.
    if (!completa) return;
    // Both are needed: a trial, or a final print that ANTEP::Stampa does not report as printed,
    // closes the window and leaves the counter alone.
    if (definitiva && stampato) {
        // Takes the fingerprint again up to the same end date, to be set against the one taken
        // while printing. `fine` is captured by reference and outlives the call that uses it.
        verifica.rileggi = [&fine](ImprontaStampa& ora) {
            return giornale::ImprontaAnno(fine, ora, kPosizioneLettura);
        };
        // The condition looks at the mark it is handed, not at the one read before printing, and
        // lets neither date nor number go back. A print ending at 150 does not replace a mark that
        // has meanwhile reached 160. A period without lines leaves ultimo at primo - 1, which
        // still passes when it equals the stored number.
        MemorizzaStampaDefinitiva(
            kContatore, SegnoStampa { fine, ultimo },
            [&](const SegnoStampa& m) { return fine >= m.testo && ultimo >= m.numero; },
            { kPosizioneContatore, kPosizioneMemorizza }, verifica);
    }
    ChiudiFinestra(this);
}
