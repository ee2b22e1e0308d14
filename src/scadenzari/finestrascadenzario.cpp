/*
 * Turns the ticked option into a schedule, settles the from date when its box is left and fills a
 * list with the lines from that date. The date passes through lasciaData, which may put today in
 * the box, before lasciaDataEElenca runs the reading it was given; elenca does such a reading.
 * dataValida makes the same substitution without touching the box, so a caller can ask in advance
 * what leaving it would give.
 */
#include "scadenzari/finestrascadenzario.h"

#include "archivio/date.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "shell/globali_shell.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QShowEvent>

FinestraScadenzario::FinestraScadenzario()
    : Frame1(new QGroupBox(this))
    , Option1(new QRadioButton(QStringLiteral("Clienti rimesse dirette"), Frame1))
    , Option2(new QRadioButton(QStringLiteral("Clienti ricevute bancarie"), Frame1))
    , Option3(new QRadioButton(QStringLiteral("Fornitori"), Frame1))
    , Label1(new QLabel(QStringLiteral("Dalla scadenza:"), this))
    , TEXT1(new CampoData(this))
{
    CollocaTwips(Frame1, 240, 240, 2775, 1095);
    CollocaTwips(Option1, 120, 240, 2535, 255);
    CollocaTwips(Option2, 120, 480, 2535, 255);
    CollocaTwips(Option3, 120, 720, 2535, 255);
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Option3);
    setTabOrder(Option3, TEXT1);
    Option1->setChecked(true);
    Option1->setFocus();
}

Scadenzario FinestraScadenzario::scelto() const
{
    if (Option1->isChecked()) return Scadenzario::Sd;
    if (Option2->isChecked()) return Scadenzario::St;
    // Suppliers is the fallback as well: with neither of the first two ticked the answer is Sf,
    // without a look at Option3.
    return Scadenzario::Sf;
}

void FinestraScadenzario::suScelta(const std::function<void(bool fornitori)>& cambia)
{
    // clicked comes from the user's click and not from setChecked, so the tick the constructor
    // makes does not call cambia.
    for (QRadioButton* opzione : { Option1, Option2, Option3 })
        connect(opzione, &QRadioButton::clicked, this,
            [this, cambia] { cambia(Option3->isChecked()); });
}

bool FinestraScadenzario::lasciaData(const QStringList& intatte)
{
    if (intatte.contains(TEXT1->Text())) TEXT1->setText(gOggi);
    if (dataValida(intatte)) return true;
    TEXT1->setFocus();
    return false;
}

void FinestraScadenzario::lasciaDataEElenca(
    const QStringList& intatte, const std::function<bool()>& elenca)
{
    // A refused date lists nothing.
    if (!lasciaData(intatte)) return;
    if (!elenca()) focus::Rifiuta(TEXT1);
}

bool FinestraScadenzario::elenca(QListWidget* lista, TracciatoScadenze t, int limite)
{
    const std::optional<QStringList> righe
        = ElencaScadenze(scelto(), t, DataInArchivio(TEXT1->Text()), limite);
    // Lines go after those already in the list, so a caller wanting a fresh one empties it first.
    if (righe) lista->addItems(*righe);
    return righe.has_value();
}

bool FinestraScadenzario::dataValida(const QStringList& intatte) const
{
    QString data = intatte.contains(TEXT1->Text()) ? gOggi : TEXT1->Text();
    return ControllaData(data);
}

void FinestraScadenzario::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_caricata) {
        m_caricata = true;
        Form_Load();
    }
}

void FinestraScadenzario::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
}
