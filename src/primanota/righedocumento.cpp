/*
 * Runs the editable rows of a VAT document, from building the boxes to handing their contents to
 * the save. Leaving an account or a code box looks its text up in the archives; a refused text
 * brings the focus back, and an accepted code goes on to fill the row's VAT amount from the
 * taxable amount beside it. The options given at construction decide which accounts and codes pass
 * and how VAT is rounded, and only the rounding rule can change later. The typed rows of a
 * registered document come back through LeggiDigitate, which also serves callers without a grid.
 * The look-ups use the global handles hPc, hCiva and hTt, which must be open by then.
 */
#include "primanota/righedocumento.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/caratteri.h"
#include "primanota/vendite/calcoloiva.h"
#include "shell/MDIForm1.h"
#include "shell/ricerca.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include <cmath>

using primanota::kRigheDocumento;

namespace {

// Amounts of a document row, in whole lire; credit notes and corrections may go below 0.
constexpr double kMinimo = -9999999999.0;
constexpr double kMassimo = 99999999999.0;

// An empty text clears the panel; without a main window the hint is dropped.
void suggerimento(const QString& testo)
{
    if (MDIForm1* f = MDIForm1::Principale()) f->ImpostaPannello(2, testo);
}

// F6 in an Importo iva box.
class TastoF6 : public QObject {
public:
    // The box is passed as parent, so Qt deletes the filter together with it.
    TastoF6(QObject* parent, std::function<void()> gestore)
        : QObject(parent)
        , m_gestore(std::move(gestore))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F6)
            return false;
        // Returning true after the handler keeps F6 from reaching the box; every other event
        // passes through untouched.
        m_gestore();
        return true;
    }

private:
    std::function<void()> m_gestore;
};

// Where the grid's look-ups of an account and of a VAT code report a read that fails.
constexpr int kPosizioneConto = 2390;
constexpr int kPosizioneCodice = 2391;

// Looks a VAT code up exactly as typed (into `letto`); a read that fails is reported.
EsitoChiave leggiCodice(const QString& codice, RecCiva& letto)
{
    QString valore, chiave;
    return LetturaChiave(VmxGet(hCiva, 1, 1, codice, valore, chiave, letto), catalogo::civa.numero,
        kPosizioneCodice);
}

// The VAT in euro of a taxable amount in euro: a fraction of a cent of 0.1 cent or more goes up
// to the next cent, a smaller one is dropped.
double ivaInEuro(double aliquota, double imponibile)
{
    // Adding 0.009 before the cut to whole cents does the rounding. At 20%, 10.02 gives 2.004,
    // then 2.013, cut to 2.01, where rounding to the nearest cent would give 2.00.
    const double q = aliquota * imponibile / 100;
    return std::floor((q + 0.009) * 100) / 100 + 0.0;
}

// Shows a zero as an empty box. The euro rule needs its 0 visible, so it calls setValue directly
// instead.
void importo(CampoNumero* campo, double valore)
{
    if (valore == 0)
        campo->clear();
    else
        campo->setValue(valore);
}

} // namespace

