#include "primanota/acquisti/finestraacquisto.h"

#include "archivio/catalogo.h"
#include "archivio/contatori.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/euro.h"
#include "archivio/globali.h"
#include "archivio/stampati.h"
#include "piattaforma/aiuto.h"
#include "piattaforma/campi.h"
#include "piattaforma/finestre.h"
#include "piattaforma/focus.h"
#include "piattaforma/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx.h"
#include "primanota/acquisti/rimozioneacquisto.h"
#include "primanota/caratteri.h"
#include "primanota/registrazione.h"
#include "primanota/righedocumento.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"
#include "shell/ricerca.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

using acquisti::Campo;
using acquisti::Modo;
using primanota::CarattereFisso;
using primanota::LarghezzaFissa;

namespace {

constexpr int kDecimaliEuro = 2;
// A masked date box the user has emptied.
const QString kDataSvuotata = QStringLiteral("__/__/____");
const QString kCifre = QStringLiteral("0123456789");

bool registroValido(const QString& r)
{
    return r.size() == 1 && r.at(0) >= QLatin1Char('1') && r.at(0) <= QLatin1Char('9');
}

RigheDocumento::Opzioni opzioniRighe(const acquisti::DescrittoreFinestra& d)
{
    RigheDocumento::Opzioni o;
    o.livelli = { QStringLiteral("s"), QStringLiteral("f"), QStringLiteral("ag") };
    o.selezionaConto = d.selezionaConto;
    o.indetraibile = true;
    o.regola = d.profilo->modo == Modo::Euro ? RigheDocumento::RegolaIva::Euro
                                             : RigheDocumento::RegolaIva::Lire;
    return o;
}

// The captions of the reference to the credited invoice: smaller, in purple.
void etichettaRiferimento(QWidget* w)
{
    QFont f = w->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    w->setFont(f);
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QColor(128, 0, 128));
    w->setPalette(p);
}

} // namespace

FinestraAcquisto::FinestraAcquisto(const acquisti::DescrittoreFinestra& d)
    : Label1(new QLabel(QStringLiteral("Data reg.:"), this))
    , text1(new CampoData(this))
    , LabelRegistro(new QLabel(QStringLiteral("Registro:"), this))
    , casellaRegistro(new CampoTesto(this))
    , Label2(new QLabel(QStringLiteral("N. doc.:"), this))
    , text2(new CampoTesto(this))
    , Label3(new QLabel(QStringLiteral("Data doc.:"), this))
    , text3(new CampoTesto(this))
    , Label4(new QLabel(QStringLiteral("Descrizione:"), this))
    , text4(new CampoTesto(this))
    , Label7(new QLabel(QStringLiteral("Protocollo:"), this))
    , text7(new CampoTesto(this))
    , Label5(new QLabel(QStringLiteral("Fornitore:"), this))
    , text5(new CampoTesto(this))
    , Label6(new QLabel(QString::fromUtf8(d.etichettaImporto), this))
    , text6(new CampoNumero(this))
    , righe(new RigheDocumento(opzioniRighe(d), this))
    , Command1(new QPushButton(QStringLiteral("&Registra"), this))
    , m_d(d)
{
    setObjectName(QLatin1String(d.nome));
    setWindowTitle(QString::fromUtf8(d.titolo));
    setAttribute(Qt::WA_DeleteOnClose);
    if (!fattura()) {
        FrameRiferimento = new QGroupBox(QStringLiteral("Riferimento partita:"), this);
        LabelRifNumero = new QLabel(QStringLiteral("N."), FrameRiferimento);
        rifNumero = new CampoTesto(FrameRiferimento);
        LabelRifData = new QLabel(QString::fromUtf8(d.etichettaRifData), FrameRiferimento);
        rifData = new CampoTesto(FrameRiferimento);
    }
    if (revisione()) {
        Command4 = new QPushButton(QStringLiteral("&Elimina"), this);
    } else {
        // An entry window stays open for one document after another; the other purchase entry
        // windows wait until it closes.
        Command2 = new QPushButton(QStringLiteral("&Nuovo fornitore"), this);
        Command3
            = new QPushButton(d.profilo->modo == Modo::Euro ? QStringLiteral("&Converti in Lire")
                                                            : QStringLiteral("Nuovo &sottoconto"),
                this);
        Command4 = new QPushButton(QStringLiteral("&Annulla"), this);
        menu::AbilitaAcquisti(objectName(), false);
    }
    costruisci();
    Form_Load();
}

