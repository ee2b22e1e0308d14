#pragma once
// The replacement of a set of archive files as one whole: each archive of the set is written
// from a checked copy waiting beside it, and either every one is replaced or none is. The
// originals are kept aside until the last archive is in place, under a durable list of the set,
// so that a replacement cut short by a kill is finished or undone when the folder is next used.
// Until then the folder holds archives of two generations: nothing may work on them.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace sostituzione {

// The checked copy that waits beside the archive file `file` (a path with its extension).
QString Copia(const QString& file);
// True for the name of a copy, of an original kept aside or of the list of a set: files that
// nothing but a replacement under way needs.
bool FileDiLavoro(const QString& nome);

// The reasons told to the user when the data directory, or the file `percorso` in it, cannot be
// written, and when its disk has no room left.
QString NonScrivibile(const QString& percorso);
QString DiscoPieno();

// Held while a set is replaced or its leftovers are cleared: one process at a time works on the
// leftovers of a folder, and never on those of a replacement another process has under way.
class Blocco {
public:
    explicit Blocco(const QString& cartella);
    ~Blocco();
    Blocco(const Blocco&) = delete;
    Blocco& operator=(const Blocco&) = delete;
    // False when another process holds it, or when the folder's lock file cannot be opened for
    // writing.
    bool preso() const { return m_preso; }
    // Why it was not taken, in the user's words.
    QString motivo() const;

private:
    QString m_cartella;
    bool m_preso = false;
    bool m_altrove = false;
};

enum class Esito {
    Riuscita, // every archive replaced
    NonFatta, // every archive as it was
    DaCompletare, // cut short, and some originals could not be put back even after waiting
};

// Replaces every archive file of `file` (names with their extension, in `cartella`) with its
// copy, the folder's Blocco held. Before the first replacement each target is checked: a
// regular file or none, writable, and not locked by another connection. `fatto` runs after
// each archive replaced. Originals that do not go back at once are tried again for as long as
// a busy archive is waited for; `motivo` then tells, in the user's words, why some stayed
// aside.
Esito Sostituisci(const QString& cartella, const QStringList& file,
    const std::function<void()>& fatto, QString* motivo = nullptr);

// Finishes a replacement of the folder that was cut short (every archive of the set replaced:
// the originals kept aside are dropped) or undoes it (every original put back, every archive
// the set added removed), the folder's Blocco held. Nothing is done while another process has
// one of its archives open. True when no replacement is left pending; otherwise `motivo` tells
// the user why.
bool CompletaInterrotta(const QString& cartella, QString* motivo = nullptr);

// True when a replacement of the folder cut short may still put an original back in place of the
// archive file `nome` (with its extension), or take away the archive the set added: whatever is
// written there meanwhile would be lost. A set whose list cannot be read may hold any archive.
// Costs one look at the list's name while none is pending.
bool OriginaleDaRimettere(const QString& cartella, const QString& nome);

// The archive files (names with their extension) of the folder's replacement still pending;
// nothing when none is. An empty list when the set cannot be read: it may be any archive.
std::optional<QStringList> InSospeso(const QString& cartella);

namespace prova {
// Test seam: how long originals that did not go back at once are tried again; 0 restores the
// program's 10 s.
void AttesaRimessa(int ms);
} // namespace prova

} // namespace sostituzione
