#include "bilanci/bilancio.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/ordine.h"
#include "piattaforma/vmx/vmx.h"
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
        return vmx::confrontaTesti(ca, cb) < 0;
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

// The place of each of the three conti among a balance sheet's entries; -1 for any other.
int posizioneFissa(const QString& conto)
{
    return conto == kClienti ? 0 : conto == kFornitori ? 1 : conto == kAgenti ? 2 : -1;
}

// Where a failed scan of the chart or of the journal is reported.
constexpr int kPosizionePiano = 3147;
constexpr int kPosizioneGiornale = 3148;

// The length of the journal's account-and-date index.
constexpr int kContoData = 13;

// Compares two values as the account-and-date index orders them. A value equal to the empty one
// is not in the index.
int confrontaContoData(QStringView a, QStringView b)
{
    return vmx::confrontaChiavi(a, b, kContoData);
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

    bool stampa()
    {
        m_limite = DataInArchivio(m_data);
        if (!sezione(kPatrimoniale)) return false;
        m_vs.Azione(VsPrinter::NuovaPagina);
        ++m_pagina;
        return sezione(kEconomica);
    }

private:
    // One account of the chart read by its number; a read that did not find it leaves an empty
    // record. The first failed read is reported at `posizione` and ends the balance sheet.
    EsitoChiave leggiConto(const QString& conto, RecPc& r, int posizione)
    {
        r = RecPc();
        QString valore, chiave;
        const EsitoChiave esito = m_letture.Esito(
            VmxGet(hPc, 0, 1, conto, valore, chiave, r), catalogo::pc.numero, posizione);
        if (esito != EsitoChiave::Trovata) r = RecPc();
        return esito;
    }

    // False when a read of the chart or the journal failed (reported): the section is not
    // printed from part of them.
    bool sezione(const Sezione& s)
    {
        m_sezione = &s;
        m_primaPagina = true;
        if (!carica()) return false;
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
            if (!voci(lato)) return false;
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
        return true;
    }

    bool carica()
    {
        m_t.azzera();
        if (m_fonte == FonteBilancio::PianoDeiConti) return caricaDalPiano();
        return caricaDaiMovimenti();
    }

    bool caricaDalPiano()
    {
        const QString& natura = m_sezione->natura;
        RecPc r;
        if (natura == QLatin1String("p")) {
            int posizione = 1028;
            for (const QString& conto : { kClienti, kFornitori, kAgenti }) {
                const EsitoChiave esito = leggiConto(conto, r, posizione);
                if (esito == EsitoChiave::Fallita) return false;
                // A conto the chart does not hold is told and adds nothing.
                if (esito == EsitoChiave::Assente)
                    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, posizione);
                ++posizione;
                m_t.aggiungi(conto, m_valuta.Converti(r.saldo), QStringLiteral("0"));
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
        return ScansioneCompleta(gEsitoArchivio, catalogo::pc.numero, kPosizionePiano);
    }

    // The journal is read once for both sections, in the order its lines are stored: each line
    // that counts (by its date) is added to its account's sum as it comes. The accounts then go in
    // the order of the account-and-date index, as a reading by account would meet them, and each
    // is read once.
    // False when a read failed (reported).
    bool leggiGiornale()
    {
        m_giornaleLetto = true;
        QHash<QString, size_t> posti; // by the account as the lines name it
        {
            vmx::Lettura lettura(hMc, 0, { 1, 5, 6, 7, 11 });
            RecMc riga;
            QString chiave;
            int esito = 0;
            while ((esito = lettura.prossimo(chiave, riga)) == 0) {
                if (riga.datareg > m_limite) continue;
                if (QStringView(riga.datareg).left(4) != gAnnoLavoro) continue;
                // A line the index leaves out belongs to no account.
                if (confrontaContoData(riga.contodata, {}) == 0) continue;
                auto posto = posti.constFind(riga.conto);
                if (posto == posti.constEnd()) {
                    posto = posti.insert(riga.conto, m_conti.size());
                    ContoGiornale nuovo;
                    nuovo.chiave = riga.conto;
                    nuovo.primo = riga.contodata;
                    m_conti.push_back(std::move(nuovo));
                }
                ContoGiornale& conto = m_conti[*posto];
                conto.saldo += riga.dare;
                conto.saldo -= riga.avere;
                if (confrontaContoData(riga.contodata, conto.primo) < 0)
                    conto.primo = riga.contodata;
            }
            if (!ScansioneCompleta(esito, catalogo::mc.numero, kPosizioneGiornale)) return false;
        }
        std::stable_sort(
            m_conti.begin(), m_conti.end(), [](const ContoGiornale& a, const ContoGiornale& b) {
                return confrontaContoData(a.primo, b.primo) < 0;
            });

        // The chart's levels, natures and codes in one pass; an account the pass did not give
        // is read on its own.
        QHash<QString, vmx::Valori> piano;
        {
            vmx::Lettura voci(hPc, 0, { 7, 8, 18 });
            vmx::Valori v;
            QString k;
            int esito = 0;
            while ((esito = voci.prossimo(k, v)) == 0) piano.insert(k, v);
            if (!ScansioneCompleta(esito, catalogo::pc.numero, kPosizionePiano)) return false;
        }
        RecPc voceLetta;
        for (ContoGiornale& conto : m_conti) {
            const auto voce = piano.constFind(conto.chiave);
            if (voce != piano.constEnd()) {
                conto.letto = true;
                conto.livello = voce->at(0).toString();
                conto.natura = voce->at(1).toString();
                conto.codice = voce->at(2).toString();
            } else {
                const EsitoChiave esito = leggiConto(conto.chiave, voceLetta, kPosizionePiano);
                if (esito == EsitoChiave::Fallita) return false;
                conto.letto = esito == EsitoChiave::Trovata;
                conto.livello = voceLetta.livello;
                conto.natura = voceLetta.natura;
                conto.codice = voceLetta.codice;
            }
        }
        return true;
    }

    bool caricaDaiMovimenti()
    {
        if (!m_giornaleLetto && !leggiGiornale()) return false;
        const bool patrimoniale = m_sezione->natura == QLatin1String("p");
        if (patrimoniale) {
            m_t.aggiungi(kClienti, 0, QStringLiteral("000010000500000"));
            m_t.aggiungi(kFornitori, 0, QStringLiteral("000020000600000"));
            m_t.aggiungi(kAgenti, 0, QStringLiteral("000020000700000"));
        }
        for (const ContoGiornale& conto : m_conti) {
            // A line whose account cannot be read belongs to no entry.
            if (!conto.letto) continue;
            int voce = -1;
            if (patrimoniale) {
                voce = conto.livello == QLatin1String("c") ? 0
                    : conto.livello == QLatin1String("f")  ? 1
                    : conto.livello == QLatin1String("ag") ? 2
                                                           : -1;
            }
            if (voce < 0 && conto.livello == QLatin1String("s")
                && conto.natura == m_sezione->natura) {
                // A sub-account numbered as one of the three conti adds to its line.
                const int fisso = patrimoniale ? posizioneFissa(conto.chiave) : -1;
                if (fisso < 0) {
                    m_t.aggiungi(conto.chiave, conto.saldo, conto.codice);
                    continue;
                }
                voce = fisso;
            }
            if (voce >= 0) m_t.SaldiBilancio[voce] += conto.saldo;
        }
        OrdinaConti(m_t);
        for (int i = 0; i < m_t.NumeroConti; ++i)
            m_t.SaldiBilancio[i] = m_valuta.Converti(m_t.SaldiBilancio[i]);
        return true;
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

    // False when the read of an entry or of its group failed (reported).
    bool voci(int lato)
    {
        const int posizione = m_sezione->posizioni[m_fonte == FonteBilancio::Movimenti][lato];
        RecPc r;
        for (int i = 0; i < m_t.NumeroConti; ++i) {
            const double saldo = m_t.SaldiBilancio[i];
            if (lato == 0 ? !(saldo > 0) : !(saldo < 0)) continue;
            const EsitoChiave esito = leggiConto(m_t.ContiBilancio[i], r, posizione);
            if (esito == EsitoChiave::Fallita) return false;
            // An account the chart does not hold is told; without its record its group is not
            // known, and the line stays in the group before it.
            if (esito == EsitoChiave::Assente)
                SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, posizione);
            if (esito == EsitoChiave::Trovata && r.conto != m_gruppo) {
                m_gruppo = r.conto;
                if (posizioneFissa(m_gruppo) < 0) {
                    RecPc gruppo;
                    if (leggiConto(m_gruppo, gruppo, posizione) == EsitoChiave::Fallita)
                        return false;
                    m_vs.RigaTesto(gruppo.descrizione);
                    ++m_contatore;
                }
            }
            m_vs.RigaTesto(rigaImporto(r.descrizione, importo(std::fabs(saldo))));
            ++m_contatore;
            if (m_contatore > gRighePagina) interruzione();
        }
        return true;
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
    // An account of the journal's lines that count, with their sum.
    struct ContoGiornale {
        QString chiave; // as the lines name it
        QString primo; // the least index value of its lines: its place in the index
        double saldo = 0; // debits less credits
        bool letto = false;
        QString livello;
        QString natura;
        QString codice;
    };
    bool m_giornaleLetto = false;
    LettureRapporto m_letture;
    std::vector<ContoGiornale> m_conti; // in the account-and-date index's order
};

} // namespace

bool StampaBilancio(VsPrinter& vs, TabellaBilancio& tabella, FonteBilancio fonte,
    const QString& data, const ValutaStampa& valuta)
{
    return Bilancio(vs, tabella, fonte, data, valuta).stampa();
}
