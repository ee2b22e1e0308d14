#include "primanota/vendite/finestravendita.h"

#include "archivio/catalogo.h"
#include "archivio/contatori.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/stampati.h"
#include "piattaforma/campi.h"
#include "piattaforma/finestre.h"
#include "piattaforma/focus.h"
#include "piattaforma/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx.h"
#include "primanota/caratteri.h"
#include "primanota/registrazione.h"
#include "primanota/righedocumento.h"
#include "primanota/vendite/corrispettivi.h"
#include "primanota/vendite/rimozionevendita.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"
#include "shell/ricerca.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

using vendite::Campo;

namespace {

// A masked date box the user has emptied.
const QString kDataSvuotata = QStringLiteral("__/__/____");

constexpr int kPosizioneProposta = 274;

QStringList livelli(const char* lettere)
{
    QStringList out;
    for (const char* c = lettere; *c; ++c) out << QString(QLatin1Char(*c));
    return out;
}

RigheDocumento::Opzioni opzioniRighe(const vendite::DescrittoreFinestra& d)
{
    RigheDocumento::Opzioni o;
    o.livelli = livelli(d.livelliContropartita);
    o.selezionaConto = d.selezionaContropartita;
    o.scorporo = d.scorporo;
    o.soloPositivi = d.importiPositivi;
    return o;
}

} // namespace

FinestraVendita::FinestraVendita(const vendite::DescrittoreFinestra& d)
    : Label1(new QLabel(QStringLiteral("Data reg.:"), this))
    , TEXT1(new CampoData(this))
    , LabelRegistro(new QLabel(QStringLiteral("Registro:"), this))
    , casellaRegistro(new CampoTesto(this))
    , Label2(new QLabel(QStringLiteral("N. doc.:"), this))
    , text2(new CampoTesto(this))
    , Label3(new QLabel(QStringLiteral("Data doc.:"), this))
    , text3(new CampoTesto(this))
    , Label4(new QLabel(QString::fromUtf8(d.etichettaDescrizione), this))
    , text4(new CampoTesto(this))
    , Label5(new QLabel(QString::fromUtf8(d.etichettaConto), this))
    , text5(new CampoTesto(this))
    , Label6(new QLabel(QString::fromUtf8(d.etichettaImporto), this))
    , text6(new CampoNumero(this))
    , righe(new RigheDocumento(opzioniRighe(d), this))
    , Command1(new QPushButton(QStringLiteral("&Registra"), this))
    , Command4(new QPushButton(
          d.revisione ? QStringLiteral("&Elimina") : QStringLiteral("&Annulla"), this))
    , m_d(d)
{
    setObjectName(QLatin1String(d.nome));
    setWindowTitle(QString::fromUtf8(d.titolo));
    setAttribute(Qt::WA_DeleteOnClose);
    if (d.riferimento) {
        FrameRiferimento = new QGroupBox(QStringLiteral("Riferimento partita"), this);
        LabelRifNumero = new QLabel(QStringLiteral("N."), FrameRiferimento);
        rifNumero = new CampoTesto(FrameRiferimento);
        LabelRifData = new QLabel(QStringLiteral("Data"), FrameRiferimento);
        rifData = new CampoTesto(FrameRiferimento);
    }
    if (d.nuovoCliente) Command2 = new QPushButton(QStringLiteral("&Nuovo cliente"), this);
    if (!d.revisione) Command3 = new QPushButton(QStringLiteral("Nuovo &sottoconto"), this);
    costruisci();
    Form_Load();
}

