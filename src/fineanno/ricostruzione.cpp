#include "fineanno/ricostruzione.h"

#include "archivio/catalogo.h"
#include "archivio/contatori.h"
#include "archivio/copie.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/riscritturapc.h"
#include "fineanno/statofineanno.h"
#include "piattaforma/vmx/bloccoarchivio.h"
#include "piattaforma/vmx/ordinearchivio.h"
#include "piattaforma/vmx/vmx.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

const QString kMc = QStringLiteral("mc");

// No entry: an empty number. A number the chart does not hold.
constexpr qsizetype kNessuna = -1;
constexpr qsizetype kMancante = -2;

// The chart held for the run: every entry reset, posted to and written once at the end (a year's
// journal posts each entry thousands of times). A line is added to its own account only; its
// mastro and conto receive the account's sums once the journal is read. Of an entry only what the
// run reads or writes back is held: a chart of tens of thousands of customers is read whole. Its
// numbers are held in strings of their own, which keep a short number inside them: they are taken
// straight from the record as read, and nothing is allocated for them.
struct Voce {
    std::u16string chiave; // compared at the key's length: as stored, filled with blanks
    std::u16string numeroMastro, numeroConto; // as read, until they are found
    qint32 lunghezzaData = 0; // the characters of the key as stored, which a rewrite gives back
    bool inDescrizione = false; // in the description index: the entries the reset reaches
    bool patrimoniale = false;
    bool postata = false;
    qsizetype mastro = kNessuna; // the entries of its two levels, by place in the chart
    qsizetype conto = kNessuna;
    double saldoiniz = 0;
    double progdare = 0;
    double progavere = 0;
    double saldo = 0;
    // The year's lines posted to it as their own account, and as a level of another account.
    double dare = 0;
    double avere = 0;
    double dareLivello = 0;
    double avereLivello = 0;
    // The journal's last line reaching it in each way: the balance rule of the last posting
    // decides its balance.
    qint64 ultimaRiga = -1;
    qint64 ultimaComeLivello = -1;
};

// Entries in the order the chart keeps them (the order of the walk that reads them: the file's
// pages one after another), found by key through a table of places of their own: a year's lines
// look their accounts up once each, and a chart of tens of thousands of entries is indexed with
// one allocation, not one per entry.
class Piano {
public:
    std::deque<Voce> voci;

    static std::u16string_view vista(const QString& s)
    {
        return { reinterpret_cast<const char16_t*>(s.constData()), size_t(s.size()) };
    }
    // An entry as read: its key as stored.
    void aggiungi(Voce&& v, std::u16string_view chiave)
    {
        v.lunghezzaData = qint32(chiave.size());
        confronto(chiave, v.chiave);
        // A key of characters outside the basic plane may be longer than the compared one.
        if (chiave.size() > v.chiave.size()) m_lunghe.emplace(qsizetype(voci.size()), chiave);
        voci.push_back(std::move(v));
    }
    // Once every entry is in. No two keys alike: each is the one its entry is stored under,
    // which is unique.
    void indicizza()
    {
        size_t misura = 16;
        while (misura < voci.size() * 2) misura *= 2;
        m_maschera = misura - 1;
        m_posti.assign(misura, 0);
        for (qsizetype i = 0; i < qsizetype(voci.size()); ++i) {
            size_t p = dispersione(voci[size_t(i)].chiave) & m_maschera;
            while (m_posti[p] != 0) p = (p + 1) & m_maschera;
            m_posti[p] = i + 1;
        }
    }
    qsizetype trova(std::u16string_view numero) const
    {
        if (numero.empty()) return kNessuna;
        if (numero.size() != size_t(catalogo::pc.lunghezzaChiave)) {
            confronto(numero, m_cercata);
            numero = m_cercata;
        }
        for (size_t p = dispersione(numero) & m_maschera; m_posti[p] != 0;
             p = (p + 1) & m_maschera) {
            const qsizetype posto = m_posti[p] - 1;
            if (voci[size_t(posto)].chiave == numero) return posto;
        }
        return kMancante;
    }
    // The key an entry was read under, as a rewrite gives it.
    QString chiaveData(qsizetype posto) const
    {
        const Voce& v = voci[size_t(posto)];
        const std::u16string& chiave
            = size_t(v.lunghezzaData) > v.chiave.size() ? m_lunghe.at(posto) : v.chiave;
        return QString::fromRawData(
            reinterpret_cast<const QChar*>(chiave.data()), qsizetype(v.lunghezzaData));
    }

private:
    // A number as keys compare: its first characters up to the key's length, blanks after.
    static void confronto(std::u16string_view numero, std::u16string& chiave)
    {
        const size_t lunghezza = size_t(catalogo::pc.lunghezzaChiave);
        chiave.assign(numero.substr(0, lunghezza));
        chiave.resize(lunghezza, u' ');
    }
    // FNV-1a over the characters: keys are a few characters long.
    static size_t dispersione(std::u16string_view v)
    {
        quint64 h = 14695981039346656037ULL;
        for (const char16_t c : v) h = (h ^ quint64(c)) * 1099511628211ULL;
        return size_t(h ^ (h >> 32));
    }

