/*
 * Looks up chart entries by description, prepares the entry fields and writes entries: Riscrivi
 * changes one already there, Inserisci adds a new one. Callers fill wPc through a callback, while
 * the writers handle lock, key and retry. Write results travel in gEsitoArchivio, and both
 * Riscrivi and the shorter CercaDescrizione overwrite the shared rPc.
 */
#include "conti/pianoconti.h"

#include "archivio/catalogo.h"
#include "archivio/contatori.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pianoconti {
namespace {

// Stops typed characters that cannot belong to a whole number; a comma or a point beeps as a
// letter does.
class FiltroCifre : public QObject {
public:
    FiltroCifre(QObject* campo, bool segno)
        : QObject(campo)
        , m_segno(segno)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Keys without one printable character, such as arrows or Backspace, and combinations such
        // as Ctrl+C go through.
        if (t.size() != 1 || !t.at(0).isPrint()
            || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        if (t.at(0).isDigit() || (m_segno && t.at(0) == QLatin1Char('-'))) return false;
        Beep();
        return true;
    }

private:
    bool m_segno;
};

QFont fisso()
{
    return QFont(QStringLiteral("Courier New"));
}

} // namespace

// Leaves the entry found in the shared rPc; use the form with voce to keep what rPc holds.
EsitoChiave CercaDescrizione(const QString& descrizione, QString& numero, int posizione)
{
    return CercaDescrizione(descrizione, numero, rPc, posizione);
}

EsitoChiave CercaDescrizione(
    const QString& descrizione, QString& numero, RecPc& voce, int posizione)
{
    QString valore;
    return LetturaChiave(
        VmxGet(hPc, 1, 1, descrizione, valore, numero, voce), catalogo::pc.numero, posizione);
}

bool ParteValida(
    const QString& descrizione, const QString& livello, QString& numero, RecPc& voce, int posizione)
{
    const EsitoChiave esito = CercaDescrizione(descrizione, numero, voce, posizione);
    if (esito == EsitoChiave::Trovata && voce.livello == livello) return true;
    // A name found at another level beeps as a missing one does: asking for "c" and finding "f" is
    // refused. A failed read has already been reported, so it adds no beep.
    if (esito != EsitoChiave::Fallita) Beep();
    return false;
}

EsitoChiave CercaDoppione(const QString& descrizione, int posizione)
{
    QString numero;
    const EsitoChiave esito = CercaDescrizione(descrizione, numero, posizione);
    if (esito == EsitoChiave::Trovata) Errore(QStringLiteral("Descrizione già registrata"));
    return esito;
}

bool DescrizioneLibera(QLineEdit* campo, int posizione)
{
    return LetturaAccettata(CercaDoppione(campo->text(), posizione), EsitoChiave::Trovata, campo);
}

void ImpostaDescrizione(CampoTesto* campo)
{
    campo->setFont(fisso());
    campo->setMaxLength(30);
    // Two characters wider than the 30 allowed, which leaves room for the frame.
    campo->setFixedWidth(QFontMetrics(fisso()).horizontalAdvance(QString(32, QLatin1Char('W'))));
}

void ImpostaSaldo(CampoNumero* campo)
{
    campo->setFont(fisso());
    // The sample is the widest value of the range below: eleven digits with their separators and a
    // minus.
    campo->setFixedWidth(
        QFontMetrics(fisso()).horizontalAdvance(QStringLiteral("-99.999.999.999  ")));
    campo->impostaIntervallo(-99999999999.0, 99999999999.0);
    SoloCifre(campo, true);
}

void SoloCifre(QLineEdit* campo, bool segno)
{
    // The filter is a child of the field and is destroyed with it.
    campo->installEventFilter(new FiltroCifre(campo, segno));
}

