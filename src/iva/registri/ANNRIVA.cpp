/*
 * Finds the lines of a chosen VAT register that carry a given register and number, and deletes
 * them once the user has confirmed how many there are. Command1_Click drives it: it checks the
 * boxes, conta gathers the keys of the matching lines, and elimina works through those same keys.
 * The Registro taken from registrimanuali supplies the handle, the field names and the open and
 * close calls, so the same code serves purchases, sales and takings.
 */
#include "iva/registri/ANNRIVA.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "iva/registri/registrimanuali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/caratteri.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using primanota::TipoRegistro;
using registrimanuali::Registro;

namespace {

constexpr int kPosizioneConteggio = 1911;
constexpr int kPosizioneBlocco = 1912;
constexpr int kPosizioneRilettura = 1913;
constexpr int kPosizioneCancellazione = 1914;

// Both fields are compared as text, so the number must arrive padded just as the register stores
// it; Command1_Click does that.
bool corrisponde(
    const Registro& r, const vmx::Valori& riga, const QString& registro, const QString& numero)
{
    return riga.value(r.campoRegistro).toString() == registro
        && riga.value(r.campoNumero).toString() == numero;
}

// The keys of the matching lines, read in key order; false (reported) when a read failed.
bool conta(const Registro& r, const QString& registro, const QString& numero, QStringList& chiavi)
{
    r.apri();
    // Reported by the open: a register never read has no count.
    if (gEsitoArchivio != vmx::OK) return false;
    QString valore, chiave;
    vmx::Valori riga;
    int esito;
    // Only the keys are kept. The lines themselves may change while the user is deciding, so
    // elimina reads each one again.
    while ((esito = VmxGet(*r.handle, 0, 2, QString(), valore, chiave, riga)) == vmx::OK)
        if (corrisponde(r, riga, registro, numero)) chiavi << chiave;
    // The loop stops on the first code other than OK, be it the end of the register or an error.
    // ScansioneCompleta tells the two apart, and the register is closed in either case.
    const bool completa = ScansioneCompleta(esito, r.archivio, kPosizioneConteggio);
    r.chiudi();
    return completa;
}

// Deletes the counted lines that still match, as one unit under the registration lock; a line
// added meanwhile was never confirmed and stays. False, nothing deleted, when a call failed.
bool elimina(
    const Registro& r, const QString& registro, const QString& numero, const QStringList& chiavi)
{
    // conta has closed the register by now, so the handle is taken from r inside the lambda and
    // not before the call. Returning false from the lambda reports that a read or a deletion
    // failed.
    return registrimanuali::InUnitaBloccata(
        r, kPosizioneBlocco, OpCancellazione, kPosizioneCancellazione, [&] {
            for (const QString& chiave : chiavi) {
                QString valore, primaria;
                vmx::Valori riga;
                const int esito = VmxGet(*r.handle, 0, 1, chiave, valore, primaria, riga);
                // A line already gone needs no deletion and is not an error.
                if (esito == vmx::NON_TROVATO) continue;
                if (esito != vmx::OK) {
                    gEsitoArchivio = esito;
                    SegnalaErroreArchivio(OpLettura, r.archivio, kPosizioneRilettura);
                    return false;
                }
                // The key still exists but the line now belongs to another document, so it is
                // kept. With three keys counted, one gone and one renumbered, a single line is
                // deleted and the result is still true.
                if (!corrisponde(r, riga, registro, numero)) continue;
                gEsitoArchivio = VmxDelete(*r.handle, chiave);
                SegnalaErroreArchivio(OpCancellazione, r.archivio, kPosizioneCancellazione);
                if (gEsitoArchivio != vmx::OK) return false;
            }
            return true;
        });
}

} // namespace

