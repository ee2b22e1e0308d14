/*
 * Asks for a schedule and a period, then prints the instalments due in that period with page heads
 * and a closing total. OK checks both dates, turns them into "yyyymmdd" and hands Stampa to
 * ANTEP::StampaLetta as a callback. Stampa reads the schedule in due-date order through
 * LeggiScadenza, gets each party's name from NomeParte and writes its rows through Pagine, which
 * counts lines and breaks pages. The total is written only after a complete reading, and a failed
 * print leaves the window open.
 */
#include "scadenzari/STSCAD.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "scadenzari/elenco.h"
#include "shell/ANTEP.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"
#include "shell/stampa.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

// Must match the number of lines testa writes, since the count of a new page restarts from it.
constexpr int kRigheTesta = 5;
// The scan and the name look-up report under different positions, so a message tells which of the
// two reads stopped the print.
constexpr int kPosizioneStampa = 2241;
constexpr int kPosizioneParte = 2244;
// Eleven digits and three separators make 14 characters, the width riga pads the amount to.
const QString kImporto = QStringLiteral("##,###,###,###");

QString data(const QString& archivio)
{
    return DataConBarre(DataDaArchivio(archivio));
}

// The pages of one print: the head, the line count and the page breaks.
class Pagine {
public:
    // Building the object already prints the first page head. The date is read once here, so each
    // page of a print carries the same one.
    Pagine(VsPrinter& vs, Scadenzario s)
        : m_vs(vs)
        , m_regola(String(85, Chr(175)))
        , m_oggi(Format(orologio::Oggi(), QStringLiteral("dd/mm/yyyy")))
        , m_titolo(s == Scadenzario::Sd  ? QStringLiteral("SCADENZARIO CLIENTI RIMESSE DIRETTE")
                  : s == Scadenzario::St ? QStringLiteral("SCADENZARIO CLIENTI RICEVUTE BANCARIE")
                                         : QStringLiteral("SCADENZARIO FORNITORI"))
        , m_colonne(s == Scadenzario::Sf
                  ? QStringLiteral(" N. e data fatt.   Fornitore                            "
                                   "Importo  Scadenza ")
                  : QStringLiteral(" N. e data fatt.   Cliente                              "
                                   "Importo  Scadenza "))
    {
        testa();
    }

    void riga(const QString& testo)
    {
        m_vs.RigaTesto(testo);
        ++m_righe;
    }
    void provaPagina()
    {
        if (m_righe <= gRighePagina) return;
        m_vs.RigaTesto(m_regola);
        m_vs.Azione(VsPrinter::NuovaPagina);
        ++m_pagina;
        testa();
    }
    void chiudi(double totale)
    {
        m_vs.RigaTesto(m_regola);
        m_vs.RigaTesto(QStringLiteral("Totale importo: ") + Format(totale, kImporto));
    }

private:
    void testa()
    {
        m_vs.RigaTesto(m_regola);
        m_vs.RigaTesto(QStringLiteral("Data: ") + m_oggi + Space(10) + m_titolo + Space(15)
            + QStringLiteral("Pag. ") + Str(m_pagina));
        m_vs.RigaTesto(rDataz.ragsoc);
        m_vs.RigaTesto(m_regola);
        m_vs.RigaTesto(m_colonne);
        m_righe = kRigheTesta;
    }

    VsPrinter& m_vs;
    const QString m_regola;
    const QString m_oggi;
    const QString m_titolo;
    const QString m_colonne;
    int m_pagina = 1;
    int m_righe = 0;
};

// The widths add up to the columns of the heading: 6 for the number, a blank, 10 for the date and
// 2 blanks put the name at 19; its 30 characters put the amount at 49, and the due date starts at
// 65. The justifying calls pad but do not cut.
QString riga(Scadenzario s, const VoceScadenza& v, const QString& nome)
{
    QString r = Format(v.nfatt, QStringLiteral("######")).leftJustified(6) + QLatin1Char(' ')
        + data(v.dfatt) + Space(2) + nome.leftJustified(30)
        + Format(v.importo, kImporto).rightJustified(14) + Space(2) + data(v.dscad);
    if (s == Scadenzario::Sf) r += QLatin1Char(' ') + v.tipo;
    return r;
}

} // namespace

bool STSCAD::Stampa(VsPrinter& vs, Scadenzario s, const QString& dal, const QString& al)
{
    Pagine pagine(vs, s);
    double totale = 0;
    LettureRapporto letture;
    // The row and the total advance together, so the total covers exactly the printed rows. False
    // means that the name could not be read, and nothing is added.
    const auto stampa = [&](const VoceScadenza& v) {
        const std::optional<QString> nome = NomeParte(letture, v.parte, kPosizioneParte);
        if (!nome) return false;
        pagine.riga(riga(s, v, *nome));
        totale += v.importo;
        return true;
    };
    ApriScadenzario(s);
    // Reported by the open.
    if (gEsitoArchivio != 0) {
        ChiudiScadenzario(s);
        return false;
    }
    VoceScadenza v;
    QString chiave;
    int esito = LeggiScadenza(s, 1, dal, v, chiave);
    // Stays true when there is nothing to print from this read, because it missed or met a settled
    // instalment; only a failed name look-up makes it false.
    bool nomi = !(esito == 0 && v.aperta) || stampa(v);
    // Nothing due on the start date goes on from the first instalment after it; the first
    // instalment due after the end date ends the print.
    if (nomi && (esito == 0 || esito == vmx::NON_TROVATO)) {
        // Dates in "yyyymmdd" compare as text in calendar order. Further instalments due on the
        // start date are met here too, as the first read gives only one of them.
        while ((esito = LeggiScadenza(s, 2, QString(), v, chiave)) == 0 && v.dscad <= al) {
            if (v.aperta && !(nomi = stampa(v))) break;
            pagine.provaPagina();
        }
    }
    // Closed before the outcome is judged, which rests on the local esito: 0 when the end date
    // stopped the loop, otherwise the code of the last read.
    ChiudiScadenzario(s);
    // A name that could not be read was reported by its look-up.
    if (!nomi || !ScansioneCompleta(esito, NumeroScadenzario(s), kPosizioneStampa)) return false;
    pagine.chiudi(totale);
    return true;
}