FinestraAcquisto::~FinestraAcquisto()
{
    if (!revisione()) menu::AbilitaAcquisti(objectName(), true);
}

void FinestraAcquisto::closeEvent(QCloseEvent* e)
{
    // The other purchase windows can be opened as soon as this one is gone from the screen.
    if (!revisione()) menu::AbilitaAcquisti(objectName(), true);
    QWidget::closeEvent(e);
}

void FinestraAcquisto::costruisci()
{
    QList<QLineEdit*> testi { text1, casellaRegistro, text2, text3, text4, text7, text5, text6 };
    if (rifNumero) testi << rifNumero << rifData;
    for (QLineEdit* c : testi) c->setFont(CarattereFisso());
    text1->setFixedWidth(LarghezzaFissa(11));
    casellaRegistro->setMaxLength(1);
    casellaRegistro->setFixedWidth(LarghezzaFissa(2));
    text2->setMaxLength(6);
    text2->setFixedWidth(LarghezzaFissa(7));
    text3->setFixedWidth(LarghezzaFissa(11));
    text4->setMaxLength(m_d.lunghezzaDescrizione);
    text4->setFixedWidth(LarghezzaFissa(m_d.lunghezzaDescrizione + 1));
    text7->setMaxLength(5);
    text7->setFixedWidth(LarghezzaFissa(6));
    primanota::SoloCaratteri(casellaRegistro, QStringLiteral("123456789"));
    primanota::SoloCaratteri(text2, kCifre);
    primanota::SoloCaratteri(text7, kCifre);
    campi::LimitaDigitazione(text5, 30);
    text5->setFixedWidth(LarghezzaFissa(31));
    text6->impostaIntervallo(0, 99999999999.0);
    text6->setFixedWidth(
        QFontMetrics(CarattereFisso()).horizontalAdvance(QStringLiteral(" 99.999.999.999,99 ")));
    if (revisione()) {
        // A revision shows a registered document: its dates are masked from the start.
        text3->impostaMaschera(kMascheraData);
        if (rifData) rifData->impostaMaschera(kMascheraData);
    }

    const auto riga = [](std::initializer_list<QWidget*> controlli) {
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
        riga({ text1, LabelRegistro, casellaRegistro, Label2, text2, Label3, text3 }), 0, 1);
    testata->addWidget(Label4, 1, 0);
    QHBoxLayout* seconda = riga({ text4, Label7, text7 });
    if (rifNumero) {
        rifNumero->setMaxLength(5);
        rifNumero->setFixedWidth(LarghezzaFissa(6));
        primanota::SoloCaratteri(rifNumero, kCifre);
        rifData->setFixedWidth(LarghezzaFissa(11));
        for (QWidget* e :
            std::initializer_list<QWidget*> { FrameRiferimento, LabelRifNumero, LabelRifData })
            etichettaRiferimento(e);
        for (QLineEdit* c : { rifNumero, rifData }) c->setFont(CarattereFisso());
        auto* riferimento = new QHBoxLayout(FrameRiferimento);
        riferimento->addWidget(LabelRifNumero);
        riferimento->addWidget(rifNumero);
        riferimento->addSpacing(12);
        riferimento->addWidget(LabelRifData);
        riferimento->addWidget(rifData);
        seconda->insertSpacing(seconda->count() - 1, 12);
        seconda->insertWidget(seconda->count() - 1, FrameRiferimento);
    }
    testata->addLayout(seconda, 1, 1);
    testata->addWidget(LineaOrizzontale(this), 2, 0, 1, 2);
    testata->addWidget(Label5, 3, 0);
    testata->addLayout(riga({ text5, Label6, text6 }), 3, 1);

    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    if (Command2) Command2->setIcon(QIcon::fromTheme(QStringLiteral("contact-new")));
    if (Command3)
        Command3->setIcon(
            QIcon::fromTheme(m_d.profilo->modo == Modo::Euro ? QStringLiteral("view-refresh")
                                                             : QStringLiteral("list-add")));
    Command4->setIcon(QIcon::fromTheme(
        revisione() ? QStringLiteral("edit-delete") : QStringLiteral("dialog-cancel")));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    for (QPushButton* b : { Command1, Command2, Command3, Command4 })
        if (b) pulsanti->addWidget(b);
    if (!revisione()) pulsanti->addStretch();

    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(testata);
    tutto->addWidget(LineaOrizzontale(this));
    tutto->addWidget(righe);
    tutto->addWidget(LineaOrizzontale(this));
    tutto->addLayout(pulsanti);

    // No default button; Esc presses "&Annulla" in the entry windows, nothing in a revision.
    focus::ImpostaPulsanti(this, nullptr, revisione() ? nullptr : Command4);
    campi::VirgolaDalTastierino(this);
    aiuto::Imposta(this, m_d.aiuto);
    focus::SuUscita(text1, [this] { TEXT1_LostFocus(); });
    focus::SuEntrata(casellaRegistro, [this] { registro_GotFocus(); });
    focus::SuUscita(casellaRegistro, [this] { registro_LostFocus(); });
    focus::SuEntrata(text2, [this] { text2_GotFocus(); });
    focus::SuEntrata(text3, [this] { text3_GotFocus(); });
    focus::SuUscita(text3, [this] { text3_LostFocus(); });
    focus::SuEntrata(text4, [this] { text4_GotFocus(); });
    focus::SuEntrata(text7, [this] { text7_GotFocus(); });
    focus::SuUscita(text7, [this] { text7_LostFocus(); });
    if (rifData) {
        focus::SuEntrata(rifNumero, [this] { rifNumero_GotFocus(); });
        focus::SuEntrata(rifData, [this] { rifData_GotFocus(); });
        focus::SuUscita(rifData, [this] { rifData_LostFocus(); });
    }
    ricerca::Collega(text5, QStringLiteral("ricerca3"), QStringLiteral("RICERCAF"),
        [this] { text5->setText(primanota::DescrizioneScelta(text5->text())); });
    focus::SuEntrata(text5, [this] { text5_GotFocus(); });
    focus::SuUscita(text5, [this] { Text5_LostFocus(); });
    connect(Command1, &QPushButton::clicked, this, &FinestraAcquisto::Command1_Click);
    if (Command2) connect(Command2, &QPushButton::clicked, this, &FinestraAcquisto::Command2_Click);
    if (Command3) connect(Command3, &QPushButton::clicked, this, &FinestraAcquisto::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &FinestraAcquisto::Command4_Click);

    QList<QWidget*> ordine { text1, casellaRegistro, text2, text3, text4, text7 };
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

void FinestraAcquisto::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (std::exchange(m_caricata, true)) return;
    PosizionaFinestra(this, revisione() ? Posizione::Centrata : Posizione::Alta);
    text1->setFocus();
}

