#include "primanota/acquisti/finestraacquisto.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/euro.h"
#include "archivio/globali.h"
#include "archivio/stampati.h"
#include "piattaforma/aiuto.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/acquisti/rimozioneacquisto.h"
#include "primanota/caratteri.h"
#include "primanota/registrazione.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using acquisti::Campo;
using acquisti::Modo;
using primanota::CarattereFisso;
using primanota::LarghezzaFissa;

namespace {

constexpr int kDecimaliEuro = 2;
// The register's look-up of Protocollo as the box is left.
constexpr int kPosizioneProtocollo = 3303;

primanota::Intestazione intestazione(const acquisti::DescrittoreFinestra& d)
{
    const bool euro = d.profilo->modo == Modo::Euro;
    return {
        .nome = d.nome,
        .titolo = d.titolo,
        .revisione = d.profilo->modo == Modo::Revisione,
        .etichettaDescrizione = QStringLiteral("Descrizione:"),
        .etichettaConto = QStringLiteral("Fornitore:"),
        .etichettaImporto = QString::fromUtf8(d.etichettaImporto),
        .lunghezzaNumero = 6,
        .lunghezzaDescrizione = d.lunghezzaDescrizione,
        .selezionaTesti = d.selezionaTesti,
        .selezionaConto = d.selezionaConto,
        .dataDocumentoNellAnno = false,
        .livelliConto = { QStringLiteral("f"), QStringLiteral("ag") },
        .ricercaConto = QStringLiteral("ricerca3"),
        .righe = {
            .livelli = { QStringLiteral("s"), QStringLiteral("f"), QStringLiteral("ag") },
            .selezionaConto = d.selezionaConto,
            .indetraibile = true,
            .regola = euro ? RigheDocumento::RegolaIva::Euro : RigheDocumento::RegolaIva::Lire,
        },
    };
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

acquisti::DescrittoreFinestra acquisti::InEuro(
    DescrittoreFinestra lire, const char* nome, const char* titolo, const Profilo* profilo)
{
    lire.nome = nome;
    lire.titolo = titolo;
    lire.profilo = profilo;
    return lire;
}

FinestraAcquisto::FinestraAcquisto(const acquisti::DescrittoreFinestra& d)
    : FinestraDocumento(intestazione(d))
    , Label7(new QLabel(QStringLiteral("Protocollo:"), this))
    , text7(new CampoTesto(this))
    , m_d(d)
{
    if (!fattura()) {
        creaRiferimento(
            QStringLiteral("Riferimento partita:"), QString::fromUtf8(d.etichettaRifData));
    }
    if (!revisione()) {
        // An entry window stays open for one document after another; the other purchase entry
        // windows wait until it closes.
        Command2 = new QPushButton(QStringLiteral("&Nuovo fornitore"), this);
        Command3
            = new QPushButton(d.profilo->modo == Modo::Euro ? QStringLiteral("&Converti in Lire")
                                                            : QStringLiteral("Nuovo &sottoconto"),
                this);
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
    impostaCaselle();
    text7->setFont(CarattereFisso());
    text7->setMaxLength(5);
    text7->setFixedWidth(LarghezzaFissa(6));
    primanota::SoloCaratteri(text7, QStringLiteral("0123456789"));
    text6->impostaIntervallo(0, 99999999999.0);
    text6->setFixedWidth(
        QFontMetrics(CarattereFisso()).horizontalAdvance(QStringLiteral(" 99.999.999.999,99 ")));

    QHBoxLayout* seconda = linea({ text4, Label7, text7 });
    if (FrameRiferimento) {
        for (QWidget* e :
            std::initializer_list<QWidget*> { FrameRiferimento, LabelRifNumero, LabelRifData })
            etichettaRiferimento(e);
        seconda->insertSpacing(seconda->count() - 1, 12);
        seconda->insertWidget(seconda->count() - 1, FrameRiferimento);
    }
    disponi(testata(seconda, true), true, true);
    if (Command3 && m_d.profilo->modo == Modo::Euro)
        Command3->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));

    collega();
    // A document is converted, saved, left or removed only by a button pressed on purpose.
    if (m_d.profilo->modo != Modo::Lire) focus::InvioSenzaPulsanti(this);
    aiuto::Imposta(this, m_d.aiuto);
    focus::SuUscita(casellaRegistro, [this] { registro_LostFocus(); });
    focus::SuEntrata(text2, [this] { text2_GotFocus(); });
    focus::SuEntrata(text7, [this] { text7_GotFocus(); });
    focus::SuUscita(
        text7, [this] { text7_LostFocus(); }, [this] { return text7_Valido(); });

    ordineTab({ text1, casellaRegistro, text2, text3, text4, text7 });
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
    const bool mcAperto = gEsitoArchivio == 0;
    ApriTt();
    const bool ttAperto = gEsitoArchivio == 0;
    RecMc prima;
    // An archive that did not open (reported) has no rows to show, nor to save over.
    m_letta = mcAperto && ttAperto && leggiPrima(gRegistrazione, m_d.posizioneRiga, prima);
    // Nothing is shown from a line that could not be read, and there is nothing to save over;
    // nor over a document whose rows were read in part.
    if (m_letta) {
        m_prima = prima;
        mostraPrima(m_d.posizioneFornitore, fattura() ? prima.avere : prima.dare);
        text2->setText(Format(prima.numdoc, QStringLiteral("######")));
        text7->setText(Format(prima.protocollo, QStringLiteral("#####")));
        if (rifNumero) rifNumero->setText(Format(prima.partita.right(6), QStringLiteral("######")));
        m_letta = righe->mostraDigitate(gRegistrazione, m_d.posizioneRiga);
    }
    Command1->setEnabled(m_letta);
    if (mcAperto) ChiudiMc();
    if (ttAperto) ChiudiTt();
}

acquisti::Revisione FinestraAcquisto::revisioneCaricata() const
{
    acquisti::Revisione r;
    // Its own register lines do not make the loaded protocol taken.
    r.regprot = m_prima.registro + m_prima.protocollo;
    r.rimozione = acquisti::RimozioneAcquisto(m_d.profilo->tipo, m_prima.numreg, m_prima);
    return r;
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
        vaiA(esito);
        return;
    }
    if (revisione()) {
        ChiudiFinestra(this);
        return;
    }
    acquisti::SvuotaDopoRegistrazione(d);
    svuota(d);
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

void FinestraAcquisto::text7_GotFocus()
{
    if (m_d.posizioneProposta > 0)
        proponiNumero(text7, QStringLiteral("prot"), m_d.posizioneProposta);
    else if (m_d.selezionaProtocollo)
        text7->setSelection(0, 100);
}

std::optional<bool> FinestraAcquisto::protocolloLibero() const
{
    const QString chiave
        = casellaRegistro->text() + text7->text().rightJustified(5, QLatin1Char('0'));
    ApriIa();
    if (gEsitoArchivio != 0) return std::nullopt;
    QString valore, primaria;
    RecIa r;
    const EsitoChiave esito = LetturaChiave(
        VmxGet(hIa, 11, 1, chiave, valore, primaria, r), catalogo::ia.numero, kPosizioneProtocollo);
    ChiudiIa();
    if (esito == EsitoChiave::Fallita) return std::nullopt;
    bool trovato = esito == EsitoChiave::Trovata;
    // A revised document's own protocol is free for it.
    if (revisione() && m_letta && chiave == m_prima.registro + m_prima.protocollo) trovato = false;
    if (!trovato) return true;
    Beep();
    MsgBox(QStringLiteral("Protocollo già registrato"), vbExclamation, QStringLiteral("Errore"));
    return false;
}

bool FinestraAcquisto::text7_Valido() const
{
    // A register that could not be opened or read has been told: the protocol is neither taken
    // nor free, and the save checks it again under the counter's lock.
    return protocolloLibero().value_or(true);
}

void FinestraAcquisto::text7_LostFocus()
{
    // A register or mark that could not be read leaves the protocol unchecked: the focus stays,
    // and the next leave reads again.
    const std::optional<bool> libero = protocolloLibero();
    if (libero != true || (!revisione() && !ControllaRegistroAcquisti(text1->Text())))
        text7->setFocus();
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
    // Disabled with the focus, the button would hand it on to "&Annulla": the save takes it.
    if (Command3->hasFocus()) Command1->setFocus();
    Command3->setEnabled(false);
}

void FinestraAcquisto::Command4_Click()
{
    if (revisione())
        elimina(revisioneCaricata().rimozione, m_d.profilo->posizioni.sblocco);
    else
        ChiudiFinestra(this);
}

void FinestraAcquisto::vaiA(const acquisti::EsitoAcquisto& esito)
{
    if (esito.oltreIlMassimo) massimoGiaDetto();
    vaiACasella(esito.campo, esito.riga,
        { { Campo::Fornitore, text5 }, { Campo::NumDoc, text2 }, { Campo::Importo, text6 },
            { Campo::Protocollo, text7 }, { Campo::RifNumero, rifNumero },
            { Campo::RifData, rifData } });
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
