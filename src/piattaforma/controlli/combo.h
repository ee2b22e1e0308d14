#pragma once
// The click of a drop-down list: it runs whenever an entry is selected, by the user (also the
// entry already selected) or by the program setting the current index, once per selection.
// Emptying the list is no selection.

#include <QString>
#include <functional>

class QComboBox;

namespace combo {

void SuClic(QComboBox* lista, std::function<void()> gestore);

// Adds an entry without selecting it: a list filled from empty keeps no entry selected.
void Aggiungi(QComboBox* lista, const QString& testo);

} // namespace combo