namespace primanota {

QString DescrizioneScelta(const QString& scelta)
{
    // The cut comes before the trim: in "CASSA", 25 spaces and an account number, the padding is
    // trailing only once the number is gone. Trimming first would leave the spaces in the text,
    // and the exact look-up in the chart would be given them.
    return RTrim(scelta.left(30));
}

bool LeggiDigitate(const QString& numreg, int posizione, int righe,
    const std::function<void(int riga, const RecTt& digitata)>& riga)
{
    RecTt letta;
    QString valore, chiave;
    int esito = VmxGet(hTt, 1, 1, numreg, valore, chiave, letta);
    // The scan starts at the first row of numreg and steps forward until a read returns non-zero,
    // a row of another registration appears, or `righe` rows have been delivered.
    for (int r = 0; esito == 0 && letta.numreg == numreg && r < righe;) {
        // The place advances only for a delivered row, so gaps close up: first columns "A", "",
        // "B" arrive as places 0 and 1. An empty first row is still delivered and takes place 0.
        if (r == 0 || !letta.colonna1.isEmpty()) riga(r++, letta);
        esito = VmxGet(hTt, 1, 2, numreg, valore, chiave, letta);
    }
    // esito holds the result of the last read, and is still 0 when the row limit or another
    // registration ended the loop.
    return ScansioneCompleta(esito, catalogo::tt.numero, posizione);
}

bool MostraDigitate(const QString& numreg, int posizione, int righe,
    const std::function<std::array<QLineEdit*, 4>(int riga)>& caselle)
{
    // An empty column leaves its box as it was, so boxes that already hold another document must
    // be emptied before this call.
    return LeggiDigitate(numreg, posizione, righe, [&caselle](int r, const RecTt& letta) {
        const std::array<QLineEdit*, 4> riga = caselle(r);
        const QString testi[] = { letta.colonna1, letta.colonna2, letta.colonna3, letta.colonna4 };
        for (int c = 0; c < 4; ++c)
            if (!testi[c].isEmpty()) riga[c]->setText(testi[c]);
    });
}

} // namespace primanota

RigheDocumento::RigheDocumento(const Opzioni& opzioni, QWidget* parent)
    : QWidget(parent)
    , LabelControp(new QLabel(QStringLiteral("Contropartita"), this))
    , LabelImponibile(new QLabel(QStringLiteral("Imponibile"), this))
    , LabelCodiva(new QLabel(QStringLiteral("Codice iva"), this))
    , LabelImportoiva(new QLabel(QStringLiteral("Importo iva"), this))
    , m_opzioni(opzioni)
{
    auto* griglia = new QGridLayout(this);
    griglia->setContentsMargins(0, 0, 0, 0);
    griglia->setVerticalSpacing(1);
    griglia->addWidget(LabelControp, 0, 0);
    griglia->addWidget(LabelImponibile, 0, 1, Qt::AlignRight);
    griglia->addWidget(LabelCodiva, 0, 2);
    griglia->addWidget(LabelImportoiva, 0, 3, Qt::AlignRight);
    // Sized on the fixed-pitch font the boxes are given below, so the sample text stands for any
    // amount of the same length.
    const int larghezzaImporto = QFontMetrics(primanota::CarattereFisso())
                                     .horizontalAdvance(QStringLiteral(" -9.999.999.999 "));
    for (int i = 0; i < kRigheDocumento; ++i) {
        controp[i] = new CampoTesto(this);
        campi::LimitaDigitazione(controp[i], 30);
        imponibile[i] = new CampoNumero(this);
        codiva[i] = new CampoTesto(this);
        codiva[i]->setMaxLength(2);
        importoiva[i] = new CampoNumero(this);
        for (CampoNumero* n : { imponibile[i], importoiva[i] }) {
            n->impostaIntervallo(m_opzioni.soloPositivi ? 0 : kMinimo, kMassimo);
            n->setFixedWidth(larghezzaImporto);
        }
        for (QLineEdit* c : std::initializer_list<QLineEdit*> {
                 controp[i], imponibile[i], codiva[i], importoiva[i] })
            c->setFont(primanota::CarattereFisso());
        // One character wider than the 30 that can be typed.
        controp[i]->setMinimumWidth(
            QFontMetrics(primanota::CarattereFisso()).horizontalAdvance(QString(31, 'W')));
        // The wider of the box's own need and its heading, so that the heading is not cut off.
        codiva[i]->setFixedWidth(qMax(
            QFontMetrics(primanota::CarattereFisso()).horizontalAdvance(QStringLiteral("WWWW")),
            QFontMetrics(LabelCodiva->font()).horizontalAdvance(LabelCodiva->text())));
        griglia->addWidget(controp[i], i + 1, 0);
        griglia->addWidget(imponibile[i], i + 1, 1);
        griglia->addWidget(codiva[i], i + 1, 2);
        griglia->addWidget(importoiva[i], i + 1, 3);

        // The chosen text is reduced to the bare description at once, because controp_Valido looks
        // up exactly what the box holds.
        ricerca::Collega(controp[i], QStringLiteral("ricerca5"), QStringLiteral("RICERCAF"),
            [this, i] { controp[i]->setText(primanota::DescrizioneScelta(controp[i]->text())); });
        focus::SuEntrata(controp[i], [this, i] { controp_GotFocus(i); });
        focus::SuUscita(
            controp[i], [this, i] { controp_LostFocus(i); },
            [this, i] { return controp_Valido(i); });
        focus::SuEntrata(codiva[i], [this, i] { codiva_GotFocus(i); });
        focus::SuUscita(
            codiva[i], [this, i] { codiva_LostFocus(i); }, [this, i] { return codiva_Valido(i); });
        // Wired once, here: without the option F6 has no effect in the box and no hint is shown.
        if (m_opzioni.scorporo) {
            importoiva[i]->installEventFilter(
                new TastoF6(importoiva[i], [this, i] { importoiva_F6(i); }));
            focus::SuEntrata(importoiva[i], [this, i] { importoiva_GotFocus(i); });
            focus::SuUscita(importoiva[i], [this, i] { importoiva_LostFocus(i); });
        }
    }
    // The empty fifth column takes the spare width and keeps the rows together on the left.
    griglia->setColumnStretch(4, 1);
    for (int i = 0; i < kRigheDocumento; ++i) {
        // Each row is chained to the last box of the row above; row 0 has none, so its first call
        // pairs controp[0] with itself.
        setTabOrder(i == 0 ? static_cast<QWidget*>(controp[0]) : importoiva[i - 1], controp[i]);
        setTabOrder(controp[i], imponibile[i]);
        setTabOrder(imponibile[i], codiva[i]);
        setTabOrder(codiva[i], importoiva[i]);
    }
}

