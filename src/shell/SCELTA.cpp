#include "shell/SCELTA.h"

#include "archivio/aziende.h"
#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/originali.h"
#include "piattaforma/aiuto.h"
#include "piattaforma/controlli/combo.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/programma.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/MDIForm1.h"
#include "shell/globali_shell.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace {

const QString kMagaz = QStringLiteral("magaz");

QString annoCorrente()
{
    return Format(orologio::Oggi(), QStringLiteral("yyyy"));
}

void archiviNonAperti()
{
    MsgBox(QStringLiteral("Archivi azienda non aperti"), vbExclamation, QStringLiteral("Errore"));
}

// A drop-down list that runs `primaDiAprire` each time the user opens it, before it shows.
class ElencoConRilettura : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> primaDiAprire;

    void showPopup() override
    {
        if (primaDiAprire) primaDiAprire();
        QComboBox::showPopup();
    }
};

// The first line of www, the company used last; nothing when it is missing or empty.
std::optional<QString> ultimaAzienda()
{
    QFile www(gPercorsoDati + QStringLiteral("www"));
    if (!www.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    QTextStream in(&www);
    if (in.atEnd()) return std::nullopt;
    return in.readLine();
}

} // namespace

SCELTA::SCELTA(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , Label1(new QLabel(QStringLiteral("Azienda"), this))
    , Combo1(new ElencoConRilettura(this))
    , Label2(new QLabel(QStringLiteral("Anno di lavoro"), this))
    , Combo2(new QComboBox(this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QStringLiteral("Scelte iniziali"));
    const QFont fisso(QStringLiteral("Courier New"));
    Combo1->setFont(fisso);
    Combo2->setFont(fisso);
    Combo1->setMinimumContentsLength(40);
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Combo1);
    layout->addWidget(Label2);
    layout->addWidget(Combo2);
    layout->addLayout(Separatore(Line1, Line2));
    layout->addLayout(pulsanti);
    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, Command1);

    static_cast<ElencoConRilettura*>(Combo1)->primaDiAprire = [this] {
        if (m_elencoDaLeggere) elencaAziende();
    };
    combo::SuClic(Combo1, [this] { Combo1_Click(); });
    combo::SuClic(Combo2, [this] { Combo2_Click(); });
    focus::SuUscita(Combo1, [this] { Combo1_LostFocus(); });
    focus::SuUscita(Combo2, [this] { Combo2_LostFocus(); });
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    focus::ImpostaPulsanti(this, Command1, nullptr);
    aiuto::Imposta(this, 5);

    Form_Load();
}

void SCELTA::Form_Load()
{
    adjustSize();
    PosizionaFinestra(this, Posizione::Centrata);
    Combo1->setFocus();
    // A company is chosen by its name in the registry: the names listed must be those of the
    // registry its opening then puts back.
    if (!RimettiOriginaliPrimaDiMostrare(
            this, catalogo::dataz, QStringLiteral("Le aziende non possono essere elencate")))
        return;
    elencaAziende();
}

void SCELTA::elencaAziende()
{
    const QList<VoceAzienda> aziende = ElencoAziende(6104);
    // Another workstation may hold the registry: the user asks for the list again once it lets go.
    m_elencoDaLeggere = gEsitoArchivio != vmx::NON_TROVATO;
    if (m_elencoDaLeggere) return;
    for (const VoceAzienda& a : aziende) combo::Aggiungi(Combo1, a.nome);

    const std::optional<QString> ultima = ultimaAzienda();
    if (!ultima) {
        MsgBox(QStringLiteral("Non è stato trovato il file www"), vbExclamation,
            QStringLiteral("Errore"));
        return;
    }
    for (int i = 0; i < Combo1->count(); ++i) {
        if (Combo1->itemText(i) == *ultima) Combo1->setCurrentIndex(i);
    }
}

void SCELTA::Combo1_Click()
{
    elencaAnni(1294);
}

void SCELTA::Combo1_LostFocus()
{
    // Leaving the list without changing the company keeps the year the user picked.
    if (Combo1->currentText() == m_aziendaElencata) return;
    elencaAnni(1295);
}

void SCELTA::Combo2_Click()
{
    leggiContatori(1296, 1297, 1298);
}

void SCELTA::Combo2_LostFocus()
{
    leggiContatori(1299, 1300, 1301);
}

// The selected company's record into rDataz, and its code; posizione 0 reports nothing.
QString SCELTA::cercaAzienda(int posizione)
{
    QString nome, codice;
    gEsitoArchivio = VmxGet(hDataz, 1, 1, Combo1->currentText(), nome, codice, rDataz);
    if (posizione) SegnalaErroreArchivio(OpLettura, catalogo::dataz.numero, posizione);
    return codice;
}

