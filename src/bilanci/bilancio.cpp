#include "bilanci/bilancio.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx.h"
#include "piattaforma/vsprinter.h"
#include "shell/stampa.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

void TabellaBilancio::azzera()
{
    ContiBilancio.clear();
    SaldiBilancio.clear();
    CodiciBilancio.clear();
    NumeroConti = 0;
}

void TabellaBilancio::aggiungi(const QString& conto, double saldo, const QString& codice)
{
    const auto n = static_cast<size_t>(NumeroConti);
    ContiBilancio.resize(std::max(ContiBilancio.size(), n + 1));
    SaldiBilancio.resize(std::max(SaldiBilancio.size(), n + 1));
    CodiciBilancio.resize(std::max(CodiciBilancio.size(), n + 1));
    ContiBilancio[n] = conto;
    SaldiBilancio[n] = saldo;
    CodiciBilancio[n] = codice;
    ++NumeroConti;
}

void OrdinaConti(TabellaBilancio& t)
{
    const int n = std::max(0, t.NumeroConti);
    std::vector<int> ordine(n);
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(), [&t](int a, int b) {
        const QString& ca = t.CodiciBilancio[a];
        const QString& cb = t.CodiciBilancio[b];
        if (ca.isEmpty() || cb.isEmpty()) return !ca.isEmpty() && cb.isEmpty();
        return ca < cb; // QString compares by UTF-16 code units
    });
    const auto riordina = [&ordine](auto& tabella) {
        auto copia = tabella;
        for (size_t i = 0; i < ordine.size(); ++i) tabella[i] = copia[ordine[i]];
    };
    riordina(t.ContiBilancio);
    riordina(t.SaldiBilancio);
    riordina(t.CodiciBilancio);
}

namespace {

// The customers', suppliers' and agents' conti: every such account is posted to them too.
const QString kClienti = QStringLiteral("00005");
const QString kFornitori = QStringLiteral("00006");
const QString kAgenti = QStringLiteral("00007");

bool contoFisso(const QString& conto)
{
    return conto == kClienti || conto == kFornitori || conto == kAgenti;
}

// A sum of amounts in cents kept to the cent, so that no binary remainder makes a result
// where the totals are equal or prints a negative zero; whole lire stay as they are.
double alCentesimo(double valore)
{
    return std::round(valore * 100) / 100 + 0.0;
}

constexpr int kLarghezzaDescrizione = 30;
constexpr int kLarghezzaImporto = 15;

// A label cut or padded to its column, then the amount right-aligned in the next one; an amount
// wider than its column keeps every digit.
QString rigaImporto(const QString& etichetta, const QString& importo)
{
    return etichetta.left(kLarghezzaDescrizione).leftJustified(kLarghezzaDescrizione)
        + Space(std::max(0, kLarghezzaImporto - Len(importo))) + importo;
}

// One account of the chart read by its number. A failed read leaves nothing of another record:
// the caller gets an empty one.
bool leggiConto(const QString& conto, RecPc& r)
{
    r = RecPc();
    QString valore, chiave;
    gEsitoArchivio = VmxGet(hPc, 0, 1, conto, valore, chiave, r);
    if (gEsitoArchivio == 0) return true;
    r = RecPc();
    return false;
}

struct Sezione {
    QString natura; // "p" or "e"
    QString titolo;
    int spaziTitolo; // blanks before the title on the section's first page
    int spaziSeguenti; // on its later pages
    QString lati[2];
    QString risultato[2]; // the closing label of the short side: first side, second side
    int posizioni[2][2]; // the reporter's positions of printed entries: [source][side]
};

const Sezione kPatrimoniale {
    QStringLiteral("p"),
    QStringLiteral("SITUAZIONE PATRIMONIALE"),
    20,
    20,
    { QStringLiteral("A T T I V I T A'"), QStringLiteral("P A S S I V I T A'") },
    { QStringLiteral("Perdita d'esercizio"), QStringLiteral("Utile d'esercizio") },
    { { 1031, 1032 }, { 1036, 1038 } },
};
const Sezione kEconomica {
    QStringLiteral("e"),
    QStringLiteral("PROFITTI E PERDITE"),
    24,
    25,
    { QStringLiteral("C O S T I"), QStringLiteral("R I C A V I") },
    { QStringLiteral("Utile d'esercizio"), QStringLiteral("Perdita d'esercizio") },
    { { 1033, 1035 }, { 1039, 1040 } },
};

class Bilancio {
public:
    Bilancio(VsPrinter& vs, TabellaBilancio& t, FonteBilancio fonte, const QString& data,
        const ValutaStampa& valuta)
        : m_vs(vs)
        , m_t(t)
        , m_fonte(fonte)
        , m_data(data)
        , m_valuta(valuta)
        , m_regola(String(95, Chr(175)))
        , m_regolaBreve(String(45, Chr(175)))
    {
    }

