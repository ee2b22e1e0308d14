#include "primanota/incassi/saldo.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/registrazione.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace incassi {

// clang-format off
const Gemello kIncasso {
    "MCIF", "Registrazione incasso fattura", "Incasso fattura", "Cliente:", { QStringLiteral("c") },
    "ricerca2", "&Nuovo cliente", "RCLIENTE", Scadenzario::Sd, 17, true, 999999999.0,
    { 8670, 5265, 4080, 2160, 4725, 555, 2880, 1500 },
    "NON E' STATO INSERITO IL CLIENTE", "NON E' STATO INSERITO L'IMPORTO INCASSATO",
    "if", true, "00020", "",
    { { 344, 345 }, 346, 347, { 348, 349 }, 350, 351, { 352, 353 }, 354, 355, { 356, 357 }, 358,
      { 359, 360 }, 361, 362, 363 },
};

const Gemello kPagamento {
    "MCPF", "Registrazione pagamento fattura", "Pagamento fattura", "Fornitore:",
    { QStringLiteral("f"), QStringLiteral("ag") },
    "ricerca3", "&Nuovo fornitore", "regforn", Scadenzario::Sf, 19, false, 99999999999.0,
    { 8685, 5280, 4200, 2040, 4800, 600, 2640, 1740 },
    "NON E' STATO INSERITO IL FORNITORE", "NON E' STATO INSERITO L'IMPORTO PAGATO",
    "pf", false, "00015", "999999",
    { { 201, 202 }, 203, 204, { 205, 206 }, 207, 208, { 209, 210 }, 211, 212, { 213, 214 }, 215,
      { 216, 217 }, 218, 219, 220 },
};
// clang-format on

namespace {

Gemello rivisto(const Gemello& g, const char* nome, const char* titolo, int larghezza,
    const PosizioniSaldo& posizioni)
{
    Gemello r = g;
    r.nome = nome;
    r.titolo = titolo;
    r.geometria = { larghezza, 5265, 4200, 0, 4800, 5040, 0, 0 };
    r.posizioni = posizioni;
    return r;
}

} // namespace

const Revisione kRevisioneIncasso {
    rivisto(kIncasso, "MCIF2", "Revisione incasso fattura", 8220,
        { { 603, 604 }, 605, 606, { 607, 608 }, 609, 610, { 611, 612 }, 613, 614, { 615, 616 }, 617,
            { 618, 619 }, 620, 621, 621 }),
    622,
    623,
    626,
    { 624, 626, 625, 627, 622 },
    627,
    1440,
    2160,
};

const Revisione kRevisionePagamento {
    rivisto(kPagamento, "MCPF2", "Revisione pagamento fattura", 8175,
        { { 628, 629 }, 630, 631, { 632, 633 }, 634, 635, { 636, 637 }, 638, 639, { 640, 641 }, 642,
            { 643, 644 }, 645, 646, 646 }),
    647,
    648,
    651,
    { 649, 651, 650, 652, 647 },
    652,
    1320,
    2040,
};

