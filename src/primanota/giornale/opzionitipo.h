#pragma once
// The frame of the nine kind options of the journal lists, "Tutti" selected.

#include <QString>

#include <array>

class QGroupBox;
class QRadioButton;
class QWidget;

namespace giornale {

using Opzioni = std::array<QRadioButton*, 9>;

// Makes the frame and its options (in the order of kTipi) as children of `finestra`.
QGroupBox* CreaOpzioniTipo(QWidget* finestra, Opzioni& opzioni);

// The filter value of the first selected option; empty when none is.
QString FiltroTipo(const Opzioni& opzioni);

} // namespace giornale