void FinestraVendita::costruisci()
{
    QList<CampoTesto*> testi { TEXT1, casellaRegistro, text2, text3, text4, text5 };
    if (rifNumero) testi << rifNumero << rifData;
    for (CampoTesto* c : testi) c->setFont(primanota::CarattereFisso());
    text6->setFont(primanota::CarattereFisso());
    TEXT1->setFixedWidth(primanota::LarghezzaFissa(11));
    text3->setFixedWidth(primanota::LarghezzaFissa(11));
    casellaRegistro->setMaxLength(1);
    casellaRegistro->setFixedWidth(primanota::LarghezzaFissa(2));
    primanota::SoloCaratteri(casellaRegistro, QStringLiteral("123456789"));
    // The register keys hold five digits.
    text2->setMaxLength(5);
    text2->setFixedWidth(primanota::LarghezzaFissa(6));
    primanota::SoloCaratteri(text2, QStringLiteral("0123456789"));
    text4->setMaxLength(25);
    text4->setFixedWidth(primanota::LarghezzaFissa(26));
    campi::LimitaDigitazione(text5, 30);
    text5->setFixedWidth(primanota::LarghezzaFissa(31));
    text6->impostaIntervallo(-9999999999.0, 99999999999.0);
    text6->setFixedWidth(QFontMetrics(primanota::CarattereFisso())
                             .horizontalAdvance(QStringLiteral(" -9.999.999.999 ")));
    if (m_d.revisione) {
        // A revision shows a registered document: its dates are masked from the start.
        text3->impostaMaschera(kMascheraData);
    }

    // Captions in one column, each line's boxes after them.
    const auto linea = [](std::initializer_list<QWidget*> controlli) {
        auto* l = new QHBoxLayout;
        for (QWidget* c : controlli) {
            if (qobject_cast<QLabel*>(c) && l->count() > 0) l->addSpacing(12);
            l->addWidget(c);
        }
        l->addStretch();
        return l;
    };
    auto* testata = new QGridLayout;
    testata->addWidget(Label1, 0, 0);
    testata->addLayout(
        linea({ TEXT1, LabelRegistro, casellaRegistro, Label2, text2, Label3, text3 }), 0, 1);
    testata->addWidget(Label4, 1, 0);
    QHBoxLayout* descrizione = linea({ text4 });
    if (rifNumero) {
        rifNumero->setMaxLength(5);
        rifNumero->setFixedWidth(primanota::LarghezzaFissa(6));
        primanota::SoloCaratteri(rifNumero, QStringLiteral("0123456789"));
        rifData->setFixedWidth(primanota::LarghezzaFissa(11));
        if (m_d.revisione) rifData->impostaMaschera(kMascheraData);
        auto* riferimento = new QHBoxLayout(FrameRiferimento);
        riferimento->addWidget(LabelRifNumero);
        riferimento->addWidget(rifNumero);
        riferimento->addSpacing(12);
        riferimento->addWidget(LabelRifData);
        riferimento->addWidget(rifData);
        descrizione->addWidget(FrameRiferimento);
    }
    testata->addLayout(descrizione, 1, 1);
    testata->addWidget(Label5, 2, 0);
    testata->addLayout(linea({ text5, Label6, text6 }), 2, 1);

    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    if (Command2) Command2->setIcon(QIcon::fromTheme(QStringLiteral("contact-new")));
    if (Command3) Command3->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
    Command4->setIcon(QIcon::fromTheme(
        m_d.revisione ? QStringLiteral("edit-delete") : QStringLiteral("dialog-cancel")));
    Command1->setEnabled(m_d.registra != nullptr);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    for (QPushButton* b : { Command1, Command2, Command3, Command4 })
        if (b) pulsanti->addWidget(b);
    pulsanti->addStretch();

    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(testata);
    tutto->addSpacing(8);
    tutto->addWidget(righe);
    tutto->addSpacing(8);
    tutto->addLayout(pulsanti);

    focus::SuUscita(TEXT1, [this] { TEXT1_LostFocus(); });
    focus::SuEntrata(casellaRegistro, [this] { registro_GotFocus(); });
    focus::SuUscita(casellaRegistro, [this] { registro_LostFocus(); });
    focus::SuEntrata(text2, [this] { text2_GotFocus(); });
    focus::SuUscita(text2, [this] { text2_LostFocus(); });
    focus::SuEntrata(text3, [this] { text3_GotFocus(); });
    focus::SuUscita(text3, [this] { text3_LostFocus(); });
    focus::SuEntrata(text4, [this] { text4_GotFocus(); });
    if (rifNumero) {
        focus::SuEntrata(rifNumero, [this] { rifNumero_GotFocus(); });
        focus::SuEntrata(rifData, [this] { rifData_GotFocus(); });
        focus::SuUscita(rifData, [this] { rifData_LostFocus(); });
    }
    ricerca::Collega(text5, QString::fromLatin1(m_d.ricercaConto), QStringLiteral("RICERCAF"),
        [this] { text5->setText(primanota::DescrizioneScelta(text5->text())); });
    focus::SuEntrata(text5, [this] { text5_GotFocus(); });
    focus::SuUscita(text5, [this] { Text5_LostFocus(); });
    // Esc presses "&Annulla" in an entry window; "&Elimina" is never pressed by a key.
    focus::ImpostaPulsanti(this, nullptr, m_d.revisione ? nullptr : Command4);
    campi::VirgolaDalTastierino(this);
    connect(Command1, &QPushButton::clicked, this, &FinestraVendita::Command1_Click);
    if (Command2) connect(Command2, &QPushButton::clicked, this, &FinestraVendita::Command2_Click);
    if (Command3) connect(Command3, &QPushButton::clicked, this, &FinestraVendita::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &FinestraVendita::Command4_Click);

    QList<QWidget*> ordine { TEXT1, casellaRegistro, text2, text3, text4 };
    if (m_d.registroDopoNumero) ordine.move(1, 2);
    if (rifNumero) ordine << rifNumero << rifData;
    ordine << text5 << text6 << righe->primo();
    for (qsizetype k = 1; k < ordine.size(); ++k) setTabOrder(ordine[k - 1], ordine[k]);
    QWidget* prima = righe->ultimo();
    for (QWidget* b : std::initializer_list<QWidget*> { Command1, Command2, Command3, Command4 }) {
        if (!b) continue;
        setTabOrder(prima, b);
        prima = b;
    }
}