void SCELTA::elencaAnni(int posizione)
{
    if (Combo1->currentText().isEmpty()) return;
    Combo2->clear();
    m_aziendaElencata = Combo1->currentText();
    const QString codice = cercaAzienda(posizione);
    if (gEsitoArchivio != 0) return;

    for (const QString& anno : AnniAzienda(codice, posizione)) combo::Aggiungi(Combo2, anno);

    const QString corrente = annoCorrente();
    for (int i = 0; i < Combo2->count(); ++i) {
        if (Combo2->itemText(i) == corrente) Combo2->setCurrentIndex(i);
    }
}

void SCELTA::leggiContatori(int posizioneAzienda, int posizioneApertura, int posizioneLettura)
{
    if (Combo1->currentText().isEmpty()) return;
    // A company without years has no counters to read.
    if (Combo2->currentText().isEmpty()) return;
    const QString codice = cercaAzienda(posizioneAzienda);
    // Without the company's code there is no counters archive to open.
    if (gEsitoArchivio != 0) return;
    gEsitoArchivio = VmxOpen(nomeArchivio(catalogo::pr, codice, Combo2->currentText()), 0, 3, hPr);
    SegnalaErroreArchivio(OpApertura, catalogo::pr.numero, posizioneApertura);
    QString valore, chiave;
    gEsitoArchivio = VmxGet(hPr, 0, 1, kMagaz, valore, chiave, rPr);
    SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, posizioneLettura);
    gEsitoArchivio = VmxClose(hPr);
}

void SCELTA::Command1_Click()
{
    if (m_elencoDaLeggere) {
        elencaAziende();
        return;
    }
    if (Combo1->currentText().isEmpty()) return;
    const QString anno = Combo2->currentText();
    if (anno.isEmpty()) return;

    // A registry or a ct that could not be read is told as such before the refusal: the company
    // and its year are there, only not readable now.
    const QString codice = cercaAzienda(0);
    if (LetturaChiave(gEsitoArchivio, catalogo::dataz.numero, 1306) != EsitoChiave::Trovata) {
        archiviNonAperti();
        return;
    }
    if (!RimettiOriginali(codice)) return;
    qint32 prova = 0;
    gEsitoArchivio = VmxOpen(nomeArchivio(catalogo::ct, codice, anno), 0, 3, prova);
    if (gEsitoArchivio != 0) {
        if (gEsitoArchivio != vmx::ASSENTE)
            SegnalaErroreArchivio(OpApertura, catalogo::ct.numero, 1304);
        archiviNonAperti();
        return;
    }
    gEsitoArchivio = VmxClose(prova);

    // The year's archives open all or none: a session never runs on half of them.
    QList<qint32> aperti;
    auto apri = [&](const Archivio& a, qint32& handle, int posizione) {
        gEsitoArchivio = VmxOpen(nomeArchivio(a, codice, anno), 0, 3, handle);
        SegnalaErroreArchivio(OpApertura, a.numero, posizione);
        if (gEsitoArchivio == 0) aperti.append(handle);
        return gEsitoArchivio == 0;
    };
    bool completi = apri(catalogo::pr, hPr, 1302);
    if (completi) {
        QString valore, chiave;
        gEsitoArchivio = VmxGet(hPr, 0, 1, kMagaz, valore, chiave, rPr);
        SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, 1303);
        completi = apri(catalogo::ct, hCt, 1304) && apri(catalogo::pc, hPc, 1305);
    }
    if (!completi) {
        for (const qint32 h : aperti) gEsitoArchivio = VmxClose(h);
        archiviNonAperti();
        return;
    }

    gCodAzienda = codice;
    gAnnoLavoro = anno;
    gMascheraData = QStringLiteral("__/__/") + gAnnoLavoro;
    if (MDIForm1* principale = MDIForm1::Principale()) {
        principale->ImpostaPannello(4, gAnnoLavoro != annoCorrente() ? gAnnoLavoro : QString());
        principale->ImpostaPannello(8, rDataz.ragsoc);
        principale->ImpostaPannello(6, QString());
    }
    gInizioAnno = QStringLiteral("01/") + QStringLiteral("01/") + gAnnoLavoro;
    accept();
}

void SCELTA::done(int r)
{
    // Left without a choice, the window leaves no company in use: the menu closed the previous
    // one's year archives before it opened.
    if (r != QDialog::Accepted) {
        gCodAzienda.clear();
        gAnnoLavoro.clear();
        gMascheraData.clear();
        gInizioAnno.clear();
        rDataz = RecDataz {};
        if (MDIForm1* principale = MDIForm1::Principale()) {
            principale->ImpostaPannello(4, QString());
            principale->ImpostaPannello(8, QString());
        }
    }
    QDialog::done(r);
}

void SCELTA::closeEvent(QCloseEvent* e)
{
    Form_QueryUnload(e);
}

void SCELTA::Form_QueryUnload(QCloseEvent* e)
{
    // The close box (or the system menu's close) ends the program; the program's own close
    // simply closes.
    if (e->spontaneous()) programma::Termina(0);
    QDialog::closeEvent(e);
}