STSCAD::STSCAD()
    : Label2(new QLabel(QStringLiteral("Alla scadenza:"), this))
    , text2(new CampoData(this))
    , Check1(new QCheckBox(QStringLiteral("Anteprima di stampa"), this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("STSCAD"));
    setWindowTitle(QStringLiteral("Stampa scadenzario"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsInPixel(5895), TwipsInPixel(3000));
    CollocaTwips(Label1, 240, 1560, 1575, 255);
    CollocaTwips(TEXT1, 1800, 1560, 1335, 285);
    CollocaTwips(Label2, 240, 1920, 1575, 255);
    CollocaTwips(text2, 1800, 1920, 1335, 285);
    CollocaTwips(Check1, 3240, 600, 2535, 255);
    CollocaTwips(Line1, 120, 2400, 5640, 15);
    // Starts 15 twips below Line1, which is Line1's height, so the two strips touch and look like
    // one separator.
    CollocaTwips(Line2, 120, 2415, 5640, 15);
    CollocaTwips(Command1, 3240, 2520, 1095, 375);
    CollocaTwips(Command2, 4560, 2520, 1095, 375);
    SeparatoreInciso(Line1, Line2);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setPointSizeF(8.25);
    TEXT1->setFont(fisso);
    text2->setFont(fisso);
    // Empty until they first get the focus.
    TEXT1->impostaMaschera(QString());
    text2->impostaMaschera(QString());

    setTabOrder(TEXT1, text2);
    setTabOrder(text2, Check1);
    setTabOrder(Check1, Command1);
    setTabOrder(Command1, Command2);

    focus::SuEntrata(TEXT1, [this] { TEXT1_GotFocus(); });
    focus::SuUscita(
        TEXT1, [this] { TEXT1_LostFocus(); }, [this] { return dataValida({ gMascheraData }); });
    focus::SuEntrata(text2, [this] { text2_GotFocus(); });
    focus::SuUscita(text2, [this] { text2_LostFocus(); });
    focus::ImpostaPulsanti(this, Command1, Command2);
    campi::VirgolaDalTastierino(this);
    connect(Command1, &QPushButton::clicked, this, &STSCAD::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STSCAD::Command2_Click);
}

void STSCAD::TEXT1_GotFocus()
{
    PreparaCampoData(TEXT1);
}

void STSCAD::text2_GotFocus()
{
    PreparaCampoData(text2);
}

void STSCAD::TEXT1_LostFocus()
{
    lasciaData({ gMascheraData });
}

void STSCAD::text2_LostFocus()
{
    // An end date left untouched takes the start date, which makes the period a single day.
    if (text2->Text() == gMascheraData) text2->setText(TEXT1->Text());
}

void STSCAD::Command1_Click()
{
    // Enter presses OK with the focus still in a date box, whose own check has not run.
    // A date refused for itself is judged again as the box is left, untouched masks passing as
    // leaving fills them in.
    QString dal = TEXT1->Text();
    if (!ControllaData(dal)) {
        focus::Rifiuta(TEXT1, [this] { return dataValida({ gMascheraData }); });
        return;
    }
    QString al = text2->Text();
    if (!ControllaData(al)) {
        focus::Rifiuta(
            text2, [this] { return DataFinaleValida(text2, { gMascheraData }, ControllaData); });
        return;
    }
    // Built from the text in the boxes; dal and al served only for the checks. Both must be in
    // archive form before the comparison below, since day-first text would not sort by date.
    const QString inizio = DataInArchivio(TEXT1->Text());
    const QString fine = DataInArchivio(text2->Text());
    // Equal dates pass, giving a one-day print.
    if (fine < inizio) {
        Beep();
        MsgBox(QStringLiteral("La data finale è minore della data iniziale"), vbExclamation,
            QStringLiteral("Errore"));
        focus::Rifiuta(text2);
        return;
    }
    const Scadenzario s = scelto();
    // Part of a schedule is no schedule: nothing is printed or shown, and the window stays with
    // its period for another try.
    if (!ANTEP::StampaLetta(QStringLiteral("Scadenzario"), Check1->isChecked(),
            [&](VsPrinter& vs) { return Stampa(vs, s, inizio, fine); }))
        return;
    ChiudiFinestra(this);
}

void STSCAD::Command2_Click()
{
    ChiudiFinestra(this);
}