namespace {

template <class R> Rata rata(const R& r, const QString& parte)
{
    return { r.nfatt, r.dfatt, parte, r.importo, r.dscad, r.datasaldo, r.riserva };
}

// One read of the open schedule sd or sf into r.
int leggi(Scadenzario s, int indice, int modo, const QString& chiave, QString& primaria, Rata& r)
{
    QString valore;
    if (s == Scadenzario::Sf) {
        RecSf f;
        const int esito = VmxGet(hSf, indice, modo, chiave, valore, primaria, f);
        if (esito == 0) r = rata(f, f.fornitore);
        return esito;
    }
    RecSd d;
    const int esito = VmxGet(hSd, indice, modo, chiave, valore, primaria, d);
    if (esito == 0) r = rata(d, d.cliente);
    return esito;
}

QString data(const QString& archivio)
{
    return DataConBarre(DataDaArchivio(archivio));
}

QString riga(const Rata& r, const QString& chiave)
{
    return NumeroFattura(r.nfatt).leftJustified(6) + Space(2) + data(r.dfatt) + QLatin1Char(' ')
        + Format(r.importo, QStringLiteral("#,###,###,###")).rightJustified(14) + Space(3)
        + data(r.dscad) + Space(10) + chiave;
}

QString seiCifre(const QString& testo)
{
    return QStringLiteral("000000").left(qMax(0, 6 - int(testo.size()))) + testo;
}

void errore(const QString& testo, const QString& titolo = QStringLiteral("Errore"))
{
    Beep();
    MsgBox(testo, vbExclamation, titolo);
}

// Does the grid row name the instalment? Number, invoice date and due date must all agree.
bool nomina(const RigaSaldo& riga, const Rata& r)
{
    return Val(r.nfatt.right(5)) == Val(riga.nfatt) && DataInArchivio(riga.dfatt) == r.dfatt
        && DataInArchivio(riga.dscad) == r.dscad;
}

// Does a row of a revised registration still name an instalment the registration settled? A row
// with an amount typed, the same number, and the same invoice date when the row shows one.
bool nominaAncora(const RigaSaldo& riga, const Rata& r)
{
    if (riga.importoTesto.isEmpty() || riga.nfatt.isEmpty()) return false;
    if (Val(r.nfatt.right(5)) != Val(riga.nfatt)) return false;
    const QString dfatt = DataInArchivio(riga.dfatt);
    return dfatt.isEmpty() || dfatt == r.dfatt;
}

struct Voce {
    QString chiave;
    Rata rata;
};

// The instalments the save settles, found under the lock before any number is taken and
// settled inside the same unit once the registration has its number.
class Marcatura {
public:
    // `sostituita`: the registration a revision replaces, whose instalments are settled again
    // when the rows still name them; empty for a new registration.
    Marcatura(const Gemello& g, const DatiSaldo& d, const QString& sostituita)
        : m_g(g)
        , m_d(d)
        , m_sostituita(sostituita)
    {
    }

    // Reads every instalment of the party and keeps the open ones that some row names. A row
    // that names instalments, all of them already settled, refuses the save.
    bool prepara(const QString& parte, EsitoSaldo& esito)
    {
        m_aperte.clear();
        m_voci.clear();
        if (parte.isEmpty()) return true;
        QString primaria;
        Rata r;
        int codice = leggi(m_g.scadenzario, 3, 1, parte, primaria, r);
        while (codice == 0 && r.parte == parte) {
            m_voci.append({ primaria, r });
            codice = leggi(m_g.scadenzario, 3, 2, parte, primaria, r);
        }
        if (codice > vmx::NON_TROVATO) {
            gEsitoArchivio = codice;
            SegnalaErroreArchivio(OpLettura, m_g.archivioScadenze, m_g.posizioni.marcatura);
            return false;
        }
        if (!m_sostituita.isEmpty()) return preparaRevisione(m_voci, esito);
        for (int i = 0; i < kRighe; ++i) {
            bool nominate = false;
            bool aperte = false;
            for (const Voce& v : std::as_const(m_voci)) {
                if (!nomina(m_d.righe[i], v.rata)) continue;
                nominate = true;
                if (!v.rata.datasaldo.isEmpty()) continue;
                aperte = true;
                if (!m_aperte.contains(v.chiave)) m_aperte << v.chiave;
            }
            if (nominate && !aperte) {
                errore(QStringLiteral("La scadenza è già stata saldata"));
                esito.campo = Campo::NumeroFattura;
                esito.riga = i;
                return false;
            }
        }
        return true;
    }

    // The invoice date, in archive form, of each row's open-item reference, once prepared: the
    // row's own. A revision's row left without one, when it still names instalments the
    // replaced registration settled, takes their invoice date; of invoices sharing the number
    // (numbering starts again each year), the earliest that no other row of the number has.
    std::array<QString, kRighe> dateRiferimento() const
    {
        std::array<QString, kRighe> date;
        for (int i = 0; i < kRighe; ++i) date[i] = DataInArchivio(m_d.righe[i].dfatt);
        if (m_sostituita.isEmpty()) return date;
        for (int i = 0; i < kRighe; ++i) {
            const RigaSaldo& riga = m_d.righe[i];
            if (!date[i].isEmpty()) continue;
            QStringList saldate;
            for (const Voce& v : m_voci)
                if (saldataDallaSostituita(v.rata) && nominaAncora(riga, v.rata))
                    saldate << v.rata.dfatt;
            if (saldate.isEmpty()) continue;
            saldate.sort();
            const auto presa = [&](const QString& data) {
                for (int j = 0; j < kRighe; ++j) {
                    if (j != i && date[j] == data && Val(m_d.righe[j].nfatt) == Val(riga.nfatt))
                        return true;
                }
                return false;
            };
            const auto libera = std::find_if_not(saldate.cbegin(), saldate.cend(), presa);
            date[i] = libera != saldate.cend() ? *libera : saldate.first();
        }
        return date;
    }