    void stampa()
    {
        m_limite = DataInArchivio(m_data);
        sezione(kPatrimoniale);
        m_vs.Azione(VsPrinter::NuovaPagina);
        ++m_pagina;
        sezione(kEconomica);
    }

private:
    void sezione(const Sezione& s)
    {
        m_sezione = &s;
        m_primaPagina = true;
        carica();
        double dare = 0, avere = 0;
        for (int i = 0; i < m_t.NumeroConti; ++i) {
            if (m_t.SaldiBilancio[i] > 0) dare += m_t.SaldiBilancio[i];
            if (m_t.SaldiBilancio[i] < 0) avere += m_t.SaldiBilancio[i];
        }
        dare = alCentesimo(dare);
        avere = alCentesimo(std::fabs(avere));
        const double differenza = dare - avere;
        const QString testoDare = importo(dare);
        const QString testoAvere = importo(avere);
        const QString testoDifferenza = importo(std::fabs(differenza));

        for (int lato = 0; lato < 2; ++lato) {
            if (lato == 1) {
                m_vs.Azione(VsPrinter::NuovaPagina);
                ++m_pagina;
            }
            intestazione();
            m_vs.RigaTesto(s.lati[lato]);
            m_contatore = 6;
            m_gruppo = QStringLiteral("0");
            voci(lato);
            // The short side shows the year's result and the other side's total.
            const bool corto = lato == 0 ? differenza < 0 : differenza > 0;
            m_vs.RigaTesto(m_regolaBreve);
            if (corto) {
                m_vs.RigaTesto(rigaImporto(s.risultato[lato], testoDifferenza));
                m_vs.RigaTesto(m_regolaBreve);
            }
            const QString& totale = (lato == 0) == corto ? testoAvere : testoDare;
            m_vs.RigaTesto(rigaImporto(QStringLiteral("Totale a pareggio"), totale));
        }
    }

    void carica()
    {
        m_t.azzera();
        if (m_fonte == FonteBilancio::PianoDeiConti)
            caricaDalPiano();
        else
            caricaDaiMovimenti();
    }

    void caricaDalPiano()
    {
        const QString& natura = m_sezione->natura;
        RecPc r;
        if (natura == QLatin1String("p")) {
            int posizione = 1028;
            for (const QString& conto : { kClienti, kFornitori, kAgenti }) {
                // A conto that cannot be read adds nothing: no balance comes from a failed read.
                const double saldo = leggiConto(conto, r) ? m_valuta.Converti(r.saldo) : 0;
                SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, posizione++);
                m_t.aggiungi(conto, saldo, QStringLiteral("0"));
            }
        }
        QString valore, chiave;
        gEsitoArchivio = VmxGet(hPc, 18, 1, QStringLiteral("0"), valore, chiave, r);
        for (;;) {
            const QString precedente = valore;
            gEsitoArchivio = VmxGet(hPc, 18, 2, precedente, valore, chiave, r);
            if (gEsitoArchivio != 0) break;
            if (r.livello == QLatin1String("s") && r.natura == natura)
                m_t.aggiungi(chiave, m_valuta.Converti(r.saldo), QStringLiteral("0"));
        }
    }

    // The journal is read once for both sections: each line that counts (by its date) with the
    // account it posts to, every account read once for its run of lines.
    void leggiGiornale()
    {
        m_giornaleLetto = true;
        // The chart's levels, natures and codes in one pass; an account the pass did not give
        // is read on its own.
        QHash<QString, vmx::Valori> piano;
        {
            vmx::Lettura voci(hPc, 0, { 7, 8, 18 });
            vmx::Valori v;
            QString k;
            int esito = 0;
            while ((esito = voci.prossimo(k, v)) == 0) piano.insert(k, v);
            if (esito != vmx::NON_TROVATO) piano.clear();
        }
        vmx::Lettura lettura(hMc, 11, { 1, 5, 6, 7 });
        RecPc conto;
        RecMc riga;
        QString chiave;
        while (lettura.prossimo(chiave, riga) == 0) {
            if (riga.datareg > m_limite) continue;
            if (QStringView(riga.datareg).left(4) != gAnnoLavoro) continue;
            if (m_conti.empty() || riga.conto != m_conti.back().chiave) {
                const auto voce = piano.constFind(riga.conto);
                if (voce != piano.constEnd()) {
                    m_conti.push_back({ riga.conto, true, voce->at(0).toString(),
                        voce->at(1).toString(), voce->at(2).toString() });
                } else {
                    const bool letto = leggiConto(riga.conto, conto);
                    m_conti.push_back(
                        { riga.conto, letto, conto.livello, conto.natura, conto.codice });
                }
            }
            // A line whose account cannot be read belongs to no entry.
            if (m_conti.back().letto)
                m_righe.push_back({ int(m_conti.size()) - 1, riga.dare, riga.avere });
        }
    }