QWidget* RigheDocumento::primo() const
{
    return controp[0];
}

QWidget* RigheDocumento::ultimo() const
{
    return importoiva[kRigheDocumento - 1];
}

void RigheDocumento::controp_GotFocus(int i)
{
    // The hint comes with the search keys (ricerca::Collega).
    if (m_opzioni.selezionaConto) controp[i]->setSelection(0, 100);
}

// An empty box passes, since a row may stay unused. Otherwise the account must exist under this
// exact description and have one of the levels in the options; an empty list of levels refuses
// every account, unlike Movimento::livelli, where empty means any.
bool RigheDocumento::controp_Valido(int i) const
{
    const QString testo = controp[i]->text();
    if (testo.isEmpty()) return true;
    QString valore, chiave;
    RecPc conto;
    const EsitoChiave esito = LetturaChiave(
        VmxGet(hPc, 1, 1, testo, valore, chiave, conto), catalogo::pc.numero, kPosizioneConto);
    if (esito == EsitoChiave::Trovata && m_opzioni.livelli.contains(conto.livello)) return true;
    // A chart that could not be read has been told: no beep over the box.
    if (esito != EsitoChiave::Fallita) Beep();
    return false;
}

// The check has already beeped or reported, so only the focus is left to restore.
void RigheDocumento::controp_LostFocus(int i)
{
    if (!controp_Valido(i)) controp[i]->setFocus();
}

void RigheDocumento::codiva_GotFocus(int i)
{
    // 100 exceeds the two characters the box takes, so the whole code is selected and typing
    // replaces it.
    codiva[i]->setSelection(0, 100);
}

bool RigheDocumento::codiceValido(int i, RecCiva& letto) const
{
    // The sales side takes only codes whose VAT is deductible.
    const EsitoChiave esito = leggiCodice(codiva[i]->text(), letto);
    // With indetraibile at 50, for example, a code passes only if the option admits it. letto
    // stays filled, and codiva_LostFocus takes the rate and the description from it without a
    // second read.
    if (esito == EsitoChiave::Trovata && (letto.indetraibile <= 0 || m_opzioni.indetraibile))
        return true;
    if (esito != EsitoChiave::Fallita) Beep();
    return false;
}