bool Riscrivi(const QString& chiave, int posizione, int posizioneFlush,
    const std::function<void(RecPc& r)>& cambia)
{
    // The lock comes before the read, so a change from another workstation cannot fall between
    // read and write and be lost.
    gEsitoArchivio = vmx::BloccaRecord(hPc, chiave);
    SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, posizione);
    if (gEsitoArchivio != 0) return false;
    QString valore, primaria;
    gEsitoArchivio = VmxGet(hPc, 0, 1, chiave, valore, primaria, rPc);
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, posizione);
    if (gEsitoArchivio != 0) {
        VmxUnlock(hPc, chiave);
        return false;
    }
    // Everything the window does not own is written back as it was just read.
    wPc = rPc;
    cambia(wPc);
    gEsitoArchivio = VmxPut(hPc, chiave, wPc, 2);
    // Kept aside so that the unlock cannot replace the write's outcome before it is reported.
    const int scritto = gEsitoArchivio;
    VmxUnlock(hPc, chiave);
    gEsitoArchivio = scritto;
    SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, posizione);
    if (scritto != 0) return false;
    gEsitoArchivio = VmxFlush(hPc);
    SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, posizioneFlush);
    // The entry was written, so a failed flush is reported but still gives true.
    return true;
}

bool Inserisci(qint32 numero, PosizioniContatore posizioni,
    const std::function<void(const QString& chiave)>& componi)
{
    // A duplicate key means the number is in use: if 1500 is taken, another is drawn from the
    // counter, and componi runs again because the record may hold data derived from the key.
    for (;;) {
        const QString chiave = chiavePc(numero);
        componi(chiave);
        gEsitoArchivio = VmxPut(hPc, chiave, wPc, 1);
        // True covers other write errors too; the caller must test gEsitoArchivio.
        if (gEsitoArchivio != vmx::DUPLICATO) return true;
        numero = PrendiNumeroConto(posizioni);
        if (numero == 0) return false;
    }
}

void Errore(const QString& testo)
{
    Beep();
    MsgBox(testo, vbExclamation, QStringLiteral("Errore"));
}

QFrame* Linea(QWidget* parent)
{
    auto* l = new QFrame(parent);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// Must run before ImpaginaCampiVoce, which places these widgets. The creation order is also the
// Tab order unless the window sets its own.
void CampiVoce::CreaCampiVoce(QWidget* finestra)
{
    Label1 = new QLabel(QStringLiteral("Descrizione:"), finestra);
    text1 = new CampoTesto(finestra);
    Label6 = new QLabel(QStringLiteral("Saldo iniziale:"), finestra);
    text6 = new CampoNumero(finestra);
    Command1 = new QPushButton(QStringLiteral("&Registra"), finestra);
    Command3 = new QPushButton(QStringLiteral("&Annulla"), finestra);
    Line1 = Linea(finestra);
    Line4 = Linea(finestra);
    ImpostaDescrizione(text1);
    ImpostaSaldo(text6);
    Command1->setIcon(finestra->style()->standardIcon(QStyle::SP_DialogSaveButton));
    Command3->setIcon(finestra->style()->standardIcon(QStyle::SP_DialogCancelButton));
}

void CampiVoce::ImpaginaCampiVoce(QWidget* finestra, QLayout* sopra, int etichette)
{
    auto* campi = new QGridLayout;
    campi->addWidget(Label1, 0, 0);
    campi->addWidget(text1, 0, 1, Qt::AlignLeft);
    campi->addWidget(Label6, 1, 0);
    campi->addWidget(text6, 1, 1, Qt::AlignLeft);
    campi->setColumnMinimumWidth(0, etichette);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command3);
    // Installs itself on finestra, which must not have a layout yet, and takes over sopra.
    auto* tutto = new QVBoxLayout(finestra);
    tutto->addLayout(sopra);
    tutto->addWidget(Line1);
    tutto->addLayout(campi);
    tutto->addWidget(Line4);
    tutto->addLayout(pulsanti);
}

int Numero(const QString& chiave)
{
    // Blanks around the key are dropped; a key that is not a number gives 0.
    return chiave.trimmed().toInt();
}

} // namespace pianoconti
