/*
 * Turns a party's journal lines into a printed statement of account. PercorsoPartite reads the
 * lines by partita and hands them to two callbacks; Estratto supplies callbacks that print, count
 * lines and break pages. The closing figures come from the chart entry passed in, not from the
 * lines printed. Each read leaves its code in the shared gEsitoArchivio, where the last one stays
 * after the walk.
 */
#include "bilanci/estratto.h"

#include "archivio/catalogo.h"
#include "archivio/colonne.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/record.h"
#include "archivio/rigascheda.h"
#include "bilanci/valuta.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"

#include <vector>

namespace {

constexpr int kIndicePartita = 10;
constexpr int kPosizioneLettura = 3152;
// The lines intestazione prints, its final blank one included; m_contatore restarts from here on
// every page.
constexpr int kRigheIntestazione = 7;
constexpr int kLarghezzaChiusura = 15;

// The statement of one party on the print surface, page by page.
class Estratto {
public:
    Estratto(VsPrinter& vs, const ValutaStampa& valuta, const RecPc& parte)
        : m_vs(vs)
        , m_valuta(valuta)
        , m_parte(parte)
        , m_oggi(Format(orologio::Oggi(), QStringLiteral("dd/mm/yyyy")))
        , m_regola(String(87, Chr(175)))
    {
    }

    bool stampa(const QString& conto, bool storico)
    {
        intestazione();
        PercorsoPartite percorso;
        percorso.storico = storico;
        // Only the history counts the blank line before a partita, and tests no page break.
        percorso.nuovaPartita = [this, storico] {
            m_vs.RigaTesto(QStringLiteral(" "));
            if (storico) ++m_contatore;
        };
        percorso.riga = [this](const RecMc& r) {
            m_vs.RigaTesto(RigaEstratto(r, m_valuta));
            // The count starts at 7 and the break comes once it passes 65, so a page of open items
            // takes 59 movements: 7 + 59 = 66. Since the test follows the printing, a break on the
            // very last line leaves the closing block alone under a new heading.
            if (++m_contatore > kRighePaginaEstratto) interruzione();
        };
        // No limit is set on the walk, so it ends only with a nonzero code, and ScansioneCompleta
        // has to tell the normal end from a failure.
        const int esito = percorso.percorri(conto);
        // The figures of the chart are not printed under part of the party's lines.
        if (!ScansioneCompleta(esito, catalogo::mc.numero, kPosizioneLettura)) return false;
        chiusura();
        return true;
    }

private:
    void intestazione()
    {
        m_vs.RigaTesto(m_regola);
        m_vs.RigaTesto(QStringLiteral("Data: ") + m_oggi + Space(20)
            + QStringLiteral("ESTRATTO CONTO  ") + Space(26) + QStringLiteral("Pag.")
            + Str(m_pagina));
        m_vs.RigaTesto(rDataz.ragsoc);
        m_vs.RigaTesto((m_parte.livello == QLatin1String("c") ? QStringLiteral("Cliente: ")
                                                              : QStringLiteral("Fornitore: "))
            + m_parte.descrizione);
        m_vs.RigaTesto(m_regola);
        m_vs.RigaTesto(QStringLiteral("  N. e data doc.   Descrizione movimento              "
                                      "           Dare         Avere"));
        m_vs.RigaTesto(QStringLiteral(" "));
        m_contatore = kRigheIntestazione;
    }

    void interruzione()
    {
        m_vs.RigaTesto(m_regola);
        m_vs.Azione(VsPrinter::NuovaPagina);
        ++m_pagina;
        intestazione();
    }

    void chiusura()
    {
        // Each caption is 14 characters long, so figures right-aligned in 15 all end at column 29.
        const auto riga = [this](const char* etichetta, double importo) {
            QString testo = QLatin1String(etichetta);
            AccodaADestra(testo, m_valuta.Chiusura(importo), kLarghezzaChiusura);
            m_vs.RigaTesto(testo);
        };
        m_vs.RigaTesto(m_regola);
        riga("Saldo iniz. : ", m_valuta.Converti(m_parte.saldoiniz));
        riga("Prog. dare  : ", m_valuta.Converti(m_parte.progdare));
        riga("Prog. Avere : ", m_valuta.Converti(m_parte.progavere));
        riga("Saldo Finale: ", m_valuta.SaldoFinale(m_parte));
        m_vs.RigaTesto(m_regola);
    }

    VsPrinter& m_vs;
    const ValutaStampa& m_valuta;
    const RecPc m_parte;
    const QString m_oggi;
    const QString m_regola;
    int m_pagina = 1;
    int m_contatore = 0;
};

} // namespace

QString RigaEstratto(const RecMc& r, const ValutaStampa& valuta)
{
    // Document (18), a blank and description (36) make 55 characters; the two amounts of 14 bring
    // the line to 83.
    QString riga = DocumentoScheda(r) + QLatin1Char(' ') + Colonna(r.descrizione, 36);
    AccodaADestra(
        riga, valuta.Movimento(valuta.Converti(r.dare)), ValutaStampa::kLarghezzaMovimento);
    AccodaADestra(
        riga, valuta.Movimento(valuta.Converti(r.avere)), ValutaStampa::kLarghezzaMovimento);
    return riga;
}

int PercorsoPartite::percorri(const QString& conto) const
{
    // The fields a statement line and the walk need: document, amounts, description, partita.
    vmx::Lettura lettura(hMc, kIndicePartita, { 2, 3, 6, 7, 9, 10 });
    // No partita equals the bare account number: the reads go on from its first partita, and
    // end at its last, so that no other party's lines are read.
    lettura.da(conto);
    lettura.fino(FineRigheConto(conto));
    QString primaria;
    RecMc r;

    QString precedente = QStringLiteral("0");
    double somma = 0; // lire, compared exactly: whole lire add up exactly
    std::vector<RecMc> tenute;
    // Decides on a whole partita once its lines are in: a debit of 100,000 against credits of
    // 60,000 and 40,000 sums to 0 and shows nothing, while without the 40,000 both remaining lines
    // are shown. Before the first partita it does nothing, because the sum is still 0.
    const auto mostraTenute = [&] {
        if (somma != 0) {
            if (nuovaPartita) nuovaPartita();
            for (const RecMc& t : tenute) riga(t);
        }
        somma = 0;
        tenute.clear();
    };

    for (int letture = 0; lettureMassime == 0 || letture < lettureMassime; ++letture) {
        gEsitoArchivio = lettura.prossimo(primaria, r);
        if (gEsitoArchivio != 0) {
            // A partita read in part is not shown.
            if (!storico && gEsitoArchivio == vmx::NON_TROVATO) mostraTenute();
            return gEsitoArchivio;
        }
        // The history needs no gathering: a line goes out as soon as it is read, so a failed read
        // leaves the earlier ones already shown.
        if (storico) {
            if (r.partita != precedente) {
                precedente = r.partita;
                if (nuovaPartita) nuovaPartita();
            }
            riga(r);
            continue;
        }
        if (r.partita != precedente) {
            precedente = r.partita;
            mostraTenute();
        }
        tenute.push_back(r);
        somma += r.dare - r.avere;
    }
    return 0;
}

// A fresh Estratto for each call starts the page numbers again at 1.
bool StampaEstratto(VsPrinter& vs, const ValutaStampa& valuta, const RecPc& parte,
    const QString& conto, bool storico)
{
    return Estratto(vs, valuta, parte).stampa(conto, storico);
}