bool RigheDocumento::codiva_Valido(int i) const
{
    RecCiva letto;
    return codiva[i]->text().isEmpty() || codiceValido(i, letto);
}

// Proposes the row's VAT each time the box is left with an accepted code, replacing whatever
// Importo iva held. An empty code leaves the amount alone.
void RigheDocumento::codiva_LostFocus(int i)
{
    if (codiva[i]->text().isEmpty()) return;
    RecCiva codice;
    if (!codiceValido(i, codice)) {
        codiva[i]->setFocus();
        return;
    }
    // Only a notice: the code was accepted, and the VAT is still proposed below.
    if (codice.indetraibile > 0)
        MsgBox(QStringLiteral("Iva indetraibile"), vbInformation, QStringLiteral("CODICE IVA"));
    // With no rate there is nothing to compute, so the code's description is shown and the amount
    // is emptied, even under the euro rule.
    if (codice.aliquota == 0) {
        MsgBox(codice.descrizione, vbInformation, QStringLiteral("CODICE IVA"));
        importoiva[i]->clear();
        return;
    }
    if (m_opzioni.regola == RegolaIva::Euro)
        importoiva[i]->setValue(ivaInEuro(codice.aliquota, imponibile[i]->Value()));
    else
        importo(importoiva[i], vendite::IvaProposta(codice.aliquota, imponibile[i]->Value()));
}

void RigheDocumento::importoiva_GotFocus(int)
{
    suggerimento(QStringLiteral("F6 scorporo iva"));
}

void RigheDocumento::importoiva_F6(int i)
{
    // Without a code there is no rate to split by.
    const QString codice = codiva[i]->text();
    RecCiva letto;
    // A code not found ends the split without a beep, while a failed read has been reported by
    // leggiCodice. Neither touches the amounts.
    if (codice.isEmpty() || leggiCodice(codice, letto) != EsitoChiave::Trovata) return;
    // The gross is saved first because the net is about to overwrite it in the same box.
    const double lordo = imponibile[i]->Value();
    const double netto = vendite::Scorporo(letto.aliquota, lordo);
    importo(imponibile[i], netto);
    // Taken as the difference rather than computed from the rate, so net and VAT always add up to
    // the gross: 1200 with a net of 1000 leaves 200.
    importo(importoiva[i], lordo - netto);
}

void RigheDocumento::importoiva_LostFocus(int)
{
    suggerimento(QString());
}

// Each amount goes out both as text and as number, since the text still tells an empty box from a
// typed 0.
std::array<primanota::RigaDocumento, kRigheDocumento> RigheDocumento::righeDocumento() const
{
    std::array<primanota::RigaDocumento, kRigheDocumento> out;
    for (int i = 0; i < kRigheDocumento; ++i) {
        primanota::RigaDocumento& r = out[i];
        r.contropartita = controp[i]->text();
        r.imponibile = imponibile[i]->text();
        r.codiva = codiva[i]->text();
        r.importoiva = importoiva[i]->text();
        r.valoreImponibile = imponibile[i]->Value();
        r.valoreIva = importoiva[i]->Value();
    }
    return out;
}

void RigheDocumento::svuota()
{
    for (int i = 0; i < kRigheDocumento; ++i) {
        controp[i]->clear();
        imponibile[i]->clear();
        codiva[i]->clear();
        importoiva[i]->clear();
    }
}

// The order of the boxes must match colonna1 to colonna4. The grid is not emptied first; call
// svuota before reusing it for another document.
bool RigheDocumento::mostraDigitate(const QString& numreg, int posizione)
{
    return primanota::MostraDigitate(numreg, posizione, kRigheDocumento, [this](int r) {
        return std::array<QLineEdit*, 4> { controp[r], imponibile[r], codiva[r], importoiva[r] };
    });
}