    void caricaDaiMovimenti()
    {
        if (!m_giornaleLetto) leggiGiornale();
        const bool patrimoniale = m_sezione->natura == QLatin1String("p");
        QHash<QString, int> posizione;
        if (patrimoniale) {
            m_t.aggiungi(kClienti, 0, QStringLiteral("000010000500000"));
            m_t.aggiungi(kFornitori, 0, QStringLiteral("000020000600000"));
            m_t.aggiungi(kAgenti, 0, QStringLiteral("000020000700000"));
            for (int i = 0; i < 3; ++i) posizione.insert(m_t.ContiBilancio[i], i);
        }
        int contoPrecedente = -1;
        int voce = -1; // where the run's lines go; -1: nowhere
        for (const RigaGiornale& riga : m_righe) {
            const ContoGiornale& conto = m_conti[size_t(riga.conto)];
            if (riga.conto != contoPrecedente) {
                contoPrecedente = riga.conto;
                voce = -1;
                if (patrimoniale) {
                    voce = conto.livello == QLatin1String("c") ? 0
                        : conto.livello == QLatin1String("f")  ? 1
                        : conto.livello == QLatin1String("ag") ? 2
                                                               : -1;
                }
                if (voce < 0 && conto.livello == QLatin1String("s")
                    && conto.natura == m_sezione->natura) {
                    const auto trovato = posizione.constFind(conto.chiave);
                    if (trovato != posizione.constEnd()) {
                        voce = *trovato;
                    } else {
                        voce = m_t.NumeroConti;
                        posizione.insert(conto.chiave, voce);
                        m_t.aggiungi(conto.chiave, riga.dare - riga.avere, conto.codice);
                        continue;
                    }
                }
            }
            if (voce >= 0) somma(voce, riga.dare, riga.avere);
        }
        OrdinaConti(m_t);
        for (int i = 0; i < m_t.NumeroConti; ++i)
            m_t.SaldiBilancio[i] = m_valuta.Converti(m_t.SaldiBilancio[i]);
    }

    void somma(int voce, double dare, double avere)
    {
        m_t.SaldiBilancio[voce] += dare;
        m_t.SaldiBilancio[voce] -= avere;
    }

    QString importo(double valore) const { return m_valuta.ImportoBilancio(valore); }

    void intestazione()
    {
        const Sezione& s = *m_sezione;
        m_vs.RigaTesto(m_regola);
        m_vs.RigaTesto(QStringLiteral("Data: ") + m_data
            + Space(m_primaPagina ? s.spaziTitolo : s.spaziSeguenti) + s.titolo + Space(29)
            + QStringLiteral("Pag. ") + Str(m_pagina));
        m_vs.RigaTesto(rDataz.ragsoc);
        m_vs.RigaTesto(m_regola);
        m_vs.RigaTesto(QStringLiteral(" "));
        m_primaPagina = false;
    }

    void voci(int lato)
    {
        const int posizione = m_sezione->posizioni[m_fonte == FonteBilancio::Movimenti][lato];
        RecPc r;
        for (int i = 0; i < m_t.NumeroConti; ++i) {
            const double saldo = m_t.SaldiBilancio[i];
            if (lato == 0 ? !(saldo > 0) : !(saldo < 0)) continue;
            const bool letto = leggiConto(m_t.ContiBilancio[i], r);
            SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, posizione);
            // Without its record the account's group is not known: the line stays in the
            // group before it.
            if (letto && r.conto != m_gruppo) {
                m_gruppo = r.conto;
                if (!contoFisso(m_gruppo)) {
                    RecPc gruppo;
                    leggiConto(m_gruppo, gruppo);
                    m_vs.RigaTesto(gruppo.descrizione);
                    ++m_contatore;
                }
            }
            m_vs.RigaTesto(rigaImporto(r.descrizione, importo(std::fabs(saldo))));
            ++m_contatore;
            if (m_contatore > gRighePagina) interruzione();
        }
    }

    void interruzione()
    {
        m_vs.RigaTesto(m_regola);
        m_vs.Azione(VsPrinter::NuovaPagina);
        ++m_pagina;
        intestazione();
        m_contatore = 5;
    }

    VsPrinter& m_vs;
    TabellaBilancio& m_t;
    const FonteBilancio m_fonte;
    const QString m_data;
    const ValutaStampa& m_valuta;
    const QString m_regola;
    const QString m_regolaBreve;
    QString m_limite; // "yyyymmdd", the last day the journal counts
    const Sezione* m_sezione = nullptr;
    bool m_primaPagina = true;
    int m_pagina = 1;
    int m_contatore = 0;
    QString m_gruppo;
    struct ContoGiornale {
        QString chiave;
        bool letto;
        QString livello;
        QString natura;
        QString codice;
    };
    struct RigaGiornale {
        int conto; // in m_conti
        double dare;
        double avere;
    };
    bool m_giornaleLetto = false;
    std::vector<ContoGiornale> m_conti;
    std::vector<RigaGiornale> m_righe;
};

} // namespace

void StampaBilancio(VsPrinter& vs, TabellaBilancio& tabella, FonteBilancio fonte,
    const QString& data, const ValutaStampa& valuta)
{
    Bilancio(vs, tabella, fonte, data, valuta).stampa();
}