ANNRIVA::ANNRIVA()
    : FinestraRegistro(QStringLiteral("Registro iva"))
    , Label1(new QLabel(QStringLiteral("Registro:"), this))
    , Label2(new QLabel(QStringLiteral("Numero protocollo:"), this))
    , text1(new CampoTesto(this))
    , text2(new CampoNumero(this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("&Elimina"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("ANNRIVA"));
    setWindowTitle(QStringLiteral("Annullamento registrazione nel registro iva"));
    // Closing the window deletes the object, so it must be created with new and not used after it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // Separators and buttons are placed from the right edge: at a width of 5655 the buttons start
    // at 2760 and 4200, and the lines are 5415 long.
    const int larghezza = LarghezzaTwips(this, 5655);
    setFixedSize(TwipsInPixel(larghezza), TwipsInPixel(2550));
    CollocaTwips(Label1, 2430, 375, 1800, 255);
    CollocaTwips(text1, 4320, 345, 375, 285);
    CollocaTwips(Label2, 2430, 855, 1800, 255);
    CollocaTwips(text2, 4320, 825, 1095, 285);
    for (QLabel* l : { Label1, Label2 }) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    impostaNumeroRegistro(text1);
    text2->setFont(primanota::CarattereFisso());
    text2->setFixedWidth(primanota::LarghezzaFissa(8));
    // The number identifies a document and is not an amount, so it takes no thousands separators.
    text2->impostaMigliaia(false);
    campi::LimitaDigitazione(text2, 6);

    CollocaTwips(Line1, 120, 1560, larghezza - 240, 15);
    CollocaTwips(Line2, 120, 1575, larghezza - 240, 15);
    SeparatoreInciso(Line1, Line2);
    CollocaTwips(Command1, larghezza - 2895, 1800, 1335, 375);
    CollocaTwips(Command2, larghezza - 1455, 1800, 1335, 375);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("edit-delete")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));

    QWidget* const ordine[] = { Option1, Option2, Option3, text1, text2, Command1, Command2 };
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    // Enter deletes nothing, not even on "&Elimina": only Esc has a button.
    focus::ImpostaPulsanti(this, nullptr, Command2);
    focus::Azione(Command1);
    focus::InvioSenzaPulsanti(this);
    // These handlers only change the caption beside the number; the register itself is read from
    // tipo() when "&Elimina" is pressed.
    suScelta([this] { Option1_Click(); }, [this] { option2_Click(); }, [this] { Option3_Click(); });
    focus::SuUscita(text1, [this] { TEXT1_LostFocus(); });
    connect(Command1, &QPushButton::clicked, this, &ANNRIVA::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ANNRIVA::Command2_Click);
}

void ANNRIVA::Form_Load()
{
    FinestraRegistro::Form_Load();
    MsgBox(QStringLiteral("Vengono annullate le registrazioni solo nel registro iva"),
        vbInformation, QStringLiteral("ATTENZIONE"));
}

void ANNRIVA::Option1_Click()
{
    Label2->setText(
        QString::fromUtf8(registrimanuali::DelTipo(TipoRegistro::Acquisti).etichettaNumero));
}

void ANNRIVA::option2_Click()
{
    Label2->setText(
        QString::fromUtf8(registrimanuali::DelTipo(TipoRegistro::Vendite).etichettaNumero));
}

void ANNRIVA::Option3_Click()
{
    Label2->setText(
        QString::fromUtf8(registrimanuali::DelTipo(TipoRegistro::Corrispettivi).etichettaNumero));
}

void ANNRIVA::TEXT1_LostFocus()
{
    // A register box left blank means register 1.
    if (text1->text().isEmpty()) text1->setText(QStringLiteral("1"));
}

void ANNRIVA::Command1_Click()
{
    // Leaving the box normally fills it with "1"; this covers a click that arrives while it is
    // still blank.
    if (text1->text().isEmpty()) {
        Beep();
        focus::Rifiuta(text1);
        return;
    }
    // Zero counts as no number given, so lines stored under number zero cannot be removed from
    // here.
    if (text2->Value() == 0) {
        Beep();
        focus::Rifiuta(text2);
        return;
    }
    // 42 becomes "00042", while a six-digit 123456 keeps all its digits. Without the padding,
    // corrisponde would find no match for short numbers.
    const QString numero = Format(text2->Value(), QStringLiteral("00000"));
    const QString registro = text1->text();
    const Registro& r = registrimanuali::DelTipo(tipo());
    QStringList chiavi;
    // A pass cut short by an error would confirm a count that is not the register's.
    if (!conta(r, registro, numero, chiavi)) return;
    if (chiavi.isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Non è stata trovata nessuna registrazione corrispondente"),
            vbExclamation, QStringLiteral("Attenzione"));
        // The window stays open so that another number can be tried.
        return;
    }
    const QString domanda = QStringLiteral("Sono state trovate n. ")
        + QString::number(chiavi.size())
        + QStringLiteral(" registrazione/i. Si vogliono annullare?");
    // The second button, No, is the default, so a hasty Enter on the question deletes nothing.
    if (MsgBox(domanda, vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Attenzione"))
        != vbYes)
        return;
    // After a failure the window stays open with the boxes as typed; it closes only when the
    // deletion went through.
    if (!elimina(r, registro, numero, chiavi)) return;
    ChiudiFinestra(this);
}

void ANNRIVA::Command2_Click()
{
    ChiudiFinestra(this);
}
