#pragma once
// The run shared by the verification and the index rebuild of the archives: the eighteen
// archives of the working company year and of the installation, one result line each, with the
// five archives kept open closed around the work.

#include "manutenzione/archiviaperti.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

// Where the verification, rebuild and repair windows report a failed close (dataz, civa, ct, pc,
// pr) or reopening (civa, dataz, ct, pc, pr) of the five archives kept open.
inline constexpr PosizioniArchiviAperti kPosizioniControllo { { 3701, 3702, 3703, 3704, 3705 },
    { 3707, 3708, 3709, 3710, 3711 } };

// The library operation on one archive (its name without extension); returns its code.
using LavoroSuArchivio = std::function<int(const QString& nome)>;

// What the maintenance jobs on archive files say when originals a restore kept aside do not go
// back.
inline const QString kOperazioneRifiutata
    = QStringLiteral("L'operazione non può essere effettuata");

// The archive names of one run, in order: ct, pc, iv, ia, ic, tt, mc, ax, si, sd, st, sf, ce,
// param, gg, cpag, civa, dataz (never pr nor ff), from the current data directory, company and
// year.
QStringList ArchiviDaControllare();

// The line of one archive: "OK archivio name" or "ERRORE  code  su archivio name".
QString RigaEsito(int codice, const QString& nome);

// The window both tasks share: "OK" runs, "&Annulla" closes, the lines fill List1. A run with
// errors ends in a box that names the files of another kind than their names say (code 9).
class FinestraControlloArchivi : public QDialog {
    Q_OBJECT
public:
    QListWidget* List1;
    QPushButton* Command1;
    QPushButton* Command2;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

protected:
    // `avviso`, when given, stands across the top.
    FinestraControlloArchivi(const QString& titolo, LavoroSuArchivio operazione,
        const QString& riuscita, QLabel* avviso, QWidget* parent);

private:
    LavoroSuArchivio m_operazione;
    QString m_riuscita;
};