    // Each instalment is read again and rewritten as read, with only the settlement date and
    // the registration that settled it.
    bool salda(const QString& datareg, qint32 numreg)
    {
        for (const QString& chiave : std::as_const(m_aperte)) {
            const bool ok = m_g.scadenzario == Scadenzario::Sf
                ? riscrivi<RecSf>(hSf, chiave, datareg, numreg)
                : riscrivi<RecSd>(hSd, chiave, datareg, numreg);
            if (!ok) return false;
        }
        return true;
    }

private:
    bool saldataDallaSostituita(const Rata& r) const
    {
        return !r.datasaldo.isEmpty() && r.riserva == m_sostituita;
    }

    // A revision settles again what the replaced registration had settled and the rows still
    // name (its removal reopens them in the same unit). A row naming an invoice that
    // registration did not settle settles the invoice's open instalments, the earliest due date
    // first: the first always, each further one while the row's amount with its discount covers
    // it. A row whose invoice has only instalments settled by others refuses the save.
    bool preparaRevisione(const QList<Voce>& voci, EsitoSaldo& esito)
    {
        for (const Voce& v : voci) {
            if (!saldataDallaSostituita(v.rata)) continue;
            for (const RigaSaldo& riga : m_d.righe) {
                if (!nominaAncora(riga, v.rata)) continue;
                m_aperte << v.chiave;
                break;
            }
        }
        for (int i = 0; i < kRighe; ++i) {
            const RigaSaldo& riga = m_d.righe[i];
            QList<Voce> nominate;
            bool giaSaldataDaQuesta = false;
            for (const Voce& v : voci) {
                if (!nominaAncora(riga, v.rata)) continue;
                giaSaldataDaQuesta = giaSaldataDaQuesta || saldataDallaSostituita(v.rata);
                nominate << v;
            }
            if (giaSaldataDaQuesta || nominate.isEmpty()) continue;
            QList<Voce> aperte;
            for (const Voce& v : std::as_const(nominate))
                if (v.rata.datasaldo.isEmpty()) aperte << v;
            if (aperte.isEmpty()) {
                errore(QStringLiteral("La scadenza è già stata saldata"));
                esito.campo = Campo::NumeroFattura;
                esito.riga = i;
                return false;
            }
            std::stable_sort(aperte.begin(), aperte.end(),
                [](const Voce& a, const Voce& b) { return a.rata.dscad < b.rata.dscad; });
            double resto = riga.importo + riga.abbuono;
            bool prima = true;
            for (const Voce& v : std::as_const(aperte)) {
                if (m_aperte.contains(v.chiave)) continue;
                if (!prima && resto < v.rata.importo) break;
                m_aperte << v.chiave;
                resto -= v.rata.importo;
                prima = false;
            }
        }
        return true;
    }

    template <class R>
    bool riscrivi(qint32 h, const QString& chiave, const QString& datareg, qint32 numreg)
    {
        const int pos = m_g.posizioni.marcatura;
        R r;
        QString valore, primaria;
        gEsitoArchivio = VmxGet(h, 0, 1, chiave, valore, primaria, r);
        SegnalaErroreArchivio(OpLettura, m_g.archivioScadenze, pos);
        if (gEsitoArchivio != 0) return false;
        r.datasaldo = datareg;
        r.riserva = QString::number(numreg);
        gEsitoArchivio = VmxPut(h, chiave, r, 2);
        SegnalaErroreArchivio(OpScrittura, m_g.archivioScadenze, pos);
        return gEsitoArchivio == 0;
    }

