#pragma once
// The listing every due-date window shares: the instalments of one schedule from a due date on,
// one text line each, in due-date order. The view window shows them; the change window shows a
// wider number column and ends each line with the instalment's key, from which it takes it back.

#include "archivio/scadenze.h"

#include "archivio/errori.h"

#include <QString>
#include <QStringList>

#include <optional>

enum class TracciatoScadenze {
    Visione, // invoice number in 6 characters, the due date last (suppliers: and the type)
    Variazione, // invoice number in 8 characters, the 8-digit key last
};

// What a line shows of one instalment, whatever its schedule.
struct VoceScadenza {
    QString nfatt;
    QString dfatt;
    QString parte;
    double importo = 0;
    QString dscad;
    QString tipo; // suppliers only
    bool aperta = true; // listed and printed: every one of st, the unsettled ones of sd and sf
};

// One read of the open schedule on its due-date index into v; the code of the read, also left
// in gEsitoArchivio.
int LeggiScadenza(
    Scadenzario s, int modo, const QString& chiave, VoceScadenza& v, QString& primaria);
// The party's name in the chart; blank when the party is missing. Nothing when the read failed:
// the first failure of `letture` is reported at `posizione`, and the list or print stops.
std::optional<QString> NomeParte(LettureRapporto& letture, const QString& conto, int posizione);

// The heading over the lines, for customers or for suppliers.
QString IntestazioneScadenze(TracciatoScadenze t, bool fornitori);

// The lines of the instalments due on `dal` ("yyyymmdd") and after it: the first one due
// exactly on that date, then at most `limite` more. Settled instalments of sd and sf are passed
// over and not counted; every one of st is listed. The schedule's archive is opened and closed
// around the reading; a read that fails is reported and lists nothing (nullopt).
std::optional<QStringList> ElencaScadenze(
    Scadenzario s, TracciatoScadenze t, const QString& dal, int limite);