void FinestraVendita::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (std::exchange(m_caricata, true)) return;
    PosizionaFinestra(this, m_d.revisione ? Posizione::Centrata : Posizione::Alta);
    TEXT1->setFocus();
}

void FinestraVendita::Form_Load()
{
    if (m_d.revisione) {
        caricaRegistrazione();
        return;
    }
    text4->setText(QString::fromUtf8(m_d.descrizione));
    casellaRegistro->setText(QStringLiteral("1"));
    TEXT1->setText(gMascheraData);
}

// The registration as it was typed, read and nothing else: it stays in the archives until
// "&Registra" or "&Elimina" removes it.
void FinestraVendita::caricaRegistrazione()
{
    const vendite::Revisione& rv = *m_d.revisione;
    m_numreg = gRegistrazione;
    ApriMc();
    ApriTt();
    QString valore, chiave;
    gEsitoArchivio = VmxGet(hMc, 8, 1, m_numreg, valore, chiave, m_prima);
    SegnalaErroreArchivio(OpLettura, catalogo::mc.numero, rv.posLettura);
    m_letta = gEsitoArchivio == 0 && m_prima.numreg == m_numreg;
    // Nothing is shown from a read that failed: the boxes stay empty and "&Registra" refuses.
    if (!m_letta) m_prima = RecMc {};
    if (m_letta) {
        TEXT1->setText(DataConBarre(DataDaArchivio(m_prima.datareg)));
        const qint64 numero = m_prima.numdoc.toLongLong();
        text2->setText(numero == 0 ? QString() : QString::number(numero));
        text3->setText(DataConBarre(DataDaArchivio(m_prima.datadoc)));
        text4->setText(m_prima.descrizione);
        RecPc conto;
        gEsitoArchivio = VmxGet(hPc, 0, 1, m_prima.conto, valore, chiave, conto);
        SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, rv.posConto);
        if (gEsitoArchivio == 0) text5->setText(conto.descrizione);
        text6->setValue(rv.importoInAvere ? m_prima.avere : m_prima.dare);
        casellaRegistro->setText(m_prima.registro);
        if (rifNumero) {
            // The customer line's partita: the account, then the credited invoice's date and
            // number.
            const QString partita = m_prima.partita.right(14);
            const qint64 numero = partita.right(6).toLongLong();
            rifNumero->setText(numero == 0 ? QString() : QString::number(numero));
            rifData->setText(DataConBarre(DataDaArchivio(partita.left(8))));
        }
        caricaRighe();
    }
    ChiudiMc();
    ChiudiTt();
}

