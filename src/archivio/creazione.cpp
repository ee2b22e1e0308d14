#include "archivio/creazione.h"

#include "archivio/catalogo.h"
#include "archivio/composti.h"
#include "archivio/contatori.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx.h"

#include <QList>

namespace {

// The archives of a company year in the order they are created, with the position that names
// each creation; ct comes last of all, after the filling.
struct DaCreare {
    const Archivio* archivio;
    int posizione;
};

QList<DaCreare> archiviDaCreare(bool archiviAzienda)
{
    QList<DaCreare> elenco { { &catalogo::pc, 662 }, { &catalogo::iv, 663 }, { &catalogo::ia, 664 },
        { &catalogo::ic, 665 }, { &catalogo::tt, 666 }, { &catalogo::mc, 667 } };
    if (archiviAzienda) elenco.append({ &catalogo::ax, 668 });
    elenco.append({ { &catalogo::si, 670 }, { &catalogo::sd, 679 }, { &catalogo::st, 680 },
        { &catalogo::sf, 681 }, { &catalogo::ff, 6003 } });
    if (archiviAzienda) elenco.append({ &catalogo::ce, 2338 });
    elenco.append({ &catalogo::pr, 706 });
    return elenco;
}

bool riuscito(int esito, int operazione, const Archivio& a, int posizione)
{
    gEsitoArchivio = esito;
    SegnalaErroreArchivio(operazione, a.numero, posizione);
    return esito == 0;
}

bool crea(const Archivio& a, const QString& azienda, const QString& anno, int posizione)
{
    return riuscito(VmxCreate(nomeArchivio(a, azienda, anno), a.lunghezzaChiave, 0, 0, 0,
                        QLatin1String(a.spec)),
        OpCreazione, a, posizione);
}

// Opens an archive of the new year under a handle of its own, writes `scrivi`'s records in one
// unit of work and closes it again.
template <class F>
bool scriviIn(const Archivio& a, const QString& azienda, const QString& anno, int apertura,
    int chiusura, F&& scrivi)
{
    qint32 h = 0;
    if (!riuscito(VmxOpen(nomeArchivio(a, azienda, anno), 0, 3, h), OpApertura, a, apertura))
        return false;
    vmx::InizioTransazione();
    scrivi(h);
    bool ok = riuscito(vmx::FineTransazione(), OpScrittura, a, chiusura);
    ok = riuscito(VmxClose(h), OpChiusura, a, chiusura) && ok;
    return ok;
}

struct VoceSeme {
    const char* chiave;
    const char* descrizione;
    const char* livello;
    const char* natura;
    const char* mastro;
    const char* conto;
};

const VoceSeme kPianoIniziale[] = {
    { "00001", "Crediti", "m", "p", "00001", "" },
    { "00002", "Debiti", "m", "p", "00002", "" },
    { "00003", "Ricavi", "m", "e", "00003", "" },
    { "00004", "Costi", "m", "e", "00004", "" },
    { "00005", "Crediti clienti", "cc", "p", "00001", "00005" },
    { "00006", "Debiti verso fornitori", "cc", "p", "00002", "00006" },
    { "00007", "Agenti", "cc", "p", "00002", "00007" },
    { "00008", "Imposta Valore Aggiunto", "cc", "p", "00002", "00008" },
    { "00009", "Ricavi diversi", "cc", "e", "00003", "00009" },
    { "00010", "Costi diversi", "cc", "e", "00004", "00010" },
    { "00011", "Iva acquisti", "s", "p", "00002", "00008" },
    { "00012", "Iva vendite", "s", "p", "00002", "00008" },
    { "00013", "Iva corrispettivi", "s", "p", "00002", "00008" },
    { "00014", "Iva indetraibile", "s", "p", "00002", "00008" },
    { "00015", "Abbuoni su acquisti", "s", "e", "00003", "00009" },
    { "00016", "Rivalsa spese trasporto", "s", "e", "00003", "00009" },
    { "00017", "Rivalsa spese imballo", "s", "e", "00003", "00009" },
    { "00018", "Rivalsa spese varie", "s", "e", "00003", "00009" },
    { "00019", "Rivalsa spese bollo", "s", "e", "00003", "00009" },
    { "00020", "Abbuoni su vendite", "s", "e", "00004", "00010" },
    { "00021", "Portafoglio effetti", "cc", "p", "00001", "00021" },
    { "00022", "Crediti clienti ric. bancarie", "s", "p", "00001", "00021" },
};

} // namespace

