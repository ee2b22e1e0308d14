#include "conti/anpc1.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "conti/anpc.h"
#include "piattaforma/controlli/aspetto.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/vmx/vmx.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int kPosizioneRilettura = 3432;

} // namespace

anpc1::anpc1(const QString& descrizione, QWidget* parent)
    : QDialog(parent)
    , Label1(new QLabel(QStringLiteral("Conferma annullamento:"), this))
    , Label2(new QLabel(descrizione, this))
    , Command1(new QPushButton(QStringLiteral("SI"), this))
    , Command2(new QPushButton(QStringLiteral("NO"), this))
{
    aspetto::SenzaTitolo(this);
    setFixedSize(TwipsInPixel(6510), TwipsInPixel(2025));
    CollocaTwips(Label1, 360, 600, 2415, 255);
    CollocaTwips(Label2, 2640, 600, 3735, 255);
    CollocaTwips(Command1, 1560, 1440, 1335, 375);
    CollocaTwips(Command2, 3840, 1440, 1335, 375);
    QFont carattere(QStringLiteral("MS Sans Serif"));
    carattere.setPointSizeF(9.75);
    for (QWidget* w : { static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
             static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2) })
        w->setFont(carattere);
    for (QLabel* l : { Label1, Label2 }) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        l->setPalette(p);
    }
    // The question's words must not run into the description where the font is wider.
    const int dopo = Label1->x() + Label1->sizeHint().width() + TwipsInPixel(90);
    if (Label2->x() < dopo) {
        Label2->move(dopo, Label2->y());
        setFixedWidth(Label2->geometry().right() + TwipsInPixel(135));
    }
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    Command2->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
    connect(Command1, &QPushButton::clicked, this, &anpc1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &anpc1::Command2_Click);
    focus::ImpostaPulsanti(this, Command2, nullptr);
    Command2->setFocus();
}

void anpc1::Command1_Click()
{
    // The checks are made again under the entry's lock: a posting or a new entry under it may
    // have come meanwhile from another window or workstation.
    gEsitoArchivio = vmx::BloccaRecord(hPc, gChiaveLetta);
    SegnalaErroreArchivio(OpCancellazione, catalogo::pc.numero, 221);
    if (gEsitoArchivio != 0) {
        close();
        return;
    }
    RecPc voce;
    QString valore, chiave;
    const int letto = VmxGet(hPc, 0, 1, gChiaveLetta, valore, chiave, voce);
    if (letto != vmx::OK) {
        VmxUnlock(hPc, gChiaveLetta);
        // An entry deleted meanwhile needs nothing more; one that could not be read is told
        // once the lock is given back, and is not deleted.
        LetturaChiave(letto, catalogo::pc.numero, kPosizioneRilettura);
        close();
        return;
    }
    if (anpc::Annullabile(gChiaveLetta, voce, true)) {
        gEsitoArchivio = VmxDelete(hPc, gChiaveLetta);
        SegnalaErroreArchivio(OpCancellazione, catalogo::pc.numero, 221);
        gEsitoArchivio = VmxFlush(hPc);
        SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, 222);
    }
    VmxUnlock(hPc, gChiaveLetta);
    close();
}

void anpc1::Command2_Click()
{
    close();
}
