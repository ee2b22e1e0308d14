#pragma once
// The printers the program can print on and the fonts they offer. The PDF printer is always
// there, so the program runs on a machine without print queues.

#include <QString>
#include <QStringList>
#include <optional>

namespace stampanti {

// False only when a test has taken every printer away.
bool Presenti();

// A font counts as present when the font database knows its family, or when it is "Courier New",
// "Arial" or "Times New Roman" and its metric twin Liberation Mono, Sans or Serif is installed.
// A fallback to any other font does not count.
bool HaCarattere(const QString& nome);

// Tests: no printer at all.
void ImpostaNessunaStampante(bool nessuna);
// Tests: the font families the database knows, in place of the installed ones; std::nullopt
// restores them.
void ImpostaCaratteri(std::optional<QStringList> famiglie);

} // namespace stampanti