    const Gemello& m_g;
    const DatiSaldo& m_d;
    QString m_sostituita;
    QList<Voce> m_voci; // every instalment of the party
    QStringList m_aperte;
};

std::optional<EsitoSaldo> controlla(const Gemello& g, const DatiSaldo& d)
{
    const auto rifiuta = [](const char* testo, Campo campo, int riga = -1) {
        errore(QString::fromUtf8(testo));
        return EsitoSaldo { false, campo, riga };
    };
    if (d.parte.isEmpty()) return rifiuta(g.parteMancante, Campo::Parte);
    if (d.importo == 0 || d.importoTesto.isEmpty())
        return rifiuta(g.importoMancante, Campo::Importo);
    if (d.contropartita.isEmpty())
        return rifiuta("NON E' STATA INSERITA LA CONTROPARTITA", Campo::Contropartita);
    for (int i = 0; i < kRighe; ++i) {
        if (d.righe[i].abbuono != 0 && d.righe[i].importo == 0)
            return rifiuta("E' STATO INSERITO UN ABBUONO MA NON L'IMPORTO", Campo::ImportoRiga, i);
    }
    double somma = 0;
    for (const RigaSaldo& r : d.righe) somma += r.importo;
    const double differenza = std::fabs(somma - d.importo);
    if (differenza != 0) {
        errore(Str(differenza), QStringLiteral("SBILANCIO"));
        return EsitoSaldo {};
    }
    return std::nullopt;
}

// The open-item reference of a row's party lines: the invoice date and number.
QString riferimento(const QString& dfatt, const RigaSaldo& riga)
{
    return dfatt + seiCifre(riga.nfatt);
}

// `righe`: the grid row of each line, -1 for a line of no row.
primanota::Registrazione registrazione(const Gemello& g, const DatiSaldo& d, QList<int>& righe)
{
    const PosizioniSaldo& p = g.posizioni;
    primanota::Registrazione r;
    r.testata.datareg = DataInArchivio(d.datareg);
    r.testata.numdoc = seiCifre(d.numdoc);
    r.testata.datadoc = DataInArchivio(d.datadoc);
    r.testata.tipo = QString::fromLatin1(g.tipo);
    if (*g.codaDatanumero)
        r.testata.datanumero = r.testata.datareg + QString::fromLatin1(g.codaDatanumero);
    r.posSblocco = p.sblocco;

    // The party's side is the opposite of the contropartita's; the discount account sides with
    // the contropartita.
    const auto lato = [&g](primanota::Movimento& m, double importo, bool comeContropartita) {
        (g.contropartitaInDare == comeContropartita ? m.dare : m.avere) = importo;
    };
    primanota::Movimento cassa;
    cassa.conto = d.contropartita;
    cassa.livelli = { QStringLiteral("s") };
    lato(cassa, d.importo, true);
    cassa.descrizione = d.descrizione;
    cassa.contatore = p.contropartita;
    cassa.posConto = p.contoContropartita;
    cassa.posScrittura = p.scritturaContropartita;
    r.movimenti << cassa;
    righe = { -1 };

    const auto parte = [&](const RigaSaldo& riga, double importo) {
        primanota::Movimento m;
        m.conto = d.parte;
        m.livelli = g.livelliParte;
        lato(m, importo, false);
        m.descrizione = d.descrizione;
        m.riferimento = riferimento(DataInArchivio(riga.dfatt), riga);
        return m;
    };
    for (int i = 0; i < kRighe; ++i) {
        const RigaSaldo& riga = d.righe[i];
        if (riga.importo <= 0) continue;
        primanota::Movimento m = parte(riga, riga.importo);
        m.contatore = p.parte;
        m.posConto = p.contoParte;
        m.posScrittura = p.scritturaParte;
        r.movimenti << m;
        righe << i;
    }
    for (int i = 0; i < kRighe; ++i) {
        const RigaSaldo& riga = d.righe[i];
        if (riga.abbuono <= 0) continue;
        primanota::Movimento m = parte(riga, riga.abbuono);
        m.descrizione += QStringLiteral(" (abbuono)");
        m.contatore = p.parteAbbuono;
        m.posConto = p.contoParteAbbuono;
        m.posScrittura = p.scritturaParteAbbuono;
        r.movimenti << m;
        righe << i;
        primanota::Movimento abbuono;
        abbuono.numeroConto = QString::fromLatin1(g.contoAbbuono);
        lato(abbuono, riga.abbuono, true);
        abbuono.descrizione = d.descrizione;
        abbuono.contatore = p.abbuono;
        abbuono.posScrittura = p.scritturaAbbuono;
        r.movimenti << abbuono;
        righe << -1;
    }
    for (const RigaSaldo& riga : d.righe) {
        if (riga.importoTesto.isEmpty()) continue;
        r.digitate.append({ riga.nfatt, riga.dfatt, riga.importoTesto, riga.abbuonoTesto, p.dati,
            p.scritturaDati });
    }
    return r;
}

} // namespace

