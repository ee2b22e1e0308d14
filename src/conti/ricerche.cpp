/*
 * Fills a list with the chart entries around a start key and hands the chosen line back. The
 * constructor does all the reading through Form_Load, so the window is filled before it is shown.
 * Input and output travel in globals: gChiaveRicerca must hold the bare text before construction,
 * and gRisultatoRicerca is read after the dialog closes. The reads depend on the index position
 * left by the one before, so their order matters.
 */
#include "conti/ricerche.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/aspetto.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/lista.h"
#include "piattaforma/vmx/ordine.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/ricerca.h"

#include <QEvent>
#include <QKeyEvent>

namespace {

bool livelloConMovimenti(const QString& livello)
{
    return livello == QLatin1String("s") || livello == QLatin1String("c")
        || livello == QLatin1String("f") || livello == QLatin1String("ag");
}

} // namespace

FinestraRicerca::FinestraRicerca(const Genere& genere)
    : List1(new ListaOrdinata(this))
    , m_genere(genere)
{
    const bool largo = genere.riga == Riga::DescrizioneCitta;
    aspetto::SenzaTitolo(this);
    setFixedSize(TwipsInPixel(largo ? 7470 : 4305), TwipsInPixel(2265));
    CollocaTwips(List1, 120, 120, largo ? 7215 : 4095, 1980);
    QFont carattere(QStringLiteral("Courier New"));
    carattere.setPointSizeF(9.75);
    List1->setFont(carattere);
    QPalette p = List1->palette();
    p.setColor(QPalette::Base, Qt::white);
    List1->setPalette(p);
    List1->installEventFilter(this);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    Form_Load();
    List1->setFocus();
}

// Tells whether an entry belongs in the list; scorri and the first read in Form_Load both ask it,
// since the entry found at the start key may be of another kind.
bool FinestraRicerca::ammesso(const RecPc& r, const QString& valoreIndice) const
{
    switch (m_genere.scorrimento) {
    case Scorrimento::Classe:
        return valoreIndice.startsWith(m_genere.classe);
    case Scorrimento::Livello:
        return livelloConMovimenti(r.livello);
    case Scorrimento::Conteggio:
        break;
    }
    return true;
}

QString FinestraRicerca::rigaDi(const RecPc& r, const QString& valoreIndice) const
{
    switch (m_genere.riga) {
    case Riga::ValoreIndice:
        return valoreIndice;
    case Riga::Descrizione:
        return r.descrizione;
    case Riga::DescrizioneCitta:
        break;
    }
    // The 31st column keeps a blank between a 30-character description and the city. Handing back
    // 30 characters then cuts just before that blank: "Rossi" comes back followed by 25 spaces.
    return r.descrizione.leftJustified(31) + r.citta;
}

bool FinestraRicerca::scorri(int modo, int massimo, QStringList& righe)
{
    QString valore, chiave;
    RecPc r;
    if (m_genere.scorrimento == Scorrimento::Conteggio) {
        // With maxricerca 10 this makes up to 11 reads, where the other kinds stop at 10 admitted
        // lines. The first code other than 0 ends it.
        for (int i = 0; i < massimo + 1; ++i) {
            gEsitoArchivio = VmxGet(hPc, m_genere.indice, modo, gChiaveRicerca, valore, chiave, r);
            if (gEsitoArchivio != 0) break;
            righe.append(rigaDi(r, valore));
        }
        return ScansioneCompleta(gEsitoArchivio, catalogo::pc.numero, m_genere.posizione);
    }
    int aggiunte = 0;
    while (aggiunte < massimo) {
        gEsitoArchivio = VmxGet(hPc, m_genere.indice, modo, gChiaveRicerca, valore, chiave, r);
        if (gEsitoArchivio != 0) break;
        if (!ammesso(r, valore)) {
            // Index values are sorted, so past the first one outside the class no other can
            // follow. Levels are scattered through the description order, so there the entry is
            // skipped without counting towards massimo.
            if (m_genere.scorrimento == Scorrimento::Classe) break;
            continue;
        }
        righe.append(rigaDi(r, valore));
        ++aggiunte;
    }
    return ScansioneCompleta(gEsitoArchivio, catalogo::pc.numero, m_genere.posizione);
}

void FinestraRicerca::Form_Load()
{
    gRisultatoRicerca.clear();
    gEsitoArchivio = VmxBOF(hPc, m_genere.indice);
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, m_genere.posizione);
    // The class goes in front because the index values begin with it: "Rossi" is looked for as
    // "cRossi" among customers. The global keeps the prefix, so it must be set afresh before
    // another search window is built.
    gChiaveRicerca = m_genere.classe + gChiaveRicerca;
    // Every line begins with the description as the index holds it behind the class.
    List1->ordinaComeIndice(
        vmx::lunghezzaChiaveIndice(hPc, m_genere.indice) - int(m_genere.classe.size()));

    const int n = rParam.maxricerca;
    QString valore, chiave;
    RecPc r;
    // The reads that place the index at the key typed: one that failed has placed it nowhere.
    const auto posiziona = [&] {
        return LetturaChiave(VmxGet(hPc, m_genere.indice, 1, gChiaveRicerca, valore, chiave, r),
                   catalogo::pc.numero, m_genere.posizione)
            != EsitoChiave::Fallita;
    };
    if (!posiziona()) return;
    QStringList dopo;
    // The entry at the start key is added here because scorri reads on from it and would not
    // return it. A start key after the last customer can land on another class, which ammesso
    // keeps out.
    if (gEsitoArchivio == 0 && ammesso(r, valore)) dopo.append(rigaDi(r, valore));

    QStringList prima;
    // Entries around a gap the chart could not be read in are no list to choose from.
    if ((rParam.descrprec == 1 && !scorri(4, n, prima)) || !posiziona() || !scorri(2, n, dopo))
        return;

    // Added in the index's order, the lines keep it also where the list holds equal ones; the
    // entry at the key typed, or the first after it, is chosen as itself, not by its place.
    for (auto i = prima.crbegin(); i != prima.crend(); ++i) List1->AddItem(*i);
    QListWidgetItem* scelta = nullptr;
    for (const QString& d : std::as_const(dopo)) {
        const int posto = List1->AddItem(d);
        if (!scelta) scelta = List1->item(posto);
    }
    if (scelta) List1->setCurrentItem(scelta);
}

void FinestraRicerca::List1_DblClick()
{
    const QString riga = List1->Text();
    gRisultatoRicerca = m_genere.lunghezzaScelta > 0 ? riga.left(m_genere.lunghezzaScelta) : riga;
    accept();
}

void FinestraRicerca::List1_KeyPress(int KeyAscii)
{
    if (KeyAscii == 13) {
        List1_DblClick();
    } else if (KeyAscii == 27) {
        reject();
    }
}

// Both Esc and the close box end here, while a choice goes through accept and keeps its result.
void FinestraRicerca::reject()
{
    gRisultatoRicerca.clear();
    QDialog::reject();
}

bool FinestraRicerca::eventFilter(QObject* oggetto, QEvent* e)
{
    if (oggetto == List1 && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            List1_KeyPress(13);
            // Returning true consumes the key, so that neither the list nor QDialog acts on it a
            // second time.
            return true;
        case Qt::Key_Escape:
            List1_KeyPress(27);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(oggetto, e);
}
