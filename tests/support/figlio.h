#pragma once
// Runs one test of this binary in a child process, the other workstation of a test.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

// How long a test waits for another process, or a thread, to get somewhere before it gives up. A
// wait ends as soon as what it waits for comes, so the bound costs nothing when things go well: it
// is set for a machine busy with a whole parallel test run, where a child may get little of the
// processor.
inline constexpr int kAttesaMassimaMs = 120000;

// Starts the test named with the environment given added, and ZELVO_FIGLIO set: a test that
// plays the other workstation skips itself when ZELVO_FIGLIO is not set.
std::unique_ptr<QProcess> avviaFiglio(const QString& test, const QProcessEnvironment& ambiente);
// Waits for the child and tells whether its test passed; its output goes to the test's log.
bool figlioRiuscito(QProcess& figlio);
// Reads the child's output until a line equal to `riga` (blanks aside) comes; false when the
// child ends or kAttesaMassimaMs pass without it.
bool attendiRiga(QProcess* figlio, const QByteArray& riga);
// Waits for the child and returns what its line "ESITO ..." tells (the window's result and the
// boxes it showed, as the child printed them); empty when it printed none.
QString esitoFiglio(QProcess& figlio);