QString NumeroFattura(const QString& nfatt)
{
    return QString::number(qint64(Val(nfatt.right(5))));
}

std::optional<QStringList> ElencaAperte(const Gemello& g, const QString& parte)
{
    const Scadenzario s = g.scadenzario;
    ApriScadenzario(s);
    if (gEsitoArchivio != 0) return std::nullopt;
    QStringList righe;
    QString primaria;
    Rata r;
    // The party's key alone sorts before every due date of the party: the first read only
    // places the scan, unless an instalment without a due date matches it exactly.
    int codice = leggi(s, 7, 1, parte, primaria, r);
    if (codice == vmx::NON_TROVATO) codice = leggi(s, 7, 2, parte, primaria, r);
    while (codice == 0 && r.parte == parte) {
        if (r.datasaldo.isEmpty()) righe << riga(r, primaria);
        codice = leggi(s, 7, 2, parte, primaria, r);
    }
    const bool completa = ScansioneCompleta(codice, g.archivioScadenze, g.posizioni.marcatura);
    ChiudiScadenzario(s);
    if (!completa) return std::nullopt;
    return righe;
}

EsitoChiave LeggiRata(const Gemello& g, const QString& riga, Rata& r)
{
    ApriScadenzario(g.scadenzario);
    if (gEsitoArchivio != 0) return EsitoChiave::Fallita;
    QString primaria;
    Rata letta;
    const EsitoChiave esito
        = LetturaChiave(leggi(g.scadenzario, 0, 1, riga.right(8), primaria, letta),
            g.archivioScadenze, g.posizioni.marcatura);
    ChiudiScadenzario(g.scadenzario);
    if (esito != EsitoChiave::Trovata) return esito;
    if (letta.importo <= 0) return EsitoChiave::Assente;
    r = letta;
    return esito;
}

primanota::Rimozione RimozioneRevisione(const Revisione& r, const QString& numreg)
{
    primanota::Rimozione rimozione;
    rimozione.numreg = numreg;
    rimozione.posizioni = r.rimozione;
    rimozione.saldate = { { r.gemello.scadenzario, r.riapertura } };
    return rimozione;
}

EsitoSaldo RegistraSaldo(
    const Gemello& g, const DatiSaldo& d, const primanota::Rimozione* sostituita)
{
    if (const auto rifiuto = controlla(g, d)) return *rifiuto;
    Clessidra clessidra;
    EsitoSaldo esito;
    QList<int> righe;
    primanota::Registrazione r = registrazione(g, d, righe);
    if (sostituita) r.rimuove(*sostituita);
    Marcatura marcatura(g, d, sostituita ? sostituita->numreg : QString());
    bool aperto = false;
    r.primaDiScrivere = [&](primanota::Registrazione& reg) {
        // Every line after the contropartita's is the party's: the save's own look-up of it.
        const QString parte = reg.contiTrovati.value(1);
        ApriScadenzario(g.scadenzario);
        aperto = gEsitoArchivio == 0;
        if (!aperto || !marcatura.prepara(parte, esito)) return false;
        const std::array<QString, kRighe> date = marcatura.dateRiferimento();
        for (qsizetype k = 0; k < reg.movimenti.size(); ++k) {
            if (const int i = righe[k]; i >= 0)
                reg.movimenti[k].riferimento = riferimento(date[i], d.righe[i]);
        }
        return true;
    };
    r.chiusura = [&] { return marcatura.salda(r.testata.datareg, r.numero); };
    const primanota::Esito scritto = primanota::Registra(r);
    if (aperto) ChiudiScadenzario(g.scadenzario);
    if (scritto.contoMancante >= 0)
        esito.campo = scritto.contoMancante == 0 ? Campo::Contropartita : Campo::Parte;
    esito.riuscita = scritto.riuscita;
    esito.rimozione = scritto.rimozione;
    return esito;
}

} // namespace incassi
