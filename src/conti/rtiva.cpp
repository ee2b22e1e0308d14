/*
 * Edits the VAT code table as a fixed grid, one row of widgets for each record. The constructor
 * builds the empty grid; the first show loads the records, and the save button checks the codes
 * and writes every row back in one transaction. The row number n ties everything together: it
 * picks the widgets, the record key through tabellaiva::Chiave and the position given in error
 * reports. A refused or failed save leaves the window open with what was typed.
 */
#include "conti/rtiva.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/originali.h"
#include "conti/tabellaiva.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

rtiva::rtiva()
    : Label1(new QLabel(QStringLiteral("Codice"), this))
    , Label2(new QLabel(QStringLiteral("Aliquota"), this))
    , Label3(new QLabel(QStringLiteral("Indetraibile"), this))
    , Label4(new QLabel(QStringLiteral("Descrizione"), this))
    , Command1(new QPushButton(QStringLiteral("&Registra"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("rtiva"));
    setWindowTitle(QStringLiteral("Registrazione tabella Iva"));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Command2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);

    auto* g = new QGridLayout;
    g->setVerticalSpacing(1);
    g->addWidget(Label1, 0, 0);
    g->addWidget(Label2, 0, 1);
    g->addWidget(Label3, 0, 2);
    g->addWidget(Label4, 0, 3);
    const QFont fisso(QStringLiteral("Courier New"));
    QWidget* prima = nullptr;
    // The widget arrays have 25 places, so kRighe must not exceed 25.
    for (int n = 0; n < tabellaiva::kRighe; ++n) {
        Text1[n] = new CampoTesto(this);
        text2[n] = new CampoNumero(this);
        Check1[n] = new QCheckBox(this);
        Text4[n] = new CampoTesto(this);
        Text1[n]->setMaxLength(2);
        Text1[n]->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("WWWW")));
        Text1[n]->installEventFilter(this);
        text2[n]->impostaDecimali(1);
        text2[n]->impostaIntervallo(0, 99.9);
        text2[n]->setAlignment(Qt::AlignRight);
        text2[n]->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("99,9 WW")));
        Text4[n]->setFont(fisso);
        Text4[n]->setMaxLength(15);
        Text4[n]->setFixedWidth(
            QFontMetrics(fisso).horizontalAdvance(QString(17, QLatin1Char('W'))));
        g->addWidget(Text1[n], n + 1, 0);
        g->addWidget(text2[n], n + 1, 1);
        g->addWidget(Check1[n], n + 1, 2, Qt::AlignCenter);
        g->addWidget(Text4[n], n + 1, 3);
        // Tab goes along a row, then to the next one. The chain is set by hand because the buttons
        // were created before the fields and would otherwise come first.
        for (QWidget* w : { static_cast<QWidget*>(Text1[n]), static_cast<QWidget*>(text2[n]),
                 static_cast<QWidget*>(Check1[n]), static_cast<QWidget*>(Text4[n]) }) {
            if (prima) setTabOrder(prima, w);
            prima = w;
        }
    }
    setTabOrder(prima, Command1);
    setTabOrder(Command1, Command2);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(g);
    tutto->addLayout(pulsanti);
    // The size is fixed only now, since sizeHint needs the complete layout.
    setFixedSize(sizeHint());

    connect(Command1, &QPushButton::clicked, this, &rtiva::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &rtiva::Command2_Click);
    focus::ImpostaPulsanti(this, nullptr, Command2);
    focus::Azione(Command1);
    Text1[0]->setFocus();
}

void rtiva::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Show events can come again, for instance after the window is restored; loading again would
    // overwrite what the user has typed.
    if (std::exchange(m_caricata, true)) return;
    PosizionaFinestra(this, Posizione::Centrata);
    // What is shown is written back whole: the window reads civa only once it is of one
    // generation.
    if (RimettiOriginaliPrimaDiMostrare(
            this, catalogo::civa, QStringLiteral("La tabella IVA non può essere aperta")))
        Form_Load();
}

