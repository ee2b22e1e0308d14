/*
 * Lets the user name a chart entry and checks whether it may be deleted before the confirmation
 * opens. Leaving the field or picking through F5 runs controlla, which leaves the record found in
 * rPc and its number in gChiaveLetta; Elimina looks the text up afresh and adds the costlier
 * search for entries underneath. The confirmation window works from gChiaveLetta, so the right
 * number must be there before that window is shown.
 */
#include "conti/anpc.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "conti/anpc1.h"
#include "conti/pianoconti.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/barra.h"
#include "shell/ricerca.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr int kPosizioneFigli = 3164;
constexpr int kPosizioneUscita = 3430;
constexpr int kPosizioneElimina = 3431;

// The entries under a mastro or a conto, the entry itself included; nothing when a read failed
// (reported).
std::optional<int> figliDi(const RecPc& voce)
{
    const bool mastro = voce.livello == QLatin1String("m");
    const QString& proprio = mastro ? voce.mastro : voce.conto;
    int n = 0;
    RecPc r;
    QString valore, chiave;
    VmxBOF(hPc, 1);
    int esito = 0;
    while ((esito = VmxGet(hPc, 1, 2, QString(), valore, chiave, r)) == 0) {
        if ((mastro ? r.mastro : r.conto) == proprio) ++n;
    }
    // The loop ends on any non-zero result, and a count from a scan cut short would be too low to
    // decide on.
    if (!ScansioneCompleta(esito, catalogo::pc.numero, kPosizioneFigli)) return std::nullopt;
    return n;
}

void rifiuta(const QString& testo, const QString& titolo)
{
    Beep();
    MsgBox(testo, vbExclamation, titolo);
}

} // namespace

// The cheap tests come first and the chart is scanned last. It judges the record passed in, not
// rPc, so anpc1 can repeat it on one read under the lock.
bool anpc::Annullabile(const QString& numero, const RecPc& voce, bool figli)
{
    if (pianoconti::Numero(numero) < pianoconti::kPrimoLibero) {
        rifiuta(QStringLiteral("Un conto predefinito non può essere annullato"),
            QStringLiteral("ATTENZIONE"));
        return false;
    }
    // Totals count even when they cancel out: 100 in progdare and 100 in progavere with a saldo of
    // 0 still refuse.
    if (voce.saldo != 0 || voce.progdare != 0 || voce.progavere != 0) {
        rifiuta(QStringLiteral("Non può essere annullato - Valori contabili già registrati"),
            QStringLiteral("ATTENZIONE"));
        return false;
    }
    const bool capo = voce.livello == QLatin1String("m") || voce.livello == QLatin1String("cc");
    if (!figli || !capo) return true;
    const std::optional<int> sotto = figliDi(voce);
    // Entries that could not be read may be under it.
    if (!sotto) return false;
    // The entry counts itself, so 1 means nothing is under it.
    if (*sotto > 1) {
        rifiuta(QStringLiteral(
                    "Non può essere annullato - Risultano registrati conti o sottoconti associati"),
            QStringLiteral("Attenzione"));
        return false;
    }
    return true;
}

anpc::anpc()
    : text1(new CampoTesto(this))
    , Command1(new QPushButton(QStringLiteral("&Elimina"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("anpc"));
    setWindowTitle(QStringLiteral("Annullamento voce del piano dei conti"));
    // Wide enough for the caption in the frame's bolder font.
    setFixedSize(std::max(TwipsInPixel(4710),
                     fontMetrics().horizontalAdvance(windowTitle()) * 5 / 4 + TwipsInPixel(1500)),
        TwipsInPixel(2265));
    CollocaTwips(text1, 240, 600, 3735, 285);
    // A window 5000 twips wide gives 290, which moves Elimina from 2040 to 2330.
    const int piuLarga = PixelInTwips(width()) - 4710; // the buttons stay at the right edge
    CollocaTwips(Command1, 2040 + piuLarga, 1680, 1095, 375);
    CollocaTwips(Command2, 3360 + piuLarga, 1680, 1095, 375);
    text1->setMaxLength(30);
    Command1->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    Command2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Buttons in a QDialog are auto-default, which would let Enter in the field press one.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);

    ricerca::Collega(text1, QStringLiteral("ricerca1"), QString(), [this] { controlla(); });
    focus::SuUscita(
        text1, [this] { TEXT1_LostFocus(); }, [this] { return text1_Valido(); });
    text1->installEventFilter(this);
    campi::OffriMenuModifica(text1);
    connect(Command1, &QPushButton::clicked, this, &anpc::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &anpc::Command2_Click);
    focus::ImpostaPulsanti(this, nullptr, Command2);
    focus::Azione(Command1);
}

void anpc::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!std::exchange(m_caricata, true)) {
        PosizionaFinestra(this, Posizione::Centrata);
        text1->setFocus();
    }
}

void anpc::closeEvent(QCloseEvent* e)
{
    CancellaSuggerimentoF5();
    QDialog::closeEvent(e);
}

bool anpc::eventFilter(QObject* oggetto, QEvent* e)
{
    if (oggetto == text1 && e->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        // close() sends the close event, where closeEvent clears the F5 hint; consuming the key
        // keeps it from the dialog's own Escape handling.
        close();
        return true;
    }
    return QDialog::eventFilter(oggetto, e);
}

// Discards what it finds, so this form of the check touches neither rPc nor gChiaveLetta.
bool anpc::text1_Valido() const
{
    if (text1->text().isEmpty()) return true;
    QString numero;
    RecPc voce;
    return text1_Valido(numero, voce);
}

bool anpc::text1_Valido(QString& numero, RecPc& voce) const
{
    QString trovato;
    const EsitoChiave esito
        = pianoconti::CercaDescrizione(text1->text(), trovato, voce, kPosizioneUscita);
    if (esito != EsitoChiave::Trovata) {
        // A failed read has told the user already.
        if (esito == EsitoChiave::Assente) Beep();
        return false;
    }
    // Set before Annullabile, so the caller gets the number even when the deletion is refused.
    numero = trovato;
    return Annullabile(numero, voce, false);
}

bool anpc::controlla()
{
    QString numero;
    const bool valido = text1_Valido(numero, rPc);
    // The entry found is the one a deletion asks about, also when it refuses it.
    if (!numero.isEmpty()) gChiaveLetta = numero;
    if (!valido) text1->setFocus();
    return valido;
}

void anpc::TEXT1_LostFocus()
{
    CancellaSuggerimentoF5();
    if (text1->text().isEmpty()) return;
    controlla();
}

void anpc::Command1_Click()
{
    if (text1->text().isEmpty()) {
        close();
        return;
    }
    QString numero;
    // The text may differ from the one last checked; this lookup also refills rPc, which
    // Annullabile judges below.
    if (pianoconti::CercaDescrizione(text1->text(), numero, kPosizioneElimina)
        != EsitoChiave::Trovata)
        return;
    gChiaveLetta = numero;
    if (!Annullabile(numero, rPc, true)) return;
    // QPointer turns null if the dialog is destroyed while shown, and deleting null does nothing.
    QPointer<anpc1> conferma(new anpc1(text1->text()));
    MostraModale(conferma);
    delete conferma;
    close();
}

void anpc::Command2_Click()
{
    close();
}
