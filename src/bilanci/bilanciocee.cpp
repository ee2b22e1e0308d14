#include "bilanci/bilanciocee.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "bilanci/schemacee.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/griglia.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/Foglio.h"
#include "shell/menu.h"

#include <QtMath>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

constexpr int kPosizioneSchema = 3154;
constexpr int kPosizionePiano = 3155;

constexpr int kColonnaA = 1, kColonnaB = 2, kColonnaC = 3, kColonnaD = 4, kColonnaE = 5;
const QString kFormato = QStringLiteral("#.###");
constexpr qint64 kBlu = 16711680;
constexpr qint64 kGiallo = 8454143;

// Lines whose amount goes to column C: a gross value and, next, the fund deducted from it.
constexpr std::array kSdoppiate { 4, 5, 12, 13, 14, 15, 16, 17, 18, 19, 20, 27, 28, 46, 47 };

// Rows inserted after the lines are in place, each counted after those before it.
constexpr std::array kInserite { 1, 12, 24, 40, 41, 49, 58, 67, 73, 93, 99, 117, 133, 154, 164, 175,
    180, 182, 188 };

constexpr std::array kBordiSottili { 11, 23, 38, 48, 57, 65, 71, 76, 91, 97, 115, 120, 131, 152,
    162, 173, 178 };
constexpr std::array kBordiDoppi { 79, 123, 189 };

constexpr std::array kNegate { 166, 175, 176, 177, 182 };

struct Dove {
    int riga, colonna;
};
constexpr std::array<Dove, 5> kDaCompletare { { { 91, kColonnaD }, { 92, kColonnaD },
    { 187, kColonnaE }, { 190, kColonnaE }, { 191, kColonnaE } } };

struct Formula {
    Dove posto;
    const char* testo;
};
constexpr std::array<Formula, 30> kFormule { {
    { { 7, kColonnaD }, "c6-c7" },
    { { 17, kColonnaD }, "c16-c17" },
    { { 19, kColonnaD }, "c18-c19" },
    { { 21, kColonnaD }, "c20-c21" },
    { { 23, kColonnaD }, "c22-c23" },
    { { 32, kColonnaD }, "c31-c32" },
    { { 54, kColonnaD }, "c53-c54" },
    { { 13, kColonnaE }, "sum(d3:d12)" },
    { { 25, kColonnaE }, "sum(d16:d24)" },
    { { 40, kColonnaE }, "sum(d29:d39)" },
    { { 50, kColonnaE }, "sum(d45:d49)" },
    { { 59, kColonnaE }, "sum(d53:d58)" },
    { { 67, kColonnaE }, "sum(d62:d66)" },
    { { 73, kColonnaE }, "sum(d70:d72)" },
    { { 78, kColonnaE }, "sum(d76:d77)" },
    { { 80, kColonnaE }, "sum(e3:e78)" },
    { { 93, kColonnaE }, "sum(d84:d92)" },
    { { 99, kColonnaE }, "sum(d96:d98)" },
    { { 117, kColonnaE }, "sum(d104:d116)" },
    { { 122, kColonnaE }, "sum(d120:d121)" },
    { { 124, kColonnaE }, "sum(e84:e122)" },
    { { 134, kColonnaE }, "sum(d129:d133)" },
    { { 155, kColonnaE }, "sum(d137:d154)" },
    { { 157, kColonnaE }, "e134-e155" },
    { { 167, kColonnaE }, "sum(d160:d166)" },
    { { 178, kColonnaE }, "sum(d170:d177)" },
    { { 183, kColonnaE }, "sum(d181:d182)" },
    { { 185, kColonnaE }, "e134-e155+e167+e178+e183" },
    { { 189, kColonnaE }, "e185-e187" },
    { { 193, kColonnaE }, "e189+e190+e191" },
} };

void inserisciRiga(Griglia* g, int riga)
{
    g->SelezionaCella(riga, kColonnaA);
    g->InserisciCelle(3);
}

void bordoSotto(Griglia* g, int riga, int colonna, int stile)
{
    g->SelezionaCella(riga, colonna);
    g->ImpostaBordi(-1, -1, -1, -1, stile, 0, -1, 4, 4, 4, 4);
}

void titolo(Griglia* g, int riga, const QString& testo)
{
    g->TestoCella(riga, kColonnaA, testo);
    g->SelezionaCella(riga, kColonnaA);
    g->ImpostaCarattere(QStringLiteral("Arial"), 10, true, false, false, false, kBlu);
}

// A line of the scheme as read, with the balance of its entry.
struct LineaSchema {
    int numero = 0;
    QString voce;
    QString conto;
    double somma = 0;
};

// The balance of the entry with that description, 0 with a message when the chart has none;
// nothing when the read failed (reported).
std::optional<double> importo(LettureRapporto& letture, const QString& conto)
{
    QString valore, chiave;
    switch (letture.Esito(
        VmxGet(hPc, 1, 1, conto, valore, chiave, rPc), catalogo::pc.numero, kPosizionePiano)) {
    case EsitoChiave::Trovata:
        return rPc.saldo;
    case EsitoChiave::Fallita:
        return std::nullopt;
    case EsitoChiave::Assente:
        break;
    }
    if (!conto.isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("La voce ") + conto
                + QStringLiteral(" non è registrata nel piano dei conti"),
            vbExclamation, QStringLiteral("Attenzione"));
    }
    return 0;
}