    std::vector<qsizetype> m_posti; // place + 1 of the entry in each slot, 0 for none
    std::unordered_map<qsizetype, std::u16string> m_lunghe;
    size_t m_maschera = 0;
    mutable std::u16string m_cercata;
};

// A description of blanks only (UTF-8) leaves its entry out of the description index: its first
// thirty characters are looked at.
bool inDescrizione(const char* t, int n)
{
    for (int i = 0; i < std::min(n, 30); ++i)
        if (t[i] != ' ') return true;
    return false;
}

// A level that cannot be found is reported for every line that would reach it.
void segnalaAssente(int lettura)
{
    gEsitoArchivio = vmx::NON_TROVATO;
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, lettura);
}

// The year's lines, by date: each is added to its account as it is read. The reports of lines
// whose accounts cannot be found wait for the end of the pass, in the lines' order.
bool giornale(Piano& piano, const AvanzamentoRicostruzione& avanzamento)
{
    ApriMc();
    if (gEsitoArchivio != 0) return false;
    // Date, account and amounts.
    vmx::Lettura lettura(hMc, 12, { 1, 5, 6, 7 });
    lettura.da(gAnnoLavoro);
    std::u16string data, conto;
    const std::u16string_view anno = Piano::vista(gAnnoLavoro);
    std::vector<std::pair<int, qint64>> assenti; // position in the report, lines in a row
    const auto assente = [&](int posizione) {
        if (!assenti.empty() && assenti.back().first == posizione)
            ++assenti.back().second;
        else
            assenti.emplace_back(posizione, 1);
    };
    qint64 letti = 0;
    int esito = 0;
    {
        // The whole pass under one read lock, with nothing in it that waits: no other workstation
        // writes the journal while the registrations are locked.
        const vmx::LetturaUnica insieme(hMc);
        esito = lettura.visita(
            false, [&](const vmx::Cella*, const vmx::Cella* campi, const char* testi) {
                vmx::Assegna(data, testi, campi[0]);
                if (std::u16string_view(data).substr(0, 4) == anno) {
                    vmx::Assegna(conto, testi, campi[1]);
                    const qsizetype posto = piano.trova(conto);
                    if (posto == kMancante) {
                        // A line whose account cannot be read leaves every level alone.
                        assente(1089);
                    } else if (posto >= 0) {
                        Voce& v = piano.voci[size_t(posto)];
                        v.dare += campi[2].numero;
                        v.avere += campi[3].numero;
                        v.ultimaRiga = letti;
                        if (v.mastro == kMancante) assente(1091);
                        if (v.conto == kMancante) assente(1093);
                    }
                }
                ++letti;
                if (avanzamento.letti) avanzamento.letti(double(letti));
                return true;
            });
    }
    for (const auto& [posizione, volte] : assenti)
        for (qint64 i = 0; i < volte; ++i) segnalaAssente(posizione);
    ChiudiMc();
    return ScansioneCompleta(esito, catalogo::mc.numero, 1088);
}

// The accounts' sums carried to their mastro and conto, then every entry reached: its
// progressives and the balance by the rule of the last posting that reached it, a line's own
// account without its opening balance once the opening entry is posted.
void somma(Piano& piano, bool apertura)
{
    for (const Voce& v : std::as_const(piano.voci)) {
        if (v.ultimaRiga < 0) continue;
        for (const qsizetype livello : { v.mastro, v.conto }) {
            if (livello < 0) continue;
            Voce& l = piano.voci[livello];
            l.dareLivello += v.dare;
            l.avereLivello += v.avere;
            l.ultimaComeLivello = qMax(l.ultimaComeLivello, v.ultimaRiga);
        }
    }
    for (Voce& v : piano.voci) {
        if (v.ultimaRiga < 0 && v.ultimaComeLivello < 0) continue;
        v.progdare += v.dare + v.dareLivello;
        v.progavere += v.avere + v.avereLivello;
        // On one line the account comes before its levels.
        const bool soloProgressivi = apertura && v.ultimaRiga > v.ultimaComeLivello;
        v.saldo
            = soloProgressivi ? v.progdare - v.progavere : v.saldoiniz + v.progdare - v.progavere;
        v.postata = true;
    }
}

