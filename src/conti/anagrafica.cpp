#include "conti/anagrafica.h"

#include "archivio/catalogo.h"
#include "archivio/composti.h"
#include "archivio/contatori.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "conti/pianoconti.h"
#include "piattaforma/campi.h"
#include "piattaforma/finestre.h"
#include "piattaforma/focus.h"
#include "piattaforma/messaggi.h"
#include "piattaforma/modale.h"
#include "piattaforma/vmx.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <utility>

namespace {

CampoTesto* campo(QWidget* parent, int lunghezza)
{
    auto* c = new CampoTesto(parent);
    c->setMaxLength(lunghezza);
    c->setFixedWidth(
        c->fontMetrics().horizontalAdvance(QString(lunghezza + 1, QLatin1Char('M'))) * 3 / 4);
    return c;
}

QFont carattereNote()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(10);
    return f;
}

} // namespace

Anagrafica::Anagrafica(const Parte& parte)
    : SSTab1(new QTabWidget(this))
    , m_parte(parte)
{
    setObjectName(QLatin1String(parte.nome));
    setWindowTitle(QString::fromUtf8(parte.titolo));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* dati = new QWidget;
    text1 = campo(dati, 30);
    text2 = campo(dati, 30);
    text3 = campo(dati, 30);
    text4 = campo(dati, 5);
    text5 = campo(dati, 25);
    text6 = campo(dati, 2);
    TEXT7 = campo(dati, 11);
    text9 = campo(dati, 16);
    text13 = campo(dati, 24);
    text14 = campo(dati, 24);
    List1 = new QListWidget(dati);
    List1->setFixedSize(text1->maximumWidth(), TwipsInPixel(1200));
    saldoiniz = new CampoNumero(dati);
    pianoconti::ImpostaSaldo(saldoiniz);
    pianoconti::SoloCifre(text4);
    pianoconti::SoloCifre(TEXT7);
    auto* g = new QGridLayout(dati);
    const auto riga = [&](int r, const char* etichetta, QWidget* w, int colonna = 0) {
        if (etichetta) g->addWidget(new QLabel(QString::fromUtf8(etichetta), dati), r, colonna);
        g->addWidget(w, r, colonna + 1, Qt::AlignLeft);
    };
    riga(0, "Ragione sociale", text1);
    riga(1, nullptr, text2);
    riga(2, "Indirizzo", text3);
    riga(3, "Città", text5);
    riga(4, "Prov.", text6);
    riga(4, "CAP", text4, 2);
    riga(5, "Partita iva", TEXT7);
    riga(6, "Codice fiscale", text9);
    riga(7, "Condizioni di pagamento", List1);
    riga(8, "Tel.", text13);
    riga(9, "Fax", text14);
    riga(10, "Saldo iniziale", saldoiniz);
    g->setColumnStretch(4, 1);
    g->setRowStretch(11, 1);
    SSTab1->addTab(dati, QStringLiteral("Anagrafica"));

    auto* note = new QWidget;
    RichTextBox1 = new QTextEdit(note);
    RichTextBox1->setAcceptRichText(true);
    RichTextBox1->document()->setDefaultFont(carattereNote());
    RichTextBox1->setFocusPolicy(Qt::ClickFocus);
    CSCmdBtn1 = new QPushButton(QStringLiteral("Caratteri e colori"), note);
    CSCmdBtn2 = new QPushButton(QStringLiteral("Allinea a sinistra"), note);
    CSCmdBtn3 = new QPushButton(QStringLiteral("Centra"), note);
    CSCmdBtn4 = new QPushButton(QStringLiteral("Allinea a destra"), note);
    auto* comandi = new QHBoxLayout;
    for (QPushButton* b : { CSCmdBtn1, CSCmdBtn2, CSCmdBtn3, CSCmdBtn4 }) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        comandi->addWidget(b);
    }
    comandi->addStretch();
    auto* n = new QVBoxLayout(note);
    n->addLayout(comandi);
    n->addWidget(RichTextBox1);
    SSTab1->addTab(note, QStringLiteral("Note"));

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

    QWidget* prima = nullptr;
    for (QWidget* w : std::initializer_list<QWidget*> { text1, text2, text3, text5, text6, text4,
             TEXT7, text9, List1, text13, text14, saldoiniz, Command1, Command2 }) {
        if (prima) setTabOrder(prima, w);
        prima = w;
    }

    focus::SuUscita(text1, [this] { TEXT1_LostFocus(); });
    focus::SuUscita(text6, [this] { text6->setText(text6->text().toUpper()); });
    focus::SuUscita(text9, [this] { text9->setText(text9->text().toUpper()); });
    campi::OffriMenuModifica(RichTextBox1);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    connect(CSCmdBtn1, &QPushButton::clicked, this, &Anagrafica::CSCmdBtn1_Click);
    const auto allinea
        = [this](Qt::Alignment a) { return [this, a] { RichTextBox1->setAlignment(a); }; };
    connect(CSCmdBtn2, &QPushButton::clicked, this, allinea(Qt::AlignLeft));
    connect(CSCmdBtn3, &QPushButton::clicked, this, allinea(Qt::AlignHCenter));
    connect(CSCmdBtn4, &QPushButton::clicked, this, allinea(Qt::AlignRight));
    connect(Command1, &QPushButton::clicked, this, &Anagrafica::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Anagrafica::Command2_Click);
    focus::ImpostaPulsanti(this, nullptr, Command2);
    riempiPagamenti();
}