void FinestraAcquisto::Form_Load()
{
    if (m_d.descrizione) text4->setText(QString::fromUtf8(m_d.descrizione));
    if (!revisione()) casellaRegistro->setText(QStringLiteral("1"));
    text1->setText(gMascheraData);
    if (m_d.profilo->modo == Modo::Euro) inEuro();
    if (revisione()) caricaRegistrazione();
}

void FinestraAcquisto::caricaRegistrazione()
{
    ApriMc();
    ApriTt();
    QString valore, chiave;
    RecMc prima;
    gEsitoArchivio = VmxGet(hMc, 8, 1, gRegistrazione, valore, chiave, prima);
    SegnalaErroreArchivio(OpLettura, catalogo::mc.numero, m_d.posizioneRiga);
    m_letta = gEsitoArchivio == 0;
    // Nothing is shown from a line that could not be read, and there is nothing to save over.
    Command1->setEnabled(m_letta);
    if (m_letta) {
        m_prima = prima;
        const auto data
            = [](const QString& archivio) { return DataConBarre(DataDaArchivio(archivio)); };
        text1->setText(data(prima.datareg));
        text2->setText(Format(prima.numdoc, QStringLiteral("######")));
        text3->setText(data(prima.datadoc));
        text4->setText(prima.descrizione);
        RecPc fornitore;
        gEsitoArchivio = VmxGet(hPc, 0, 1, prima.conto, valore, chiave, fornitore);
        SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, m_d.posizioneFornitore);
        if (gEsitoArchivio == 0) text5->setText(fornitore.descrizione);
        text6->setValue(fattura() ? prima.avere : prima.dare);
        text7->setText(Format(prima.protocollo, QStringLiteral("#####")));
        casellaRegistro->setText(prima.registro);
        if (rifNumero) {
            // The reference ends with the credited invoice's date and number.
            rifNumero->setText(Format(prima.partita.right(6), QStringLiteral("######")));
            rifData->setText(data(prima.partita.right(14).left(8)));
        }
    }
    righe->mostraDigitate(gRegistrazione);
    ChiudiMc();
    ChiudiTt();
}