// Every entry the run changed, in the chart's own order (its pages one after another), each once:
// only its three amounts move (a chart record is some kilobytes long).
bool scrivi(const Piano& piano)
{
    RecPc importi;
    // progdare, progavere, saldo, in the record's order.
    vmx::Campi campi
        = vmx::CampiDi(importi, { &importi.progdare, &importi.progavere, &importi.saldo });
    for (qsizetype posto = 0; posto < qsizetype(piano.voci.size()); ++posto) {
        const Voce& v = piano.voci[size_t(posto)];
        if (!v.inDescrizione && !v.postata) continue;
        campi[0].second = v.progdare;
        campi[1].second = v.progavere;
        campi[2].second = v.saldo;
        gEsitoArchivio = RiscriviCampiPc(piano.chiaveData(posto), campi);
        SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, 1087);
        if (gEsitoArchivio != 0) return false;
        VmxFlush(hPc);
    }
    return true;
}

// The chart in its own order, each entry with what the run needs of it: the entries are found by
// key through the table of places, and nothing the user sees follows this order.
bool leggiPiano(Piano& piano)
{
    // Description, mastro, nature, opening balance, progressives, conto.
    vmx::Lettura lettura(hPc, vmx::kOrdineArchivio, { 1, 6, 8, 9, 10, 11, 17 });
    std::u16string chiave;
    const int esito
        = lettura.visita(true, [&](const vmx::Cella* k, const vmx::Cella* c, const char* testi) {
              Voce v;
              vmx::Assegna(v.numeroMastro, testi, c[1]);
              vmx::Assegna(v.numeroConto, testi, c[6]);
              v.inDescrizione = inDescrizione(testi + c[0].inizio, c[0].lunghezza);
              v.patrimoniale = c[2].lunghezza == 1 && testi[c[2].inizio] == 'p';
              v.saldoiniz = c[3].numero;
              v.progdare = c[4].numero;
              v.progavere = c[5].numero;
              vmx::Assegna(chiave, testi, *k);
              piano.aggiungi(std::move(v), chiave);
              return true;
          });
    piano.indicizza();
    return ScansioneCompleta(esito, catalogo::pc.numero, 1087);
}

} // namespace

bool RicostruisciProgressivi(const AvanzamentoRicostruzione& avanzamento)
{
    vmx::InizioTransazione();
    StatoFineAnno stato;
    bool ok = stato.blocca(1086);
    bool registrazioni = false;
    bool pianoBloccato = false;
    Piano piano;
    if (ok) {
        gEsitoArchivio = BloccaRegistrazione();
        registrazioni = ok = gEsitoArchivio == 0;
    }
    if (ok) {
        QString valore, chiave;
        gEsitoArchivio = VmxGet(hPr, 0, 1, kMc, valore, chiave, rPr);
        const double massimo = gEsitoArchivio == 0 ? double(float(rPr.numero * 1.5f)) : 0;
        if (avanzamento.massimo) avanzamento.massimo(massimo);
        // The whole chart, locked before it is read and before the first write.
        gEsitoArchivio = vmx::BloccaArchivio(hPc);
        pianoBloccato = ok = gEsitoArchivio == 0;
        // Refused where the chart's read would have been.
        SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, 1087);
        ok = ok && leggiPiano(piano);
    }
    const bool apertura = stato.stato().apertura == QLatin1String("n");
    if (ok) {
        for (Voce& v : piano.voci) {
            v.mastro = piano.trova(v.numeroMastro);
            v.conto = piano.trova(v.numeroConto);
            v.numeroMastro = {};
            v.numeroConto = {};
            if (!v.inDescrizione) continue;
            v.progdare = 0;
            v.progavere = 0;
            v.saldo = v.saldoiniz;
        }
    }
    ok = ok && giornale(piano, avanzamento);
    if (ok) somma(piano, apertura);
    if (ok && apertura) {
        for (Voce& v : piano.voci) {
            if (!v.inDescrizione || !v.patrimoniale) continue;
            if (v.saldoiniz > 0)
                v.progdare -= v.saldoiniz;
            else if (v.saldoiniz < 0)
                v.progavere -= std::abs(v.saldoiniz);
            v.saldo = v.saldoiniz + v.progdare - v.progavere;
        }
    }
    ok = ok && scrivi(piano);
    if (pianoBloccato) vmx::SbloccaArchivio(hPc);
    if (registrazioni) SbloccaRegistrazione();
    if (ok) {
        gEsitoArchivio = vmx::FineTransazione();
        ok = gEsitoArchivio == 0;
        if (!ok) SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, 1087);
    } else {
        vmx::AnnullaTransazione();
    }
    return ok;
}
