#include "primanota/generici/MCMG2.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/spin.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/registrazione.h"
#include "primanota/righedocumento.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <utility>

using generici::kRighe;
using generici::kUsate;

namespace {

// The typed rows of the registration, read as the window opens.
constexpr int kPosizioneRighe = 3306;

// A typed amount back to a number; a stored "-0" is shown and saved as 0.
double importoDigitato(const QString& testo)
{
    const double v = Val(testo);
    return v == 0 ? 0.0 : v;
}

} // namespace

MCMG2::MCMG2()
    : MCMG(Tipo::Revisione)
    , Command2(new QPushButton(QStringLiteral("&Elimina"), this))
{
    Command3->hide();
    Command4->hide();
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("edit-delete")));
    m_pulsanti->addWidget(Command2);
    disconnect(Command1, &QPushButton::clicked, nullptr, nullptr);
    connect(Command1, &QPushButton::clicked, this, &MCMG2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MCMG2::Command2_Click);
    // "&Elimina" acts on the stored registration, never on what the fields hold.
    focus::SenzaControlli(Command2);
    text3->impostaMaschera(kMascheraData);
    Form_Load();
}

void MCMG2::Form_Load()
{
    svuotaGriglia(QStringLiteral(" "));
    Spin1->impostaValore(0);
    TEXT1->clear();
    ApriMc();
    const bool mcAperto = gEsitoArchivio == 0;
    ApriTt();
    const bool ttAperto = gEsitoArchivio == 0;

    QString valore, chiave;
    RecMc prima;
    // An archive that did not open (reported) is read no further: nothing is shown or offered.
    int letturaPrima = vmx::ASSENTE;
    if (mcAperto && ttAperto) {
        gEsitoArchivio = VmxGet(hMc, 8, 1, gRegistrazione, valore, chiave, prima);
        SegnalaErroreArchivio(OpLettura, catalogo::mc.numero, 458);
        letturaPrima = gEsitoArchivio;
    }
    const bool trovata = letturaPrima == 0;
    // A header is never shown from a read that failed: the fields stay empty.
    if (trovata) {
        TEXT1->setText(DataConBarre(DataDaArchivio(prima.datareg)));
        const qint64 numero = prima.numdoc.toLongLong();
        text2->setText(numero == 0 ? QString() : QString::number(numero));
        text3->setText(DataConBarre(DataDaArchivio(prima.datadoc)));
    }

    // After a failed read of the journal nothing more is read: one failure, one box.
    m_letta = letturaPrima == 0 || letturaPrima == vmx::NON_TROVATO;
    int righe = 0;
    if (m_letta) {
        m_letta = primanota::LeggiDigitate(
            gRegistrazione, kPosizioneRighe, kUsate, [&](int r, const RecTt& digitata) {
                GrigliaConto[r] = digitata.colonna1;
                GrigliaAgg[r] = digitata.colonna2;
                GrigliaDare[r] = importoDigitato(digitata.colonna3);
                GrigliaAvere[r] = importoDigitato(digitata.colonna4);
                righe = r + 1;
            });
        // Part of the typed rows is never offered as the whole registration: a save would
        // replace it with less.
        if (!m_letta) {
            svuotaGriglia(QStringLiteral(" "));
            righe = 0;
        }
    }

    if (trovata) {
        // The save joined the description and the first row's additional description with one
        // blank: both go, so that the description does not grow at every revision.
        const qsizetype taglio = righe > 0 ? GrigliaAgg[0].size() + 1 : 0;
        text4->setText(
            prima.descrizione.left(qMax<qsizetype>(0, prima.descrizione.size() - taglio)));
    }
    if (mcAperto) ChiudiMc();
    if (ttAperto) ChiudiTt();
    mostraPagina();

    if (trovata && m_letta && righe == 0) {
        Beep();
        MsgBox(QStringLiteral("La registrazione n. ") + gRegistrazione
                + QStringLiteral(" non ha le righe inserite a mano: non si può rivedere"),
            vbExclamation, QStringLiteral("Errore"));
        m_daChiudere = true;
    }
}

void MCMG2::showEvent(QShowEvent* e)
{
    MCMG::showEvent(e);
    if (std::exchange(m_daChiudere, false))
        QTimer::singleShot(0, this, [this] { ChiudiFinestra(this); });
}

void MCMG2::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        ChiudiFinestra(this);
        return;
    }
    MCMG::keyPressEvent(e);
}

void MCMG2::Command1_Click()
{
    // Nothing was loaded whole that the save could replace.
    if (!m_letta) {
        Beep();
        return;
    }
    if (registra(generici::kPosizioniMCMG2, gRegistrazione)) ChiudiFinestra(this);
}

void MCMG2::Command2_Click()
{
    if (!m_letta) {
        primanota::EliminazioneRifiutata(gRegistrazione);
        ChiudiFinestra(this);
        return;
    }
    if (primanota::EliminaRegistrazione(
            gRegistrazione, generici::kRimozioneRevisione, generici::kPosizioniMCMG2.sblocco))
        ChiudiFinestra(this);
}
