#pragma once
// The order of the record manager's indexes, for everything that sorts or compares texts that an
// archive holds: a list, a table or a search shows them as a walk reads them.

#include <QStringView>
#include <QtGlobal>

namespace vmx {

// Texts in the order of every index (-1, 0, 1): binary on their UTF-8, which is code point order,
// not the order of their UTF-16 units. A lone half of a surrogate pair is stored, and so ordered,
// as the replacement character.
int confrontaTesti(QStringView a, QStringView b);
// Keys as an index of key length `lunghezza` orders them: characters past it are not compared and
// a shorter key counts as filled with blanks.
int confrontaChiavi(QStringView a, QStringView b, int lunghezza);
// The key length of an index of the archive open on `handle` (0: the primary key); -1 when there
// is no such index or handle.
int lunghezzaChiaveIndice(qint32 handle, int indice);

} // namespace vmx