// The typed rows in the order the save wrote them; a row without its account after the first
// was never written by a save, and a tenth has no box.
void FinestraVendita::caricaRighe()
{
    QString valore, chiave;
    RecTt t;
    int riga = 0;
    int esito = VmxGet(hTt, 1, 1, m_numreg, valore, chiave, t);
    while (esito == 0 && t.numreg == m_numreg && riga < vendite::kRighe) {
        if (riga == 0 || !t.colonna1.isEmpty()) {
            const std::pair<QLineEdit*, const QString*> caselle[] = {
                { righe->controp[riga], &t.colonna1 },
                { righe->imponibile[riga], &t.colonna2 },
                { righe->codiva[riga], &t.colonna3 },
                { righe->importoiva[riga], &t.colonna4 },
            };
            for (const auto& [casella, testo] : caselle)
                if (!testo->isEmpty()) casella->setText(*testo);
            ++riga;
        }
        esito = VmxGet(hTt, 1, 2, m_numreg, valore, chiave, t);
    }
}

primanota::Rimozione FinestraVendita::sostituita() const
{
    return vendite::RimozioneVendita(
        QString::fromLatin1(m_d.revisione ? m_d.revisione->tipo : ""), m_numreg, m_prima);
}

QString FinestraVendita::dataIntatta() const
{
    return m_d.revisione ? kDataSvuotata : gMascheraData;
}

void FinestraVendita::TEXT1_LostFocus()
{
    LasciaDataRegistrazione(TEXT1, dataIntatta());
}

void FinestraVendita::registro_GotFocus()
{
    casellaRegistro->setSelection(0, 100);
}

void FinestraVendita::registro_LostFocus()
{
    const QString r = casellaRegistro->text();
    if (m_d.registroSoloVuoto ? r.isEmpty() : Val(r) == 0)
        casellaRegistro->setText(QStringLiteral("1"));
}

void FinestraVendita::text2_GotFocus()
{
    if (m_d.proponeNumero)
        propostaNumero();
    else
        text2->setSelection(0, 100);
}

void FinestraVendita::propostaNumero()
{
    const QString registro = casellaRegistro->text();
    if (registro.isEmpty()) return;
    if (registro.size() == 1 && registro.at(0) >= QLatin1Char('1')
        && registro.at(0) <= QLatin1Char('9'))
        gChiaveProtocollo = QStringLiteral("co") + registro;
    // A counter that cannot be read, or whose next number would not fit the box, proposes
    // nothing: the box keeps what it holds.
    const qint32 numero = ProponiProtocollo(kPosizioneProposta, vendite::kMassimoCorrispettivo);
    if (numero > 0) text2->setText(QString::number(numero));
}

void FinestraVendita::text2_LostFocus()
{
    if (!m_d.revisione) text3->setText(TEXT1->Text());
    const QString chiave
        = casellaRegistro->text() + text2->text().rightJustified(5, QLatin1Char('0'));
    // A revised document's own register lines go when it is saved: its number is free.
    const QString propria = m_letta ? vendite::ChiaveRegistro(m_prima) : QString();
    QString valore, primaria;
    bool trovato = false;
    if (m_d.corrispettivi) {
        ApriIc();
        if (gEsitoArchivio == 0) {
            RecIc r;
            trovato = VmxGet(hIc, 10, 1, chiave, valore, primaria, r) == 0;
        }
    } else {
        ApriIv();
        if (gEsitoArchivio == 0) {
            RecIv r;
            trovato = VmxGet(hIv, 10, 1, chiave, valore, primaria, r) == 0;
        }
    }
    if (trovato && chiave != propria) {
        Beep();
        MsgBox(m_d.corrispettivi ? QStringLiteral("Documento già registrato")
                                 : QStringLiteral("Fattura già registrata"),
            vbExclamation, QStringLiteral("Errore"));
        text2->setFocus();
    }
    if (m_d.corrispettivi)
        ChiudiIc();
    else
        ChiudiIv();
}

void FinestraVendita::text3_GotFocus()
{
    // A revision's date boxes keep their mask and the date loaded.
    if (!m_d.revisione) PreparaCampoData(text3);
}

void FinestraVendita::text3_LostFocus()
{
    if (text3->Text() == dataIntatta()) text3->setText(TEXT1->Text());
    QString copia = text3->Text();
    const bool valida = m_d.dataDocumentoNellAnno ? ControllaDataAnno(copia) : ControllaData(copia);
    if (!valida) text3->setFocus();
}

void FinestraVendita::text4_GotFocus()
{
    text4->setSelection(0, 100);
}