bool EsisteQualcheArchivioAnno(const QString& azienda, const QString& anno, bool archiviAzienda)
{
    if (vmx::Esiste(nomeArchivio(catalogo::ct, azienda, anno))) return true;
    for (const DaCreare& d : archiviDaCreare(archiviAzienda))
        if (vmx::Esiste(nomeArchivio(*d.archivio, azienda, anno))) return true;
    return false;
}

void RimuoviArchiviAnno(const QString& azienda, const QString& anno, bool archiviAzienda)
{
    // ct first: the year stops being listed before the rest goes.
    VmxKill(nomeArchivio(catalogo::ct, azienda, anno));
    for (const DaCreare& d : archiviDaCreare(archiviAzienda))
        VmxKill(nomeArchivio(*d.archivio, azienda, anno));
}

bool CreaAnnoAzienda(const QString& azienda, const QString& anno, bool archiviAzienda,
    const std::function<bool()>& riempi)
{
    if (EsisteQualcheArchivioAnno(azienda, anno, archiviAzienda)) return false;
    QList<const Archivio*> creati;
    const auto annulla = [&] {
        for (const Archivio* a : creati) VmxKill(nomeArchivio(*a, azienda, anno));
        return false;
    };
    for (const DaCreare& d : archiviDaCreare(archiviAzienda)) {
        if (!crea(*d.archivio, azienda, anno, d.posizione)) return annulla();
        creati.append(d.archivio);
    }
    if (riempi && !riempi()) return annulla();

    if (!crea(catalogo::ct, azienda, anno, 658)) return annulla();
    creati.append(&catalogo::ct);
    wCt = RecCt {};
    const bool scritto = scriviIn(catalogo::ct, azienda, anno, 659, 661, [](qint32 h) {
        gEsitoArchivio = VmxPut(h, QStringLiteral("1"), wCt, 0);
        SegnalaErroreArchivio(OpScrittura, catalogo::ct.numero, 660);
    });
    return scritto ? true : annulla();
}

bool SeminaNuovaAzienda(const QString& azienda, const QString& anno)
{
    wSi = RecSi {};
    if (!scriviIn(catalogo::si, azienda, anno, 671, 673, [](qint32 h) {
            gEsitoArchivio = VmxPut(h, QStringLiteral("1"), wSi, 0);
            SegnalaErroreArchivio(OpScrittura, catalogo::si.numero, 672);
        }))
        return false;

    if (!scriviIn(catalogo::pc, azienda, anno, 682, 705, [](qint32 h) {
            int posizione = 683;
            for (const VoceSeme& v : kPianoIniziale) {
                wPc = RecPc {};
                wPc.descrizione = QString::fromUtf8(v.descrizione);
                wPc.livello = QString::fromUtf8(v.livello);
                wPc.natura = QString::fromUtf8(v.natura);
                wPc.mastro = QString::fromUtf8(v.mastro);
                wPc.conto = QString::fromUtf8(v.conto);
                const bool sottoconto = wPc.livello == QLatin1String("s");
                wPc.codice = codice(
                    wPc.mastro, wPc.conto, sottoconto ? QString::fromUtf8(v.chiave) : QString());
                wPc.chiavetipo = chiavetipo(wPc.livello, wPc.descrizione);
                wPc.chiavegruppo = chiavegruppo(wPc.livello, wPc.descrizione);
                gEsitoArchivio = VmxPut(h, QString::fromUtf8(v.chiave), wPc, 0);
                SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, posizione++);
            }
        }))
        return false;

    return scriviIn(catalogo::pr, azienda, anno, 707, 769, [](qint32 h) {
        for (const ContatoreIniziale& c : contatoriNuovaAzienda()) {
            wPr = RecPr {};
            wPr.numero = c.numero;
            gEsitoArchivio = VmxPut(h, QString::fromUtf8(c.chiave), wPr, 0);
            SegnalaErroreArchivio(OpScrittura, catalogo::pr.numero, c.posizione);
        }
    });
}
