#pragma once
// The top of the journal lists: the frame of the nine kind options, "Tutti" selected, and the
// two date fields of the period.

#include <QString>

#include <array>

class CampoData;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QListWidget;
class QRadioButton;
class QWidget;

namespace giornale {

using Opzioni = std::array<QRadioButton*, 9>;

// Makes the frame and its options (in the order of kTipi) as children of `finestra`.
QGroupBox* CreaOpzioniTipo(QWidget* finestra, Opzioni& opzioni);

// The filter value of the first selected option; empty when none is.
QString FiltroTipo(const Opzioni& opzioni);

// The journal list window's layout: the options and the period's date fields (each as wide as a
// date) side by side, `pulsanti` at the right when given, the heading and the list under them;
// the options take the focus from the keyboard too, and the tab order runs from the options to
// the dates and the list.
void ImpaginaElenco(QWidget* finestra, QGroupBox* frame, const Opzioni& opzioni, QLabel* dal,
    CampoData* inizio, QLabel* al, CampoData* fine, QLabel* intestazione, QListWidget* elenco,
    QLayout* pulsanti = nullptr);

} // namespace giornale