acquisti::Revisione FinestraAcquisto::revisioneCaricata() const
{
    acquisti::Revisione r;
    // Its own register lines do not make the loaded protocol taken.
    r.regprot = m_prima.registro + m_prima.protocollo;
    r.rimozione = acquisti::RimozioneAcquisto(m_d.profilo->tipo, m_prima.numreg, m_prima);
    return r;
}

bool FinestraAcquisto::ancoraRegistrata() const
{
    ApriMc();
    if (gEsitoArchivio != 0) return true;
    QString valore, chiave;
    RecMc riga;
    const int esito = VmxGet(hMc, 8, 1, m_prima.numreg, valore, chiave, riga);
    ChiudiMc();
    // Only "not found" says it is gone; any other failure is met again by the removal.
    return esito != vmx::NON_TROVATO;
}

void FinestraAcquisto::inEuro()
{
    for (int i = 0; i < primanota::kRigheDocumento; ++i) {
        righe->imponibile[i]->impostaDecimali(kDecimaliEuro);
        righe->importoiva[i]->impostaDecimali(kDecimaliEuro);
    }
    text6->impostaDecimali(kDecimaliEuro);
    righe->impostaRegolaIva(RigheDocumento::RegolaIva::Euro);
    Command3->setEnabled(true);
    Command1->setEnabled(false);
}

acquisti::DocumentoAcquisto FinestraAcquisto::documento() const
{
    acquisti::DocumentoAcquisto d;
    d.datareg = text1->Text();
    d.numdoc = text2->text();
    d.datadoc = text3->Text();
    d.descrizione = text4->text();
    d.fornitore = text5->text();
    d.importoTesto = text6->text();
    d.importo = text6->Value();
    d.protocollo = text7->text();
    d.registro = casellaRegistro->text();
    if (rifNumero) {
        d.rifNumero = rifNumero->text();
        d.rifData = rifData->Text();
    }
    d.righe = righe->righeDocumento();
    return d;
}