bool rtiva::eventFilter(QObject* oggetto, QEvent* e)
{
    // TEXT1_GotFocus: the code is selected whole, to be typed over.
    if (e->type() == QEvent::FocusIn) {
        // The selection waits for the event loop because the mouse press that gave the focus is
        // handled after FocusIn and would undo it. With campo as context, the call is dropped if
        // the field is destroyed first.
        if (auto* campo = qobject_cast<CampoTesto*>(oggetto))
            QTimer::singleShot(0, campo, [campo] { campo->selectAll(); });
    }
    return QDialog::eventFilter(oggetto, e);
}

void rtiva::Form_Load()
{
    std::array<RecCiva, tabellaiva::kRighe> righe;
    // The table is written back whole: one that could not be read is not offered for writing.
    if (tabellaiva::LeggiTutte(righe, [](int n) { return 164 + n; }) == EsitoChiave::Fallita) {
        // The closing is put off until the event loop runs, as this code is still inside the show
        // event.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    for (int n = 0; n < tabellaiva::kRighe; ++n) {
        const RecCiva& r = righe[n];
        if (r.codiva.isEmpty()) continue;
        Text1[n]->setText(r.codiva);
        text2[n]->setValue(r.aliquota);
        // The box knows two states: 100 is checked and any other value unchecked. Saving writes
        // 100 or 0.
        Check1[n]->setChecked(r.indetraibile == 100);
        if (!r.descrizione.isEmpty()) Text4[n]->setText(r.descrizione);
    }
}

// Checks, then writes: nothing is stored until the codes have passed and RimettiOriginali has
// succeeded.
void rtiva::Command1_Click()
{
    std::array<QString, tabellaiva::kRighe> codici;
    std::array<int, tabellaiva::kRighe> volte {};
    for (int n = 0; n < tabellaiva::kRighe; ++n) codici[n] = Text1[n]->text();
    for (int i = 0; i < tabellaiva::kRighe; ++i) {
        // Each code also meets itself, so a unique one counts 1. With "A1", "04", "a1" the counts
        // are 2, 1, 2, because case is ignored, and the message names "A1". Empty codes count each
        // other too, which is why the check below leaves them out.
        for (int j = 0; j < tabellaiva::kRighe; ++j) {
            if (codici[i].toUpper() == codici[j].toUpper()) ++volte[j];
        }
    }
    for (int n = 0; n < tabellaiva::kRighe; ++n) {
        if (!codici[n].isEmpty() && volte[n] > 1) {
            MsgBox(QStringLiteral("Il codice ") + codici[n] + QStringLiteral(" è stato inserito ")
                    + Str(volte[n]) + QStringLiteral(" volte"),
                vbExclamation, QStringLiteral("Errore"));
            return;
        }
    }

    if (!RimettiOriginali(gCodAzienda, QStringLiteral("La tabella IVA non può essere registrata")))
        return;
    // The 25 rows are one table: written all together or not at all.
    vmx::InizioTransazione();
    for (int n = 0; n < tabellaiva::kRighe; ++n) {
        // The shared record is reset for each row so that nothing of the previous one carries
        // over. Rows without a code are written as well, so a code cleared in the window is
        // cleared in the table.
        wCiva = RecCiva {};
        wCiva.codiva = codici[n];
        wCiva.aliquota = text2[n]->Value();
        wCiva.indetraibile = Check1[n]->isChecked() ? 100 : 0;
        wCiva.descrizione = Text4[n]->text();
        gEsitoArchivio = VmxPut(hCiva, tabellaiva::Chiave(n), wCiva, 0);
        // The position tells which row failed: 139 for the first, 163 for the last of 25. Loading
        // uses 164 to 188 in the same way.
        SegnalaErroreArchivio(OpScrittura, catalogo::civa.numero, 139 + n);
    }
    const bool scritte = gEsitoArchivio == 0;
    const int fine = vmx::FineTransazione();
    // A failure at the end of the transaction is reported only when the writes had gone well;
    // otherwise the user has already been told of the failed write.
    if (scritte && fine != 0) {
        gEsitoArchivio = fine;
        SegnalaErroreArchivio(OpScrittura, catalogo::civa.numero, 163);
    }
    if (!scritte || fine != 0) return;
    gEsitoArchivio = VmxFlush(hCiva);
    close();
}

void rtiva::Command2_Click()
{
    close();
}