void Anagrafica::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!std::exchange(m_caricata, true)) {
        PosizionaFinestra(this, Posizione::Alta);
        text1->setFocus();
    }
}

void Anagrafica::riempiPagamenti()
{
    List1->clear();
    ApriCpag();
    gEsitoArchivio = VmxBOF(hCpag, 1);
    QString valore, chiave;
    RecCpag r;
    while (gEsitoArchivio == 0) {
        gEsitoArchivio = VmxGet(hCpag, 1, 2, QString(), valore, chiave, r);
        if (gEsitoArchivio == 0) List1->addItem(valore);
    }
    ChiudiCpag();
}

void Anagrafica::List1_DblClick()
{
    riempiPagamenti();
}

void Anagrafica::TEXT1_LostFocus()
{
    QString numero;
    if (text1->text().isEmpty() || !pianoconti::CercaDescrizione(text1->text(), numero)) return;
    pianoconti::Errore(QStringLiteral("Già registrato"));
    text1->setFocus();
}

void Anagrafica::CSCmdBtn1_Click()
{
    QTextCursor cursore = RichTextBox1->textCursor();
    const QTextCharFormat formato = cursore.charFormat();
    FontColore iniziale { formato.font(), formato.foreground().color() };
    // A cancelled dialog changes nothing.
    const std::optional<FontColore> scelto = ScegliCarattere(this, iniziale);
    if (!scelto) return;
    QTextCharFormat nuovo;
    nuovo.setFont(scelto->font);
    nuovo.setForeground(scelto->colore);
    cursore.mergeCharFormat(nuovo);
    RichTextBox1->mergeCurrentCharFormat(nuovo);
}

void Anagrafica::componi(const QString& chiave)
{
    wPc = RecPc {};
    wPc.descrizione = text1->text();
    wPc.ragsoc2 = text2->text();
    wPc.indirizzo = text3->text();
    wPc.cap = text4->text();
    wPc.citta = text5->text();
    wPc.provincia = text6->text();
    wPc.partitaiva = TEXT7->text();
    wPc.codfiscale = text9->text();
    wPc.telefono = text13->text();
    wPc.fax = text14->text();
    wPc.mastro = QLatin1String(m_parte.mastro);
    wPc.conto = QLatin1String(m_parte.conto);
    wPc.livello = QLatin1String(m_parte.livello);
    wPc.natura = QStringLiteral("p");
    wPc.codice = codice(wPc.mastro, wPc.conto, chiave);
    wPc.saldoiniz = saldoiniz->Value();
    wPc.saldo = wPc.saldoiniz;
    const QList<QListWidgetItem*> scelti = List1->selectedItems();
    wPc.pagamento = scelti.isEmpty() ? QString() : scelti.first()->text();
    wPc.note = RichTextBox1->toPlainText().isEmpty() ? QString() : RichTextBox1->toHtml();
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
    if (pianoconti::CercaDescrizione(text1->text(), trovato)) {
        SSTab1->setCurrentIndex(0);
        pianoconti::Errore(QStringLiteral("Già registrato"));
        text1->setFocus();
        return;
    }
    const PosizioniContatore posizioni { m_parte.letturaContatore, m_parte.scritturaContatore };
    const qint32 numero = PrendiNumeroConto(posizioni);
    if (numero == 0) return;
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
    for (CampoTesto* c : { text1, text2, text3, text4, text5, text6, TEXT7, text9, text13, text14 })
        c->clear();
    saldoiniz->clear();
    RichTextBox1->clear();
    RichTextBox1->setCurrentFont(carattereNote());
    List1->clearSelection();
    List1->setCurrentRow(-1);
    SSTab1->setCurrentIndex(0);
    text1->setFocus();
}

void Anagrafica::Command2_Click()
{
    ChiudiFinestra(this);
}
