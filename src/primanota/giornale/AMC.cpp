/*
 * Lists the journal lines of a period and sends the chosen registration to be revised or
 * cancelled. Leaving the end date settles both dates and loads the first page through m_elenco,
 * and the ">>" button loads the following ones. The window keeps its own copy of the journal
 * handle, because the windows it opens use the shared one. The chosen registration's number
 * travels in the global gRegistrazione, and the list closes once the revision or the question is
 * over.
 */
#include "primanota/giornale/AMC.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/lista.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/giornale/annullamento.h"
#include "primanota/giornale/righegiornale.h"
#include "primanota/registrazione.h"
#include "shell/campodata.h"
#include "shell/elencofisso.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kColonne = QStringLiteral(" Data  N. e Data doc.  Descrizione mov.               "
                                        "Sottoconto                          Dare      Avere");
const QString kMascheraVuota = QStringLiteral("__/__/____");
constexpr int kPosizioneConto = 417;
// The reads of the journal: the list's scan and the chosen registration's first line.
constexpr int kPosizioneLettura = 418;

// The revision window of each kind of registration.
struct Revisione {
    const char* tipo;
    const char* finestra;
};
constexpr Revisione kRevisioni[] = {
    { "mg", "MCMG2" },
    { "fa", "MCFA2" },
    { "ca", "mcca2" },
    { "fv", "mcfv2" },
    { "cv", "mccv2" },
    { "if", "MCIF2" },
    { "pf", "MCPF2" },
    { "co", "mcco2" },
};

// Empty for a tipo outside the table; Command2_Click then tries the cancellation question instead.
QString finestraRevisione(const QString& tipo)
{
    for (const Revisione& r : kRevisioni)
        if (tipo == QLatin1String(r.tipo)) return QString::fromLatin1(r.finestra);
    return QString();
}

} // namespace

AMC::AMC()
    : Label1(new QLabel(QStringLiteral("Dalla data:"), this))
    , TEXT1(new CampoData(this))
    , Label2(new QLabel(QStringLiteral("Alla data:"), this))
    , text2(new CampoData(this))
    , Frame1(giornale::CreaOpzioniTipo(this, Option))
    , Label3(new QLabel(kColonne, this))
    , List1(new QListWidget(this))
    , Command1(new QPushButton(QStringLiteral("&Annulla"), this))
    , Command2(new QPushButton(QStringLiteral("&Varia"), this))
    , Command3(new QPushButton(QStringLiteral("&>>"), this))
    , m_elenco(m_hMc, giornale::RigaRevisione)
{
    setWindowTitle(QStringLiteral("Revisione prima nota"));

    // The heading ends at "Avere": the registration number at the end of each line stays out of
    // sight.
    ImpostaElencoFisso(Label3, List1, kColonne.size());
    lista::DaScegliere(List1);

    Command1->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("document-edit")));
    Command3->setIcon(QIcon::fromTheme(QStringLiteral("go-next")));

    auto* pulsanti = new QVBoxLayout;
    pulsanti->addWidget(Command2);
    pulsanti->addWidget(Command3);
    pulsanti->addWidget(Command1);
    pulsanti->addStretch(1);
    giornale::ImpaginaElenco(
        this, Frame1, Option, Label1, TEXT1, Label2, text2, Label3, List1, pulsanti);
    setTabOrder(List1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command1);

    focus::SuEntrata(TEXT1, [this] { TEXT1_GotFocus(); });
    focus::SuUscita(TEXT1, [this] { TEXT1_LostFocus(); });
    focus::SuEntrata(text2, [this] { text2_GotFocus(); });
    focus::SuUscita(
        text2, [this] { text2_LostFocus(); }, [this] { return inizioValido() && fineValida(); });
    focus::ImpostaPulsanti(this, nullptr, Command1);
    connect(Command1, &QPushButton::clicked, this, &AMC::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &AMC::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &AMC::Command3_Click);
    // Its lines have a fixed width: a window the user cannot resize carries no resize handle
    // along its bottom edge.
    setFixedSize(sizeHint());
    Form_Load();
}

AMC::~AMC()
{
    chiudiGiornale();
}

void AMC::Form_Load()
{
    ApriMc();
    m_giornaleAperto = gEsitoArchivio == 0;
    // Copied right after the open, before another window can open the journal again and replace
    // hMc.
    m_hMc = hMc;
}

void AMC::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!std::exchange(m_caricata, true)) PosizionaFinestra(this, Posizione::Centrata);
}

void AMC::done(int esito)
{
    chiudiGiornale();
    QDialog::done(esito);
}

void AMC::chiudiGiornale()
{
    // The flag drops at the first call, so the buttons, done and the destructor can each ask for
    // the close and it happens once. A journal that did not open is not closed.
    if (!std::exchange(m_giornaleAperto, false)) return;
    // ChiudiMc takes no handle, so the shared one is first pointed back at the journal this window
    // opened.
    hMc = m_hMc;
    ChiudiMc();
}

void AMC::TEXT1_GotFocus()
{
    PreparaCampoData(TEXT1);
}

void AMC::TEXT1_LostFocus()
{
    if (TEXT1->Text() == kMascheraVuota) TEXT1->setText(gOggi);
}

void AMC::text2_GotFocus()
{
    // The lines belong to the period being changed, so they go as soon as the end date is entered.
    // With the list empty, ">>" only beeps until a new period has been read.
    List1->clear();
    PreparaCampoData(text2);
}

