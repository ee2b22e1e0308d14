#include "conti/RICERCAF.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "piattaforma/finestre.h"
#include "piattaforma/lista.h"
#include "piattaforma/vmx.h"
#include "shell/ricerca.h"

#include <QKeyEvent>

RICERCAF::RICERCAF()
    : List1(new ListaOrdinata(this))
{
    setObjectName(QStringLiteral("RICERCAF"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsInPixel(5400), TwipsInPixel(2265));
    CollocaTwips(List1, 120, 120, 5160, 1980);
    QFont carattere(QStringLiteral("Courier New"));
    carattere.setPointSizeF(9.75);
    List1->setFont(carattere);
    List1->installEventFilter(this);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    Form_Load();
    List1->setFocus();
}

QString RICERCAF::Riga(const QString& descrizione, const QString& numero)
{
    return descrizione.leftJustified(40) + numero;
}

void RICERCAF::Form_Load()
{
    gRisultatoRicerca.clear();
    ApriFf();
    gEsitoArchivio = 0;
    double migliore = 0;
    QString rigaMigliore;
    QString valore, numero;
    RecFf f;
    while (gEsitoArchivio == 0) {
        gEsitoArchivio = VmxGet(hFf, 0, 2, QString(), valore, numero, f);
        if (gEsitoArchivio != 0) break;
        RecPc conto;
        QString v, k;
        if (VmxGet(hPc, 0, 1, numero, v, k, conto) != 0) continue;
        const QString riga = Riga(conto.descrizione, numero);
        List1->AddItem(riga);
        // Only a greater count takes the place: among equals the lowest number stays.
        if (f.utilizzi > migliore) {
            migliore = f.utilizzi;
            rigaMigliore = riga;
        }
    }
    ChiudiFf();
    if (migliore > 0) {
        const QList<QListWidgetItem*> trovate = List1->findItems(rigaMigliore, Qt::MatchExactly);
        if (!trovate.isEmpty()) List1->setCurrentItem(trovate.first());
    }
}

void RICERCAF::List1_DblClick()
{
    const QString riga = List1->Text();
    if (!riga.isEmpty()) {
        ApriFf();
        const QString numero = riga.right(5);
        QString valore, chiave;
        RecFf letto;
        gEsitoArchivio = VmxGet(hFf, 0, 1, numero, valore, chiave, letto);
        // A count that could not be read is not written over, nor is an entry removed meanwhile
        // written again.
        if (gEsitoArchivio == 0) {
            RecFf nuovo;
            nuovo.utilizzi = letto.utilizzi + 1;
            gEsitoArchivio = VmxPut(hFf, numero, nuovo, 2);
        }
        ChiudiFf();
    }
    gRisultatoRicerca = riga;
    accept();
}

void RICERCAF::reject()
{
    gRisultatoRicerca.clear();
    QDialog::reject();
}

bool RICERCAF::eventFilter(QObject* oggetto, QEvent* e)
{
    if (oggetto == List1 && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            List1_DblClick();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(oggetto, e);
}
