/*
 * Enters a customer or supplier in the chart of accounts. Leaving the name field looks the name
 * up; Registra looks it up again, takes an account number, has componi fill the shared record wPc
 * for the key being tried, inserts and flushes it, then empties the form for the next party.
 * Archive outcomes travel through the global gEsitoArchivio, so the insertion's result is reported
 * and tested before the flush replaces it.
 */
#include "conti/anagrafica.h"

#include "archivio/catalogo.h"
#include "archivio/composti.h"
#include "archivio/contatori.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "conti/pianoconti.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kPosizioneUscita = 3421;
constexpr int kPosizioneRegistra = 3422;

} // namespace

Anagrafica::Anagrafica(const Parte& parte)
    : m_parte(parte)
{
    setObjectName(QLatin1String(parte.nome));
    setWindowTitle(QString::fromUtf8(parte.titolo));
    // Closing the window destroys it, so it must live on the heap and no pointer to it may be used
    // after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    costruisci(this);

    Command1 = new QPushButton(QStringLiteral("&Registra"), this);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Command2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(SSTab1);
    tutto->addLayout(pulsanti);

    QList<QWidget*> catena = ordine();
    catena << Command1 << Command2;
    // Links each widget to the one before it: fields a and b give a-b, b-Registra and
    // Registra-Annulla.
    for (qsizetype i = 1; i < catena.size(); ++i) setTabOrder(catena[i - 1], catena[i]);

    focus::SuUscita(
        text1, [this] { TEXT1_LostFocus(); }, [this] { return text1_Valido(); });
    connect(Command1, &QPushButton::clicked, this, &Anagrafica::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Anagrafica::Command2_Click);
    focus::ImpostaPulsanti(this, nullptr, Command2);
    focus::Azione(Command1);
}

void Anagrafica::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show places the window and loads the payment terms; a later one, after
    // hiding, leaves the user's entries alone.
    if (!std::exchange(m_caricata, true)) {
        PosizionaFinestra(this, Posizione::Alta);
        text1->setFocus();
        apriPagamenti(this);
    }
}

void Anagrafica::List1_DblClick()
{
    rileggiPagamenti();
}

void Anagrafica::TEXT1_LostFocus()
{
    // An empty name lets the focus go; Registra is where it is refused.
    if (!text1_Valido()) text1->setFocus();
}

bool Anagrafica::text1_Valido() const
{
    if (text1->text().isEmpty()) return true;
    QString numero;
    // A local record takes the entry found, so the shared rPc survives a mere check.
    RecPc voce;
    const EsitoChiave esito
        = pianoconti::CercaDescrizione(text1->text(), numero, voce, kPosizioneUscita);
    // A chart that could not be read says nothing of the name: it is not taken as free.
    if (esito == EsitoChiave::Trovata) pianoconti::Errore(QStringLiteral("Già registrato"));
    return esito == EsitoChiave::Assente;
}

// Inserisci may call this again with another key when a number is taken, so the whole record is
// rebuilt from the form each time.
void Anagrafica::componi(const QString& chiave)
{
    wPc = RecPc {};
    leggi(wPc);
    wPc.mastro = QLatin1String(m_parte.mastro);
    wPc.conto = QLatin1String(m_parte.conto);
    wPc.livello = QLatin1String(m_parte.livello);
    wPc.natura = QStringLiteral("p");
    wPc.codice = codice(wPc.mastro, wPc.conto, chiave);
    // Needs leggi first: an opening balance of 500 gives a starting saldo of 500.
    wPc.saldo = wPc.saldoiniz;
    wPc.chiavetipo = chiavetipo(wPc.livello, wPc.descrizione);
    wPc.chiavegruppo = chiavegruppo(wPc.livello, wPc.descrizione);
}

void Anagrafica::Command1_Click()
{
    if (text1->text().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Non è stata inserita la ragione sociale"), vbExclamation);
        SSTab1->setCurrentIndex(0);
        return;
    }
    // Another window or workstation may have registered the name since the field was left.
    QString trovato;
    const EsitoChiave esito
        = pianoconti::CercaDescrizione(text1->text(), trovato, kPosizioneRegistra);
    // The first tab comes forward before the message, so the user sees the name it is about.
    if (esito != EsitoChiave::Assente) SSTab1->setCurrentIndex(0);
    if (esito == EsitoChiave::Trovata) pianoconti::Errore(QStringLiteral("Già registrato"));
    if (!LetturaAccettata(esito, EsitoChiave::Trovata, text1)) return;
    const PosizioniContatore posizioni { m_parte.letturaContatore, m_parte.scritturaContatore };
    const qint32 numero = PrendiNumeroConto(posizioni);
    if (numero == 0) return;
    // True only says that the key was not a duplicate; the write's own outcome is still in
    // gEsitoArchivio, tested below.
    if (!pianoconti::Inserisci(numero, posizioni, [this](const QString& c) { componi(c); })) return;
    SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, m_parte.inserimento);
    if (gEsitoArchivio != 0) return;
    gEsitoArchivio = VmxFlush(hPc);
    SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, m_parte.flush);
    if (gEsitoArchivio != 0) return;
    svuota();
}

void Anagrafica::svuota()
{
    // Qualified because this method hides the base one; without it the call would recurse.
    SchedaParte::svuota();
    text1->setFocus();
}

void Anagrafica::Command2_Click()
{
    ChiudiFinestra(this);
}