QString AMC::inizio() const
{
    // Only an untouched or empty box is replaced; other text comes back as typed, for inizioValido
    // to judge.
    const QString dal = TEXT1->Text();
    return dal.isEmpty() || dal == gMascheraData || dal == kMascheraVuota ? gOggi : dal;
}

QString AMC::fine() const
{
    const QString dal = inizio();
    const QString alla = text2->Text();
    // Compared in archive form because dd/mm/yyyy text sorts by day first: "05/04/2024" would come
    // before "10/03/2024". With a start of 10/03/2024, an end of 05/03/2024 gives back 10/03/2024,
    // and so does an untouched end.
    if (alla == gMascheraData || alla == kMascheraVuota
        || DataInArchivio(alla) < DataInArchivio(dal))
        return dal;
    return alla;
}

bool AMC::inizioValido() const
{
    // A named local is passed, so whatever ControllaData does to its argument stays out of the
    // box.
    QString data = inizio();
    return ControllaData(data);
}

bool AMC::fineValida() const
{
    QString data = fine();
    return ControllaData(data);
}

void AMC::text2_LostFocus()
{
    // The start is settled first, since fine() falls back on it. With both boxes untouched, the
    // start becomes today and the end follows it, giving a period of one day.
    if (const QString dal = inizio(); dal != TEXT1->Text()) TEXT1->setText(dal);
    if (!inizioValido()) {
        TEXT1->setFocus();
        return;
    }
    if (const QString alla = fine(); alla != text2->Text()) text2->setText(alla);
    if (!fineValida()) {
        text2->setFocus();
        return;
    }

    Clessidra clessidra;
    // A list whose read failed is read again at the next leave, of the date as typed.
    if (!mostra(m_elenco.Prima(DataInArchivio(TEXT1->Text()), DataInArchivio(text2->Text()),
            giornale::FiltroTipo(Option), 0)))
        text2->setFocus();
}

// False makes text2_LostFocus put the focus back on the end date, so that leaving it again repeats
// the read. Command3_Click ignores the result, and its list then stays empty.
bool AMC::mostra(const QStringList& righe)
{
    // A journal that did not open was told as the window opened: there is nothing to read again.
    if (!m_giornaleAperto) return true;
    // Part of a registration, or of the period, is never offered for revision.
    if (!ScansioneCompleta(m_elenco.esito(), catalogo::mc.numero, kPosizioneLettura)) return false;
    List1->addItems(righe);
    return true;
}

void AMC::Command1_Click()
{
    chiudiGiornale();
    ChiudiFinestra(this);
}

void AMC::Command2_Click()
{
    const QListWidgetItem* scelta = List1->currentItem();
    // A line can be current without being selected, so both are required. No choice gives an empty
    // text, which the length test below refuses together with lines too short to hold a
    // registration.
    const QString testo = scelta && scelta->isSelected() ? scelta->text() : QString();
    if (testo.size() < 10) {
        Beep();
        MsgBox(QStringLiteral("Non è stato scelto un articolo"), vbExclamation,
            QStringLiteral("Errore"));
        return;
    }
    // The number runs to the end of the line. kInizioNumreg counts columns from 1 and mid() from
    // 0, hence the - 1.
    gRegistrazione = testo.mid(giornale::kInizioNumreg - 1);
    RecMc prima;
    QString valore, chiave;
    // Gone since it was listed: nothing to revise. A read that fails is told.
    if (LetturaChiave(VmxGet(m_hMc, 8, 1, gRegistrazione, valore, chiave, prima),
            catalogo::mc.numero, kPosizioneLettura)
        != EsitoChiave::Trovata) {
        gRegistrazione.clear();
        return;
    }
    // Tested before the tipo, so a registration made while issuing documents reaches neither a
    // revision window nor the cancellation.
    if (prima.origine == 1) {
        Beep();
        MsgBox(QStringLiteral("La registrazione è stata effettuata con l'emissione documenti"),
            vbExclamation, QStringLiteral("Attenzione"));
        return;
    }

    // The table comes first: "mg" opens MCMG2. A tipo without a window is cancelled if it has a
    // question and the user says yes, No being the default button. With neither, nothing is
    // changed and the list just closes.
    if (const QString finestra = finestraRevisione(prima.tipo); !finestra.isEmpty()) {
        menu::MostraFinestraModale(finestra);
    } else if (const QString domanda = giornale::DomandaAnnullamento(prima.tipo);
               !domanda.isEmpty()) {
        if (MsgBox(domanda, vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("ATTENZIONE"))
            == vbYes)
            giornale::AnnullaChiusura(gRegistrazione, prima.tipo);
    }
    // Cleared only now: the revision window is given nothing but its name, so the number has to
    // stay in the global while it works.
    gRegistrazione.clear();
    chiudiGiornale();
    ChiudiFinestra(this);
}

void AMC::Command3_Click()
{
    // A list of fewer than 499 lines is taken as the last page: 498 lines beep, 499 read on.
    if (List1->count() < 499) {
        Beep();
        return;
    }
    Clessidra clessidra;
    // Emptied before the read, so the new page replaces the old one and a failed read leaves no
    // lines that could be chosen.
    List1->clear();
    mostra(m_elenco.Seguente(
        DataInArchivio(text2->Text()), giornale::FiltroTipo(Option), kPosizioneConto));
}
