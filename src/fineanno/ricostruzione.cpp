#include "fineanno/ricostruzione.h"

#include "archivio/catalogo.h"
#include "archivio/contatori.h"
#include "archivio/copie.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/riscritturapc.h"
#include "fineanno/statofineanno.h"
#include "piattaforma/bloccoarchivio.h"
#include "piattaforma/ordinearchivio.h"
#include "piattaforma/vmx.h"

#include <cmath>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

const QString kMc = QStringLiteral("mc");

// No entry: an empty number. A number the chart does not hold.
constexpr qsizetype kNessuna = -1;
constexpr qsizetype kMancante = -2;

// The chart held for the run: every entry reset, posted to and written once at the end (a year's
// journal posts each entry thousands of times). A line is added to its own account only; its
// mastro and conto receive the account's sums once the journal is read. Of an entry only what the
// run reads or writes back is held: a chart of tens of thousands of customers is read whole. Its
// numbers are held in strings of their own, which keep a short number inside them: the fields they
// come from are read again into the same buffers, entry after entry, and nothing is allocated.
struct Voce {
    std::u16string chiave; // as stored
    std::u16string numeroMastro, numeroConto; // as read, until they are found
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
// pages one after another), found by key compared at its length. A year's lines look their accounts
// up once each: a plain hash of the key's characters costs several times less than QHash's seeded
// one.
struct Piano {
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::u16string_view v) const
        {
            return std::hash<std::u16string_view>()(v);
        }
    };
    std::deque<Voce> voci;
    std::unordered_map<std::u16string, qsizetype, Hash, std::equal_to<>> posti;

    static std::u16string_view vista(const QString& s)
    {
        return { reinterpret_cast<const char16_t*>(s.constData()), size_t(s.size()) };
    }
    // A number as keys compare: its first characters up to the key's length, blanks after.
    static std::u16string chiaveConfronto(std::u16string_view numero)
    {
        const size_t lunghezza = size_t(catalogo::pc.lunghezzaChiave);
        std::u16string chiave(numero.substr(0, lunghezza));
        chiave.resize(lunghezza, u' ');
        return chiave;
    }
    qsizetype trova(std::u16string_view numero) const
    {
        if (numero.empty()) return kNessuna;
        const auto it = numero.size() == size_t(catalogo::pc.lunghezzaChiave)
            ? posti.find(numero)
            : posti.find(chiaveConfronto(numero));
        return it == posti.end() ? kMancante : it->second;
    }
    qsizetype trova(const QString& numero) const { return trova(vista(numero)); }
    // No two keys alike: each is the one its entry is stored under, which is unique.
    void aggiungi(Voce&& v) { voci.push_back(std::move(v)); }
    // Once every entry is in: the table of places, sized once for them all (grown entry by
    // entry, a large chart's table is built again at every growth).
    void indicizza()
    {
        posti.reserve(voci.size());
        for (qsizetype i = 0; i < qsizetype(voci.size()); ++i)
            posti.emplace(chiaveConfronto(voci[i].chiave), i);
    }
};

// A description of blanks only leaves its entry out of the description index.
bool inDescrizione(const QString& descrizione)
{
    for (const QChar c : QStringView(descrizione).left(30))
        if (c != QLatin1Char(' ')) return true;
    return false;
}

// A level that cannot be found is reported for every line that would reach it.
void segnalaAssente(int lettura)
{
    gEsitoArchivio = vmx::NON_TROVATO;
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, lettura);
}

// Date, account and amounts of a journal line: the fields the rebuild reads, the first seven.
struct RigaGiornale {
    QString datareg, numdoc, datadoc, protocollo, conto;
    double dare = 0;
    double avere = 0;

    template <class V> void campi(V&& v)
    {
        v(datareg), v(numdoc), v(datadoc), v(protocollo), v(conto), v(dare), v(avere);
    }
};

bool giornale(Piano& piano, const AvanzamentoRicostruzione& avanzamento)
{
    ApriMc();
    if (gEsitoArchivio != 0) return false;
    vmx::Lettura lettura(hMc, 12, { 1, 5, 6, 7 });
    lettura.da(gAnnoLavoro);
    RigaGiornale riga;
    qint64 letti = 0;
    int esito = 0;
    while ((esito = lettura.prossimo(riga)) == 0) {
        if (QStringView(riga.datareg).left(4) == gAnnoLavoro) {
            const qsizetype posto = piano.trova(riga.conto);
            if (posto == kMancante) {
                // A line whose account cannot be read leaves every level alone.
                segnalaAssente(1089);
            } else if (posto >= 0) {
                Voce& v = piano.voci[posto];
                v.dare += riga.dare;
                v.avere += riga.avere;
                v.ultimaRiga = letti;
                if (v.mastro == kMancante) segnalaAssente(1091);
                if (v.conto == kMancante) segnalaAssente(1093);
            }
        }
        ++letti;
        if (avanzamento.letti) avanzamento.letti(double(letti));
    }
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
    for (const Voce& v : piano.voci) {
        if (!v.inDescrizione && !v.postata) continue;
        campi[0].second = v.progdare;
        campi[1].second = v.progavere;
        campi[2].second = v.saldo;
        gEsitoArchivio
            = RiscriviCampiPc(QString::fromRawData(reinterpret_cast<const QChar*>(v.chiave.data()),
                                  qsizetype(v.chiave.size())),
                campi);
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
    vmx::Lettura lettura(hPc, vmx::kOrdineArchivio, { 1, 6, 8, 9, 10, 11, 17 });
    QString chiave;
    RecPcTesta r;
    int esito = 0;
    while ((esito = lettura.prossimo(chiave, r)) == 0) {
        Voce v;
        v.chiave = Piano::vista(chiave);
        v.numeroMastro = Piano::vista(r.mastro);
        v.numeroConto = Piano::vista(r.conto);
        v.inDescrizione = inDescrizione(r.descrizione);
        v.patrimoniale = r.natura == QLatin1String("p");
        v.saldoiniz = r.saldoiniz;
        v.progdare = r.progdare;
        v.progavere = r.progavere;
        piano.aggiungi(std::move(v));
    }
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
