#include "conti/ricerche.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/aspetto.h"
#include "piattaforma/finestre.h"
#include "piattaforma/lista.h"
#include "piattaforma/vmx.h"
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

void FinestraRicerca::aggiungi(const RecPc& r, const QString& valoreIndice)
{
    switch (m_genere.riga) {
    case Riga::ValoreIndice:
        List1->AddItem(valoreIndice);
        break;
    case Riga::Descrizione:
        List1->AddItem(r.descrizione);
        break;
    case Riga::DescrizioneCitta:
        List1->AddItem(r.descrizione.leftJustified(31) + r.citta);
        break;
    }
}

int FinestraRicerca::scorri(int modo, int massimo)
{
    QString valore, chiave;
    RecPc r;
    int aggiunte = 0;
    if (m_genere.scorrimento == Scorrimento::Conteggio) {
        for (int i = 0; i < massimo + 1; ++i) {
            gEsitoArchivio = VmxGet(hPc, m_genere.indice, modo, gChiaveRicerca, valore, chiave, r);
            if (gEsitoArchivio != 0) break;
            aggiungi(r, valore);
            ++aggiunte;
        }
        return ScansioneCompleta(gEsitoArchivio, catalogo::pc.numero, m_genere.posizione) ? aggiunte
                                                                                          : -1;
    }
    while (aggiunte < massimo) {
        gEsitoArchivio = VmxGet(hPc, m_genere.indice, modo, gChiaveRicerca, valore, chiave, r);
        if (gEsitoArchivio != 0) break;
        if (!ammesso(r, valore)) {
            if (m_genere.scorrimento == Scorrimento::Classe) break;
            continue;
        }
        aggiungi(r, valore);
        ++aggiunte;
    }
    return ScansioneCompleta(gEsitoArchivio, catalogo::pc.numero, m_genere.posizione) ? aggiunte
                                                                                      : -1;
}

void FinestraRicerca::Form_Load()
{
    gRisultatoRicerca.clear();
    gEsitoArchivio = VmxBOF(hPc, m_genere.indice);
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, m_genere.posizione);
    gChiaveRicerca = m_genere.classe + gChiaveRicerca;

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
    if (gEsitoArchivio == 0 && ammesso(r, valore)) aggiungi(r, valore);

    int precedenti = 0;
    if (rParam.descrprec == 1) precedenti = scorri(4, n);
    // Entries around a gap the chart could not be read in are no list to choose from.
    if (precedenti < 0 || !posiziona() || scorri(2, n) < 0) {
        List1->clear();
        return;
    }

    if (precedenti < List1->count()) List1->setCurrentRow(precedenti);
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
