#include "archivio/quadratura.h"

#include "piattaforma/messaggi.h"
#include "piattaforma/runtime.h"

#include <cmath>

std::array<QString, kRigheGriglia> gGrigliaConto;
std::array<double, kRigheGriglia> gGrigliaDare {};
std::array<double, kRigheGriglia> gGrigliaAvere {};
int gErroreGriglia = 0;

namespace {

void errore(const QString& testo, const QString& titolo)
{
    gErroreGriglia = -1;
    Beep();
    MsgBox(testo, vbExclamation, titolo);
}

} // namespace

void ControllaQuadratura()
{
    gErroreGriglia = 0;
    struct Passo {
        bool (*sbagliata)(int riga);
        const char* testo;
    };
    // Each pass runs over every row before the next begins, so the first fault of the first
    // failing pass is the one shown.
    static const Passo passi[] = {
        { [](int r) {
             return gGrigliaConto[r].isEmpty() && (gGrigliaDare[r] != 0 || gGrigliaAvere[r] != 0);
         },
            "E' STATO INSERITO UN IMPORTO MA NON IL CONTO" },
        { [](int r) {
             return !gGrigliaConto[r].isEmpty() && gGrigliaDare[r] == 0 && gGrigliaAvere[r] == 0;
         },
            "E' STATO INSERITO UN CONTO MA NON L'IMPORTO" },
        { [](int r) { return gGrigliaDare[r] != 0 && gGrigliaAvere[r] != 0; },
            "E' STATO INSERITO UN IMPORTO SIA IN DARE CHE IN AVERE" },
    };
    for (const Passo& passo : passi) {
        for (int r = 0; r < kRigheGriglia; ++r) {
            if (passo.sbagliata(r)) {
                errore(QString::fromUtf8(passo.testo), QStringLiteral("Errore"));
                return;
            }
        }
    }
    double dare = 0;
    double avere = 0;
    for (int r = 0; r < kRigheGriglia; ++r) {
        dare += gGrigliaDare[r];
        avere += gGrigliaAvere[r];
    }
    const double differenza = std::fabs(dare - avere);
    if (differenza != 0) errore(Str(differenza), QStringLiteral("SBILANCIO"));
}
