/*
 * Runs three row rules and then the balance of the totals over a grid, stopping at the first
 * fault, which goes to a message box and to the shared error variables. The version without
 * arguments feeds it the shared grid and leaves the result in gErroreGriglia.
 */
#include "archivio/quadratura.h"

#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"

#include <cmath>

std::array<QString, kRigheGriglia> gGrigliaConto;
std::array<double, kRigheGriglia> gGrigliaDare {};
std::array<double, kRigheGriglia> gGrigliaAvere {};
int gErroreGriglia = 0;
// Counted from 0; keeps its earlier value when the grid passes or only the totals differ.
int gRigaErrore = 0;
int gColonnaErrore = 0;
QString gMessaggio;

namespace {

void errore(const QString& testo, const QString& titolo)
{
    gErroreGriglia = -1;
    Beep();
    MsgBox(testo, vbExclamation, titolo);
}

} // namespace

bool ControllaQuadratura(std::span<const QString> conti, std::span<const double> dare,
    std::span<const double> avere, bool bloccoNessunConto)
{
    gErroreGriglia = 0;
    const int righe = int(conti.size());
    const auto conConto = [&](int r) {
        // Only a single blank is affected by the flag: two blanks still count as an account.
        return !conti[r].isEmpty() && !(bloccoNessunConto && conti[r] == QLatin1String(" "));
    };
    struct Passo {
        const char* testo;
        int colonna;
    };
    const Passo passi[] = {
        { "E' STATO INSERITO UN IMPORTO MA NON IL CONTO", 1 },
        { "E' STATO INSERITO UN CONTO MA NON L'IMPORTO", 2 },
        { "E' STATO INSERITO UN IMPORTO SIA IN DARE CHE IN AVERE", 2 },
    };
    // With both sides filled in row 0 and an amount without account in row 5, row 5 is reported,
    // as its rule runs first.
    for (int p = 0; p < 3; ++p) {
        for (int r = 0; r < righe; ++r) {
            bool sbagliata = false;
            if (p == 0) sbagliata = !conConto(r) && (dare[r] != 0 || avere[r] != 0);
            if (p == 1) sbagliata = conConto(r) && dare[r] == 0 && avere[r] == 0;
            if (p == 2) sbagliata = dare[r] != 0 && avere[r] != 0;
            if (sbagliata) {
                gRigaErrore = r;
                gColonnaErrore = passi[p].colonna;
                errore(QString::fromUtf8(passi[p].testo), QStringLiteral("Errore"));
                return false;
            }
        }
    }
    double totaleDare = 0;
    double totaleAvere = 0;
    for (int r = 0; r < righe; ++r) {
        totaleDare += dare[r];
        totaleAvere += avere[r];
    }
    // Debits of 150 against credits of 140, or the reverse, both show 10.
    const double differenza = std::fabs(totaleDare - totaleAvere);
    if (differenza == 0) return true;
    gMessaggio = Str(differenza);
    errore(gMessaggio, QStringLiteral("SBILANCIO"));
    return false;
}

void ControllaQuadratura()
{
    ControllaQuadratura(gGrigliaConto, gGrigliaDare, gGrigliaAvere, false);
}
