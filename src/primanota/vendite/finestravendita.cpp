#include "primanota/vendite/finestravendita.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/stampati.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/caratteri.h"
#include "primanota/registrazione.h"
#include "primanota/vendite/rimozionevendita.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

using vendite::Campo;

namespace {

constexpr int kPosizioneProposta = 274;
// The register's look-up of N. doc. as the box is left.
constexpr int kPosizioneNumero = 3302;

QStringList livelli(const char* lettere)
{
    QStringList out;
    for (const char* c = lettere; *c; ++c) out << QString(QLatin1Char(*c));
    return out;
}

primanota::Intestazione intestazione(const vendite::DescrittoreFinestra& d)
{
    return {
        .nome = d.nome,
        .titolo = d.titolo,
        .revisione = d.revisione != nullptr,
        .etichettaDescrizione = QString::fromUtf8(d.etichettaDescrizione),
        .etichettaConto = QString::fromUtf8(d.etichettaConto),
        .etichettaImporto = QString::fromUtf8(d.etichettaImporto),
        // The register keys hold five digits.
        .lunghezzaNumero = 5,
        .lunghezzaDescrizione = 25,
        .selezionaTesti = true,
        .selezionaConto = d.selezionaConto,
        .dataDocumentoNellAnno = d.dataDocumentoNellAnno,
        .livelliConto = { QString::fromLatin1(d.livelloConto) },
        .ricercaConto = QString::fromLatin1(d.ricercaConto),
        .righe = {
            .livelli = livelli(d.livelliContropartita),
            .selezionaConto = d.selezionaContropartita,
            .scorporo = d.scorporo,
            .soloPositivi = d.importiPositivi,
        },
    };
}

} // namespace

vendite::DescrittoreFinestra vendite::InRevisione(
    DescrittoreFinestra entrata, const char* nome, const char* titolo, const Revisione* revisione)
{
    entrata.nome = nome;
    entrata.titolo = titolo;
    entrata.descrizione = "";
    entrata.nuovoCliente = false;
    entrata.revisione = revisione;
    return entrata;
}

FinestraVendita::FinestraVendita(const vendite::DescrittoreFinestra& d)
    : FinestraDocumento(intestazione(d))
    , TEXT1(text1)
    , m_d(d)
{
    if (d.riferimento)
        creaRiferimento(QStringLiteral("Riferimento partita"), QStringLiteral("Data"));
    if (d.nuovoCliente) Command2 = new QPushButton(QStringLiteral("&Nuovo cliente"), this);
    if (!d.revisione) Command3 = new QPushButton(QStringLiteral("Nuovo &sottoconto"), this);
    costruisci();
    Form_Load();
}

void FinestraVendita::costruisci()
{
    impostaCaselle();
    text6->impostaIntervallo(-9999999999.0, 99999999999.0);
    text6->setFixedWidth(QFontMetrics(primanota::CarattereFisso())
                             .horizontalAdvance(QStringLiteral(" -9.999.999.999 ")));
    // The reference to the credited invoice stands at the end of Descrizione's line.
    QHBoxLayout* descrizione = linea({ text4 });
    if (FrameRiferimento) descrizione->addWidget(FrameRiferimento);
    disponi(testata(descrizione, false), false, false);
    Command1->setEnabled(m_d.registra != nullptr);

    collega();
    // A document is saved, left or removed only by a button pressed on purpose.
    focus::InvioSenzaPulsanti(this);
    focus::SuUscita(casellaRegistro, [this] { registro_LostFocus(); });
    focus::SuEntrata(text2, [this] { text2_GotFocus(); });
    focus::SuUscita(
        text2, [this] { text2_LostFocus(); }, [this] { return text2_Valido(); });

    QList<QWidget*> ordine { text1, casellaRegistro, text2, text3, text4 };
    if (m_d.registroDopoNumero) ordine.move(1, 2);
    ordineTab(ordine);
}

void FinestraVendita::Form_Load()
{
    if (m_d.revisione) {
        caricaRegistrazione();
        return;
    }
    text4->setText(QString::fromUtf8(m_d.descrizione));
    casellaRegistro->setText(QStringLiteral("1"));
    text1->setText(gMascheraData);
}

