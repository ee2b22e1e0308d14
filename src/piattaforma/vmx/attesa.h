#pragma once
// The wait for an archive that another connection keeps busy: pauses of a few milliseconds
// until the wait's time is up on the monotonic clock (10 s as a rule), however long each pause
// lasts on a loaded machine.

struct sqlite3;

namespace vmx {

// The busy handler of a connection: a statement that finds the archive busy tries again until
// `ms` (0: the usual wait) have passed since its first try.
void ImpostaAttesa(sqlite3* db, int ms = 0);

// The usual wait, for a caller that tries again itself or runs several statements: from its start
// to its end every pause and every busy handler's wait count towards one bound. Each call of the
// record manager keeps one, so a call waits once however many statements it runs.
class Attesa {
public:
    Attesa();
    // A wait of its own length instead of the usual one (0: one try, no pause), when it is the
    // outermost; inside another it keeps to that one's end.
    explicit Attesa(int ms);
    ~Attesa();
    Attesa(const Attesa&) = delete;
    Attesa& operator=(const Attesa&) = delete;
    bool finita() const;
    void pausa() const;
};

namespace prova {
// Each pause lasts `ms` longer, as on a loaded machine (Azzera puts it back).
void PausaAllungata(int ms);
// The pauses made for busy archives since the program started.
int PauseFatte();
} // namespace prova

} // namespace vmx
