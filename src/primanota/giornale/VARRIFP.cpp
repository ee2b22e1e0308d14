/*
 * Lists the journal lines of one account by reference and rewrites the reference of the lines
 * chosen. Leaving Text1 runs Riempi, which judges the account, reads its lines and fills List1 and
 * chiaviRighe side by side. The two buttons go through CambiaRiferimenti, which turns the selected
 * rows into journal keys, rewrites those lines in one transaction and fills the list again. A row
 * does not hold its own key, so List1 and chiaviRighe must keep the same order and length whenever
 * rows are shown.
 */
#include "primanota/giornale/VARRIFP.h"

#include "archivio/catalogo.h"
#include "archivio/contatori.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "bilanci/estratto.h"
#include "bilanci/valuta.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/icone.h"
#include "piattaforma/controlli/lista.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/giornale/stampagiornale.h"
#include "shell/barra.h"
#include "shell/elencofisso.h"
#include "shell/ricerca.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

const QString kColonne = QStringLiteral(" N.doc. Data doc.   Descrizione movimento               "
                                        "         Dare         Avere");
// The account levels accepted as a party; giudicaParte refuses an account of another level just as
// it refuses a missing one.
const QStringList kLivelliParti
    = { QStringLiteral("c"), QStringLiteral("f"), QStringLiteral("ag") };
constexpr int kIndicePartita = 10;
constexpr int kPosizioneRiscrittura = 299;
constexpr int kPosizioneLettura = 3145;
constexpr int kPosizioneConto = 3307;
constexpr int kPosizioneRilettura = 3308;

} // namespace