// The registration as it was typed, read and nothing else: it stays in the archives until
// "&Registra" or "&Elimina" removes it.
void FinestraVendita::caricaRegistrazione()
{
    const vendite::Revisione& rv = *m_d.revisione;
    m_numreg = gRegistrazione;
    ApriMc();
    const bool mcAperto = gEsitoArchivio == 0;
    ApriTt();
    const bool ttAperto = gEsitoArchivio == 0;
    RecMc prima;
    // An archive that did not open (reported) has no rows to show, nor to save over.
    m_letta = mcAperto && ttAperto && leggiPrima(m_numreg, rv.posLettura, prima)
        && prima.numreg == m_numreg;
    // Nothing is shown from a read that failed: the boxes stay empty and "&Registra" refuses.
    if (m_letta) {
        m_prima = prima;
        mostraPrima(rv.posConto, rv.importoInAvere ? m_prima.avere : m_prima.dare);
        const auto numero = [](const QString& cifre) {
            const qint64 n = cifre.toLongLong();
            return n == 0 ? QString() : QString::number(n);
        };
        text2->setText(numero(m_prima.numdoc));
        if (rifNumero) rifNumero->setText(numero(m_prima.partita.right(6)));
        // Rows read in part are no document to save over the whole one.
        m_letta = righe->mostraDigitate(m_numreg, rv.posLettura);
    }
    if (mcAperto) ChiudiMc();
    if (ttAperto) ChiudiTt();
}

primanota::Rimozione FinestraVendita::sostituita() const
{
    return vendite::RimozioneVendita(
        QString::fromLatin1(m_d.revisione ? m_d.revisione->tipo : ""), m_numreg, m_prima);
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
        proponiNumero(text2, QStringLiteral("co"), kPosizioneProposta);
    else
        text2->setSelection(0, 100);
}

void FinestraVendita::text2_LostFocus()
{
    if (!m_d.revisione) text3->setText(text1->Text());
    // A register that could not be read leaves the number unchecked: the next leave reads again.
    if (numeroLibero() != true) text2->setFocus();
}

bool FinestraVendita::text2_Valido() const
{
    // A register that could not be opened or read has been told: the number is neither taken
    // nor free, and the save checks it again under its lock.
    return numeroLibero().value_or(true);
}

std::optional<bool> FinestraVendita::numeroLibero() const
{
    const QString chiave
        = casellaRegistro->text() + text2->text().rightJustified(5, QLatin1Char('0'));
    // A revised document's own register lines go when it is saved: its number is free.
    const QString propria = m_letta ? vendite::ChiaveRegistro(m_prima) : QString();
    m_d.corrispettivi ? ApriIc() : ApriIv();
    if (gEsitoArchivio != 0) return std::nullopt;
    QString valore, primaria;
    EsitoChiave esito;
    if (m_d.corrispettivi) {
        RecIc r;
        esito = LetturaChiave(
            VmxGet(hIc, 10, 1, chiave, valore, primaria, r), catalogo::ic.numero, kPosizioneNumero);
        ChiudiIc();
    } else {
        RecIv r;
        esito = LetturaChiave(
            VmxGet(hIv, 10, 1, chiave, valore, primaria, r), catalogo::iv.numero, kPosizioneNumero);
        ChiudiIv();
    }
    if (esito == EsitoChiave::Fallita) return std::nullopt;
    if (esito == EsitoChiave::Assente || chiave == propria) return true;
    Beep();
    MsgBox(m_d.corrispettivi ? QStringLiteral("Documento già registrato")
                             : QStringLiteral("Fattura già registrata"),
        vbExclamation, QStringLiteral("Errore"));
    return false;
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
        elimina(sostituita(), m_d.revisione->posSblocco);
    else
        ChiudiFinestra(this);
}

std::array<vendite::RigaDocumento, vendite::kRighe> FinestraVendita::righeDocumento() const
{
    return righe->righeDocumento();
}

void FinestraVendita::vaiA(const vendite::EsitoDocumento& esito)
{
    if (esito.oltreIlMassimo) massimoGiaDetto();
    vaiACasella(esito.campo, esito.riga,
        { { Campo::DataReg, text1 }, { Campo::DataDoc, text3 }, { Campo::NumDoc, text2 },
            { Campo::Cliente, text5 }, { Campo::Importo, text6 },
            { Campo::RiferimentoNumero, rifNumero }, { Campo::RiferimentoData, rifData } });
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
    text1->setFocus();
}