void FinestraAcquisto::Command1_Click()
{
    if (revisione() && !m_letta) return;
    acquisti::DocumentoAcquisto d = documento();
    const acquisti::Revisione caricata = revisione() ? revisioneCaricata() : acquisti::Revisione {};
    const acquisti::EsitoAcquisto esito
        = acquisti::RegistraAcquisto(d, *m_d.profilo, revisione() ? &caricata : nullptr);
    // The save may have filled the document date and moved the protocol to the next free one.
    text3->setText(d.datadoc);
    text7->setText(d.protocollo);
    if (esito.esito != acquisti::Esito::Registrato) {
        vaiA(esito.campo, esito.riga);
        return;
    }
    if (revisione()) {
        ChiudiFinestra(this);
        return;
    }
    acquisti::SvuotaDopoRegistrazione(d);
    svuota(d);
}

QString FinestraAcquisto::dataIntatta() const
{
    return revisione() ? kDataSvuotata : gMascheraData;
}

void FinestraAcquisto::TEXT1_LostFocus()
{
    LasciaDataRegistrazione(text1, dataIntatta());
}

void FinestraAcquisto::registro_GotFocus()
{
    casellaRegistro->setSelection(0, 100);
}

void FinestraAcquisto::registro_LostFocus()
{
    // Register 1 unless the box holds one of the nine registers, however its text got there.
    if (!registroValido(casellaRegistro->text())) casellaRegistro->setText(QStringLiteral("1"));
}

void FinestraAcquisto::text2_GotFocus()
{
    if (m_d.selezionaTesti) text2->setSelection(0, 100);
}

void FinestraAcquisto::text3_GotFocus()
{
    // A revision's date boxes keep their mask and the date loaded.
    if (!revisione()) PreparaCampoData(text3);
}

void FinestraAcquisto::text3_LostFocus()
{
    if (text3->Text() == dataIntatta()) text3->setText(text1->Text());
    QString copia = text3->Text();
    if (!ControllaData(copia)) text3->setFocus();
}

void FinestraAcquisto::text4_GotFocus()
{
    if (m_d.selezionaTesti) text4->setSelection(0, 100);
}

void FinestraAcquisto::text7_GotFocus()
{
    if (m_d.posizioneProposta > 0)
        propostaProtocollo();
    else if (m_d.selezionaProtocollo)
        text7->setSelection(0, 100);
}

void FinestraAcquisto::propostaProtocollo()
{
    const QString registro = casellaRegistro->text();
    if (registro.isEmpty()) return;
    if (registroValido(registro)) gChiaveProtocollo = QStringLiteral("prot") + registro;
    // A counter that cannot be read proposes nothing: the box keeps what it holds.
    const qint32 numero = ProponiProtocollo(m_d.posizioneProposta);
    if (numero > 0) text7->setText(QString::number(numero));
}

void FinestraAcquisto::text7_LostFocus()
{
    const QString chiave
        = casellaRegistro->text() + text7->text().rightJustified(5, QLatin1Char('0'));
    bool trovato = false;
    ApriIa();
    if (gEsitoArchivio == 0) {
        QString valore, primaria;
        RecIa r;
        gEsitoArchivio = VmxGet(hIa, 11, 1, chiave, valore, primaria, r);
        trovato = gEsitoArchivio == 0;
    }
    ChiudiIa();
    // A revised document's own protocol is free for it.
    if (revisione() && m_letta && chiave == m_prima.registro + m_prima.protocollo) trovato = false;
    if (trovato) {
        Beep();
        MsgBox(
            QStringLiteral("Protocollo già registrato"), vbExclamation, QStringLiteral("Errore"));
        text7->setFocus();
        return;
    }
    if (!revisione()) ControllaRegistroAcquisti(text1->Text());
}

void FinestraAcquisto::rifNumero_GotFocus()
{
    if (m_d.selezionaTesti) rifNumero->setSelection(0, 100);
}

void FinestraAcquisto::rifData_GotFocus()
{
    if (!revisione()) PreparaCampoData(rifData);
}