VARRIFP::VARRIFP()
    : Label1(new QLabel(QStringLiteral("Cliente/Fornitore"), this))
    , Text1(new CampoTesto(this))
    , Label2(new QLabel(kColonne, this))
    , List1(new QListWidget(this))
    , Command1(new QPushButton(QStringLiteral("&Raggruppa"), this))
    , Command3(new QPushButton(QStringLiteral("&Elimina"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Variazione riferimento partita"));
    // Closing also deletes the window, so nothing may use it once the close has been carried out.
    setAttribute(Qt::WA_DeleteOnClose);

    ImpostaElencoFisso(Label2, List1, 83);
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    lista::DaScegliere(List1);
    Text1->setMaxLength(45);
    Text1->setMinimumWidth(QFontMetrics(Text1->font()).averageCharWidth() * 48);
    Command1->setIcon(IconaTema(QStringLiteral("merge")));
    Command3->setIcon(IconaTema(QStringLiteral("edit-delete")));
    Command2->setIcon(IconaTema(QStringLiteral("dialog-cancel")));

    auto* alto = new QHBoxLayout;
    alto->addWidget(Label1);
    alto->addWidget(Text1);
    alto->addStretch(1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command3);
    pulsanti->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(alto);
    layout->addWidget(Label2);
    layout->setSpacing(6);
    layout->addWidget(List1, 1);
    layout->addLayout(pulsanti);

    setTabOrder(Text1, List1);
    setTabOrder(List1, Command1);
    setTabOrder(Command1, Command3);
    setTabOrder(Command3, Command2);

    ricerca::Collega(Text1, QStringLiteral("ricerca7"), QStringLiteral("RICERCAF"));
    focus::SuEntrata(Text1, [this] { TEXT1_GotFocus(); });
    focus::SuUscita(
        Text1, [this] { TEXT1_LostFocus(); }, [this] { return TEXT1_Valido(); });
    focus::ImpostaPulsanti(this, nullptr, Command2);
    focus::Azione(Command1);
    focus::Azione(Command3);
    campi::VirgolaDalTastierino(this);
    connect(Command1, &QPushButton::clicked, this, &VARRIFP::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &VARRIFP::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &VARRIFP::Command2_Click);
    adjustSize();
}

void VARRIFP::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A window can be shown more than once; the flag keeps a later show from moving it or taking
    // the focus away from where the user left it.
    if (!std::exchange(m_caricata, true)) {
        PosizionaFinestra(this, Posizione::Alta);
        Text1->setFocus();
    }
}

void VARRIFP::closeEvent(QCloseEvent* e)
{
    CancellaSuggerimentoF5();
    QWidget::closeEvent(e);
}

void VARRIFP::TEXT1_GotFocus()
{
    // Rows and keys are emptied together on entry, so the lines of the former account cannot be
    // chosen while another one is being typed.
    List1->clear();
    chiaviRighe.clear();
}

void VARRIFP::TEXT1_LostFocus()
{
    // A party refused, or lines that could not be read, keep the focus: the next leave lists the
    // party as typed.
    if (!Riempi()) Text1->setFocus();
}

EsitoChiave VARRIFP::giudicaParte(QString& parte) const
{
    QString valore;
    RecPc conto;
    const EsitoChiave letto = LetturaChiave(VmxGet(hPc, 1, 1, Text1->text(), valore, parte, conto),
        catalogo::pc.numero, kPosizioneConto);
    // The record means something only when it was found, so a failed read is passed on before the
    // level is looked at, and without the beep that marks a refusal.
    if (letto == EsitoChiave::Fallita) return letto;
    if (letto == EsitoChiave::Trovata && kLivelliParti.contains(conto.livello)) return letto;
    Beep();
    return EsitoChiave::Assente;
}

bool VARRIFP::TEXT1_Valido() const
{
    QString parte;
    // A failed read of the chart passes this check, since only Assente counts as a refusal. Riempi
    // then judges the account again and answers false for the failure.
    return Text1->text().isEmpty() || giudicaParte(parte) != EsitoChiave::Assente;
}

bool VARRIFP::Riempi()
{
    List1->clear();
    chiaviRighe.clear();
    CancellaSuggerimentoF5();
    // An empty field is a valid answer: the list stays empty and the focus may move on.
    if (Text1->text().isEmpty()) return true;
    QString parte;
    const EsitoChiave letto = giudicaParte(parte);
    // A chart that could not be read has been told: the account stays as typed, the list empty.
    if (letto == EsitoChiave::Fallita) return false;
    if (letto == EsitoChiave::Assente) {
        Text1->setFocus();
        return false;
    }
    Clessidra clessidra;
    ApriMc();
    if (gEsitoArchivio != 0) return false;
    // The rows are gathered here and reach List1 only after a complete reading, so a failure
    // halfway never shows a partial list.
    QStringList righe;
    QString ultima = QStringLiteral("0");
    QString valore, chiave;
    RecMc r;
    // No reference equals the bare account number: the reads go on from its first reference.
    int esito = VmxGet(hMc, kIndicePartita, 1, parte, valore, chiave, r);
    // Only "not found" is turned into success. Another failure keeps the loop from starting and is
    // judged after it by LetturaCompleta.
    if (esito == vmx::NON_TROVATO) esito = 0;
    for (int letture = 0; esito == 0 && letture < kLettureMassime; ++letture) {
        esito = VmxGet(hMc, kIndicePartita, 2, QString(), valore, chiave, r);
        if (esito != 0) break;
        // An entry of another account is passed over without ending the loop, but it still counts
        // towards kLettureMassime.
        if (r.conto != parte) continue;
        // A blank row with an empty key goes in wherever the reference changes. Lines with
        // references A, A, B give the rows blank, A, A, blank, B and the keys "", k1, k2, "", k3,
        // so that row i and key i stay a pair.
        if (r.partita != ultima) {
            righe << QStringLiteral(" ");
            chiaviRighe << QString();
            ultima = r.partita;
        }
        righe << RigaEstratto(r, ValutaStampa::Lire());
        chiaviRighe << chiave;
    }
    ChiudiMc();
    // Part of the party's lines is not shown as all of them.
    if (!giornale::LetturaCompleta(esito, kPosizioneLettura)) {
        // The keys were added during the reading while List1 is still empty; clearing them brings
        // the two back in step.
        chiaviRighe.clear();
        return false;
    }
    List1->addItems(righe);
    // A separator is no line to choose: arrows, Space and clicks pass it by.
    for (int i = 0; i < chiaviRighe.size(); ++i)
        if (chiaviRighe.at(i).isEmpty()) List1->item(i)->setFlags(Qt::NoItemFlags);
    return true;
}

void VARRIFP::CambiaRiferimenti(bool raggruppa)
{
    // The keys are gathered in row order, not in the order of the clicks, so the "first" line that
    // gives its reference to the group is the topmost one selected.
    QStringList scelte;
    for (int i = 0; i < List1->count() && i < chiaviRighe.size(); ++i)
        if (List1->item(i)->isSelected() && !chiaviRighe.at(i).isEmpty())
            scelte << chiaviRighe.at(i);
    // With nothing chosen no transaction is begun; the list is just read again from the journal.
    if (scelte.isEmpty()) {
        Riempi();
        return;
    }

    vmx::InizioTransazione();
    gEsitoArchivio = BloccaRegistrazione();
    bool ok = gEsitoArchivio == 0;
    // Remembers that the user has already been told of a failure. A refused lock or a failed
    // commit leaves it false, and the report after the transaction covers those two.
    bool segnalato = false;
    bool mcAperto = false;
    if (ok) {
        ApriMc();
        mcAperto = ok = gEsitoArchivio == 0;
        segnalato = !ok;
    }
    // No value means "not known yet", which differs from an empty reference. Freeing starts with
    // the empty one; grouping takes it from the first line actually found. With lines of
    // references 12, 15 and 18 chosen, all become 12, but if the first has been deleted meanwhile
    // the other two become 15.
    std::optional<QString> riferimento;
    if (!raggruppa) riferimento = QString();
    for (const QString& chiave : std::as_const(scelte)) {
        if (!ok) break;
        RecMc r;
        QString valore, primaria;
        // A line deleted since the list was filled is passed over; one that could not be read
        // stops the change, so that no reference is changed on part of the lines chosen.
        const EsitoChiave letta = LetturaChiave(VmxGet(hMc, 0, 1, chiave, valore, primaria, r),
            catalogo::mc.numero, kPosizioneRilettura);
        if (letta == EsitoChiave::Assente) continue;
        if (letta == EsitoChiave::Fallita) {
            segnalato = true;
            ok = false;
            break;
        }
        if (!riferimento) riferimento = r.partita;
        r.partita = *riferimento;
        // The record was read whole just before and goes back under the same key, so its reference
        // is the only field that changes.
        gEsitoArchivio = VmxPut(hMc, chiave, r, 2);
        if (gEsitoArchivio != 0) {
            SegnalaErroreArchivio(OpScrittura, catalogo::mc.numero, kPosizioneRiscrittura);
            segnalato = true;
            ok = false;
        }
    }
    SbloccaRegistrazione();
    // The commit is tried only when no step failed, and may itself fail. Otherwise the rollback
    // also undoes the lines already rewritten before the failure.
    if (ok) {
        gEsitoArchivio = vmx::FineTransazione();
        ok = gEsitoArchivio == 0;
    } else {
        vmx::AnnullaTransazione();
    }
    if (!ok && !segnalato)
        SegnalaErroreArchivio(OpScrittura, catalogo::mc.numero, kPosizioneRiscrittura);
    // Tested apart from ok, which may have turned false after a successful open: the journal must
    // be closed then too.
    if (mcAperto) ChiudiMc();
    // Nothing was changed: the list and the lines chosen stay for another try, and a journal that
    // could not be read is not read again for a second box.
    if (!ok) return;
    // The list is read afresh, not patched, because a new reference moves lines to another block.
    // Riempi opens the journal itself, so this comes after the close above.
    Riempi();
}

void VARRIFP::Command1_Click()
{
    CambiaRiferimenti(true);
}

void VARRIFP::Command3_Click()
{
    // An answer other than yes leaves the references and the selection as they are. The question
    // comes before the selection is examined, so it appears even when no row is chosen.
    if (MsgBox(QStringLiteral("Eliminare le partite selezionate  ?"), 292, QStringLiteral("Zelvo"))
        != vbYes)
        return;
    CambiaRiferimenti(false);
}

void VARRIFP::Command2_Click()
{
    ChiudiFinestra(this);
}
