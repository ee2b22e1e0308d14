#pragma once
// A company year whose journal holds a chosen number of lines, written through the registration
// writer as the generic-movement window writes them: the fixture of the benchmarks that read the
// journal (journal, registers, balance sheet).

#include "piattaforma/controlli/messaggi.h"

#include <QString>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace benchmark {
class State;
}

class QTemporaryDir;

namespace giornale_prova {

// A failure would show a box that nobody can answer: it is printed and the benchmark goes on to
// report the failed run.
class NessunBox : public messaggi::Risponditore {
public:
    NessunBox() { messaggi::ImpostaRisponditore(this); }
    ~NessunBox() override { messaggi::ImpostaRisponditore(nullptr); }
    int msgBox(const QString& prompt, int, const QString&) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(prompt));
        return vbOK;
    }
    void beep() override { }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
};

inline constexpr int kConti = 200; // sottoconti "Conto di prova 0001" ... added to the chart
inline constexpr int kRigheRegistrazione = 10;

// Seeds an installation in dir, chooses its sample company's year of today as the company choice
// does (dataz, pc, pr and ct open) and adds the accounts. False when something failed.
bool PreparaAzienda(const QTemporaryDir& dir);

// Description of account n (0 to kConti - 1).
QString DescrizioneConto(int n);

// The registration text of the movements, which each journal line carries.
inline const QString kDescrizione = QStringLiteral("Movimento di prova");

// Saves one balanced generic movement of kRigheRegistrazione lines dated in month `mese`, the
// lines on consecutive accounts from `primo`. False when the save failed.
bool RegistraMovimento(int primo, int mese, const QString& descrizione = kDescrizione);

// Fills the journal with about `righe` lines (whole registrations of kRigheRegistrazione), many
// registrations to a unit of work so that the fill takes seconds, not minutes.
bool RiempiGiornale(int righe, const QString& descrizione = kDescrizione);

// The journal lines of the year-scale benchmarks (journal prints, balance sheet from the journal,
// rebuild of progressives, check of the journal): 100,000, or what ZELVO_BENCH_RIGHE says, to see
// by hand how the cost grows (10000, 1000000).
int RigheAnno();

// Of the chart sizes given (accounts), those up to 5,000, or up to what ZELVO_BENCH_CONTI says
// (50000): the large charts take minutes to prepare.
std::vector<int> DimensioniPiano(std::initializer_list<int> tutte);

// Registers a benchmark of one chart size, run `giri` times, its name ending in "/conti:<size>".
void Registra(const char* nome, void (*corpo)(benchmark::State&), int conti, int giri);

} // namespace giornale_prova