void FinestraVendita::rifNumero_GotFocus()
{
    rifNumero->setSelection(0, 100);
}

void FinestraVendita::rifData_GotFocus()
{
    if (!m_d.revisione) PreparaCampoData(rifData);
}

void FinestraVendita::rifData_LostFocus()
{
    // No default here: the credited invoice's date must be typed.
    QString copia = rifData->Text();
    if (!ControllaData(copia)) rifData->setFocus();
}

void FinestraVendita::text5_GotFocus()
{
    // The hint comes with the search keys (ricerca::Collega).
    if (m_d.selezionaConto) text5->setSelection(0, 100);
}

void FinestraVendita::Text5_LostFocus()
{
    const QString testo = text5->text();
    if (testo.isEmpty()) return;
    QString valore, chiave;
    gEsitoArchivio = VmxGet(hPc, 1, 1, testo, valore, chiave, rPc);
    if (gEsitoArchivio == 0 && rPc.livello == QLatin1String(m_d.livelloConto)) return;
    Beep();
    text5->setFocus();
}

void FinestraVendita::Command1_Click()
{
    if (!m_d.registra) return;
    if (m_d.revisione && !m_letta) {
        // Nothing was loaded that the save could replace.
        Beep();
        return;
    }
    const primanota::Rimozione vecchia = m_d.revisione ? sostituita() : primanota::Rimozione {};
    if (!m_d.registra(*this, m_d.revisione ? &vecchia : nullptr)) return;
    if (m_d.revisione)
        ChiudiFinestra(this);
    else
        svuota();
}

void FinestraVendita::Command2_Click()
{
    menu::MostraFinestra(QStringLiteral("RCLIENTE"));
}

void FinestraVendita::Command3_Click()
{
    menu::MostraFinestra(QStringLiteral("RPC"));
}

void FinestraVendita::Command4_Click()
{
    if (m_d.revisione)
        elimina();
    else
        ChiudiFinestra(this);
}

// "&Elimina": the registration removed as one unit, then the window closes; one no longer there
// has nothing left to remove. A refusal (a settled due date) or a failure keeps the window.
void FinestraVendita::elimina()
{
    bool presente = m_letta;
    if (presente) {
        ApriMc();
        if (gEsitoArchivio == 0) {
            QString valore, chiave;
            RecMc riga;
            presente = VmxGet(hMc, 8, 1, m_numreg, valore, chiave, riga) != vmx::NON_TROVATO;
            ChiudiMc();
        }
    }
    if (presente) {
        const primanota::EsitoRimozione esito
            = primanota::RimuoviRegistrazione(sostituita(), m_d.revisione->posSblocco);
        if (esito == primanota::EsitoRimozione::Saldata
            || esito == primanota::EsitoRimozione::Fallita)
            return;
    }
    ChiudiFinestra(this);
}

std::array<vendite::RigaDocumento, vendite::kRighe> FinestraVendita::righeDocumento() const
{
    return righe->righeDocumento();
}

void FinestraVendita::vaiA(Campo campo, int riga)
{
    const bool inRiga = riga >= 0 && riga < vendite::kRighe;
    QWidget* w = nullptr;
    switch (campo) {
    case Campo::DataReg:
        w = TEXT1;
        break;
    case Campo::DataDoc:
        w = text3;
        break;
    case Campo::NumDoc:
        w = text2;
        break;
    case Campo::Cliente:
        w = text5;
        break;
    case Campo::Importo:
        w = text6;
        break;
    case Campo::Contropartita:
        if (inRiga) w = righe->controp[riga];
        break;
    case Campo::Imponibile:
        if (inRiga) w = righe->imponibile[riga];
        break;
    case Campo::CodiceIva:
        if (inRiga) w = righe->codiva[riga];
        break;
    case Campo::RiferimentoNumero:
        w = rifNumero;
        break;
    case Campo::RiferimentoData:
        w = rifData;
        break;
    default:
        break;
    }
    if (w) w->setFocus();
}

void FinestraVendita::svuota()
{
    text2->clear();
    text3->impostaMaschera(QString());
    text3->clear();
    text5->clear();
    text6->clear();
    if (rifNumero) {
        rifNumero->clear();
        rifData->impostaMaschera(QString());
        rifData->clear();
    }
    righe->svuota();
    TEXT1->setFocus();
}