void FinestraAcquisto::rifData_LostFocus()
{
    // No default: the credited invoice's date must be typed.
    QString copia = rifData->Text();
    if (!ControllaData(copia)) rifData->setFocus();
}

void FinestraAcquisto::text5_GotFocus()
{
    // The hint comes with the search keys (ricerca::Collega).
    if (m_d.selezionaConto) text5->setSelection(0, 100);
}

void FinestraAcquisto::Text5_LostFocus()
{
    const QString testo = text5->text();
    if (testo.isEmpty()) return;
    QString valore, chiave;
    gEsitoArchivio = VmxGet(hPc, 1, 1, testo, valore, chiave, rPc);
    if (gEsitoArchivio == 0
        && (rPc.livello == QLatin1String("f") || rPc.livello == QLatin1String("ag")))
        return;
    Beep();
    text5->setFocus();
}

void FinestraAcquisto::Command2_Click()
{
    menu::MostraFinestra(QStringLiteral("regforn"));
}

void FinestraAcquisto::Command3_Click()
{
    if (m_d.profilo->modo == Modo::Euro)
        convertiInLire();
    else
        menu::MostraFinestra(QStringLiteral("RPC"));
}

void FinestraAcquisto::convertiInLire()
{
    // Each box holds what it shows: it stored its value when it was left, at the latest when
    // the button took the focus.
    QList<CampoNumero*> importi { text6 };
    for (int i = 0; i < primanota::kRigheDocumento; ++i)
        importi << righe->imponibile[i] << righe->importoiva[i];
    for (CampoNumero* n : importi) {
        n->setValue(InLire(n->Value()));
        n->impostaDecimali(0);
    }
    // From now on the rows are in lire: a VAT proposed in cents could never balance the total.
    righe->impostaRegolaIva(RigheDocumento::RegolaIva::Lire);
    Command1->setEnabled(true);
    Command3->setEnabled(false);
}

void FinestraAcquisto::Command4_Click()
{
    // "&Elimina" removes the loaded document as one unit; one already gone just closes the
    // window, one that cannot be removed keeps it open.
    if (revisione() && m_letta && ancoraRegistrata()) {
        const primanota::EsitoRimozione esito = primanota::RimuoviRegistrazione(
            revisioneCaricata().rimozione, m_d.profilo->posizioni.sblocco);
        if (esito == primanota::EsitoRimozione::Saldata
            || esito == primanota::EsitoRimozione::Fallita)
            return;
    }
    ChiudiFinestra(this);
}

void FinestraAcquisto::vaiA(Campo campo, int riga)
{
    const bool inRiga = riga >= 0 && riga < acquisti::kRighe;
    QWidget* w = nullptr;
    switch (campo) {
    case Campo::Fornitore:
        w = text5;
        break;
    case Campo::NumDoc:
        w = text2;
        break;
    case Campo::Importo:
        w = text6;
        break;
    case Campo::Protocollo:
        w = text7;
        break;
    case Campo::RifNumero:
        w = rifNumero;
        break;
    case Campo::RifData:
        w = rifData;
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
    case Campo::Nessuno:
        break;
    }
    if (w) w->setFocus();
}

void FinestraAcquisto::svuota(const acquisti::DocumentoAcquisto& d)
{
    text1->setText(d.datareg);
    text2->setText(d.numdoc);
    text3->impostaMaschera(QString());
    text3->setText(d.datadoc);
    text4->setText(d.descrizione);
    text5->setText(d.fornitore);
    text6->clear();
    text7->setText(d.protocollo);
    casellaRegistro->setText(d.registro);
    if (rifNumero) {
        rifNumero->setText(d.rifNumero);
        rifData->impostaMaschera(QString());
        rifData->setText(d.rifData);
    }
    righe->svuota();
    if (m_d.profilo->modo == Modo::Euro) inEuro();
    text1->setFocus();
}
