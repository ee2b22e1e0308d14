/*
 * Gives derived windows the choice of register, the register number box and a load that runs once.
 * A derived constructor must call impostaNumeroRegistro before the window is shown, because
 * showEvent starts Form_Load, which writes through the pointer stored there.
 */
#include "iva/registri/finestraregistro.h"

#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "primanota/caratteri.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QShowEvent>

#include <utility>

using primanota::TipoRegistro;

FinestraRegistro::FinestraRegistro(const QString& titolo)
    : Frame1(new QGroupBox(titolo, this))
    , Option1(new QRadioButton(QStringLiteral("Acquisti"), Frame1))
    , Option2(new QRadioButton(QStringLiteral("Vendite"), Frame1))
    , Option3(new QRadioButton(QStringLiteral("Corrispettivi"), Frame1))
{
    CollocaTwips(Frame1, 240, 120, 2175, 1275);
    CollocaTwips(Option1, 180, 300, 1815, 255);
    CollocaTwips(Option2, 180, 600, 1815, 255);
    CollocaTwips(Option3, 180, 900, 1815, 255);
    // Ticked before suScelta can connect anything, so no handler runs for this initial choice.
    Option1->setChecked(true);
}

TipoRegistro FinestraRegistro::tipo() const
{
    if (Option2->isChecked()) return TipoRegistro::Vendite;
    if (Option3->isChecked()) return TipoRegistro::Corrispettivi;
    return TipoRegistro::Acquisti;
}

void FinestraRegistro::suScelta(const std::function<void()>& acquisti,
    const std::function<void()>& vendite, const std::function<void()>& corrispettivi)
{
    const std::pair<QRadioButton*, std::function<void()>> opzioni[]
        = { { Option1, acquisti }, { Option2, vendite }, { Option3, corrispettivi } };
    // A switch toggles two buttons, the one losing the tick and the one gaining it; testing `on`
    // runs only the latter's handler. The handler is captured by value because the array ends with
    // this call.
    for (const auto& [opzione, gestore] : opzioni)
        connect(opzione, &QRadioButton::toggled, this, [gestore](bool on) {
            if (on) gestore();
        });
}

void FinestraRegistro::impostaNumeroRegistro(CampoTesto* campo)
{
    m_numeroRegistro = campo;
    campo->setFont(primanota::CarattereFisso());
    campo->setMaxLength(1);
    campo->setFixedWidth(primanota::LarghezzaFissa(2));
    primanota::SoloCaratteri(campo, QStringLiteral("123456789"));
}

void FinestraRegistro::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The flag is set before the load runs, so later shows keep the window's place and the number
    // typed.
    if (!std::exchange(m_caricata, true)) Form_Load();
}

void FinestraRegistro::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
    m_numeroRegistro->setText(QStringLiteral("1"));
}