// The lines of the scheme with their balances, all read before the sheet is touched; nothing
// when the scheme did not open or a read failed (reported once): a sheet built from part of them
// would not be the company's balance sheet.
std::optional<std::vector<LineaSchema>> lineeDelloSchema()
{
    ApriCe();
    if (gEsitoArchivio != 0) return std::nullopt;
    LettureRapporto letture;
    std::vector<LineaSchema> linee;
    for (int n = 1; n <= schemacee::kRighe; ++n) {
        QString valore, chiave;
        const EsitoChiave esito
            = letture.Esito(VmxGet(hCe, 0, 1, schemacee::Chiave(n), valore, chiave, rCe),
                catalogo::ce.numero, kPosizioneSchema);
        if (esito == EsitoChiave::Fallita) break;
        if (esito == EsitoChiave::Assente) continue;
        LineaSchema linea { n, rCe.voce, rCe.conto };
        const std::optional<double> saldo = importo(letture, linea.conto);
        if (!saldo) break;
        linea.somma = qAbs(*saldo);
        linee.push_back(std::move(linea));
    }
    ChiudiCe();
    if (letture.Fallita()) return std::nullopt;
    return linee;
}

void righeDelloSchema(Griglia* g, const std::vector<LineaSchema>& linee)
{
    for (const LineaSchema& linea : linee) {
        const int n = linea.numero;
        g->TestoCella(n, kColonnaA, linea.voce);
        g->TestoCella(n, kColonnaB, linea.conto);
        const bool sdoppiata = std::ranges::find(kSdoppiate, n) != kSdoppiate.end();
        g->NumeroCella(n, sdoppiata ? kColonnaC : kColonnaD, linea.somma);
        if (n == 1) {
            g->NumeroCella(1, kColonnaD, 0);
            g->NumeroCella(1, kColonnaE, linea.somma);
        }
    }
    for (int n = 1; n <= schemacee::kRighe; ++n) {
        for (int c : { kColonnaC, kColonnaD, kColonnaE }) {
            g->SelezionaCella(n, c);
            g->FormatoNumero(kFormato);
        }
    }
}

} // namespace

void BilancioCee()
{
    Clessidra clessidra;
    // The user's sheet, open or not, stays as it is when the scheme or the chart cannot be read.
    const std::optional<std::vector<LineaSchema>> linee = lineeDelloSchema();
    if (!linee) return;
    menu::MostraFinestra(QStringLiteral("Foglio"));
    Foglio* f = Foglio::Istanza();
    if (!f) return;
    Griglia* g = f->F1Book1;
    // Over a thousand cell operations: the sheet shows itself once, at the end.
    g->SospendiAggiornamento(true);

    const QString nome = QStringLiteral("Bilancio ") + gAnnoLavoro;
    g->TitoloFoglio(nome);
    g->NomeFoglio(1, nome);
    f->TEXT1->setText(nome);

    g->SelezionaArea(1, 1, 300, 5);
    g->ImpostaCarattere(QStringLiteral("Courier New"), 9, false, false, false, false, 0);
    g->ImpostaLarghezzaColonne(kColonnaA, kColonnaA, 13535);
    g->ImpostaLarghezzaColonne(kColonnaB, kColonnaB, 7865);
    g->ImpostaLarghezzaColonne(kColonnaC, kColonnaE, 3915);

    righeDelloSchema(g, *linee);

    for (int riga : kInserite) inserisciRiga(g, riga);
    for (int colonna : { kColonnaD, kColonnaE }) {
        for (int riga : kBordiSottili) bordoSotto(g, riga, colonna, 2);
    }
    for (int riga : kBordiDoppi) bordoSotto(g, riga, kColonnaE, 6);

    inserisciRiga(g, 1);
    titolo(g, 1, QStringLiteral("STATO PATRIMONIALE"));
    inserisciRiga(g, 125);
    titolo(g, 127, QStringLiteral("CONTO ECONOMICO"));
    g->TestoCella(2, kColonnaD, QStringLiteral("Tot. intermedio"));
    g->TestoCella(2, kColonnaE, QStringLiteral("      Totale"));
    inserisciRiga(g, 156);
    inserisciRiga(g, 156);
    g->TestoCella(
        157, kColonnaA, QStringLiteral("Diff. tra valore e costi della produzione (A-B)"));

    // Severance pay is a section of one line: its amount is the section's total.
    g->NumeroCella(101, kColonnaE, g->NumeroCella(101, kColonnaD));
    g->NumeroCella(101, kColonnaD, 0);
    // Charges and write-downs are subtracted by their section's sum.
    for (int riga : kNegate) g->NumeroCella(riga, kColonnaD, -g->NumeroCella(riga, kColonnaD));

    for (const Dove& p : kDaCompletare) {
        g->SelezionaCella(p.riga, p.colonna);
        g->ImpostaSfondo(1, kGiallo, 0);
    }
    for (const Formula& formula : kFormule)
        g->FormulaCella(formula.posto.riga, formula.posto.colonna, QLatin1String(formula.testo));

    g->SelezionaCella(1, kColonnaB);
    // The cursor waits in B1, but the sheet opens on column A, which says what each line is.
    g->MostraCella(1, kColonnaA);
    g->SospendiAggiornamento(false);
}
