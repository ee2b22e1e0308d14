/*
 * Ties the program's windows to the names the shell finds them by. A row of kModuli joins a name
 * and a title to crea<Class>, and kRicerche does the same for the search windows, without a title.
 * Registra() hands both tables over, gives the archive utilities a way to look up a file in the
 * catalogue, and binds one menu entry that has no row of its own. Nomi() reads the first table
 * alone. No window is built here: crea<Class> is named but not called, so running Registra()
 * constructs none of these classes.
 */
#include "finestre.h"

#include "archivio/APRIAZ.h"
#include "archivio/PROGRES.h"
#include "archivio/catalogo.h"
#include "bilanci/BIL.h"
#include "bilanci/REGCEE.h"
#include "bilanci/STEC.h"
#include "bilanci/STSCHED.h"
#include "bilanci/bilanciocee.h"
#include "bilanci/vec.h"
#include "bilanci/visched.h"
#include "conti/LISTAPC.h"
#include "conti/RCLIENTE.h"
#include "conti/REGFACIL.h"
#include "conti/REGPAG.h"
#include "conti/RICERCAF.h"
#include "conti/RPC.h"
#include "conti/STPC.h"
#include "conti/TROVA.h"
#include "conti/VARCLI.h"
#include "conti/VARPC.h"
#include "conti/VISCLI.h"
#include "conti/VISPC.h"
#include "conti/anpc.h"
#include "conti/regforn.h"
#include "conti/ricerca1.h"
#include "conti/ricerca2.h"
#include "conti/ricerca3.h"
#include "conti/ricerca5.h"
#include "conti/ricerca6.h"
#include "conti/ricerca7.h"
#include "conti/rtiva.h"
#include "conti/sps.h"
#include "conti/spsforn.h"
#include "conti/varforn.h"
#include "conti/visforn.h"
#include "conti/vistiva.h"
#include "fineanno/APANNO.h"
#include "fineanno/BAP.h"
#include "fineanno/CHE.h"
#include "fineanno/CHP.h"
#include "fineanno/RICO.h"
#include "fineanno/TRAPA.h"
#include "fineanno/agg.h"
#include "iva/liquidazione/ELF.h"
#include "iva/liquidazione/LIQIVA.h"
#include "iva/liquidazione/LIQIVA1.h"
#include "iva/liquidazione/LIQIVASR.h"
#include "iva/liquidazione/REGCRED.h"
#include "iva/liquidazione/VIVA.h"
#include "iva/liquidazione/elc.h"
#include "iva/liquidazione/varsi.h"
#include "iva/registri/ANNRIVA.h"
#include "iva/registri/RIEPCORR.h"
#include "iva/registri/RMIVA.h"
#include "iva/registri/STRIA.h"
#include "iva/registri/STRIC.h"
#include "iva/registri/STRIV.h"
#include "manutenzione/BACK1.h"
#include "manutenzione/BACK2.h"
#include "manutenzione/COPIAPC.h"
#include "manutenzione/VALL1.h"
#include "manutenzione/VALL2.h"
#include "manutenzione/VALL3.h"
#include "manutenzione/cancella.h"
#include "piattaforma/vmx/utilitaarchivi.h"
#include "primanota/acquisti/MCFA.h"
#include "primanota/acquisti/MCFA2.h"
#include "primanota/acquisti/MCFA3.h"
#include "primanota/acquisti/mcca.h"
#include "primanota/acquisti/mcca2.h"
#include "primanota/acquisti/mcca3.h"
#include "primanota/generici/MCMG.h"
#include "primanota/generici/MCMG2.h"
#include "primanota/generici/MCMG3.h"
#include "primanota/generici/MCXX.h"
#include "primanota/generici/regxx.h"
#include "primanota/giornale/AMC.h"
#include "primanota/giornale/STGC.h"
#include "primanota/giornale/STMC.h"
#include "primanota/giornale/STMC1.h"
#include "primanota/giornale/VARRIFP.h"
#include "primanota/giornale/VERPN.h"
#include "primanota/giornale/VMC.h"
#include "primanota/giornale/annsr.h"
#include "primanota/giornale/visched1.h"
#include "primanota/incassi/MCIF.h"
#include "primanota/incassi/MCIF2.h"
#include "primanota/incassi/MCPF.h"
#include "primanota/incassi/MCPF2.h"
#include "primanota/vendite/mcco.h"
#include "primanota/vendite/mcco2.h"
#include "primanota/vendite/mccv.h"
#include "primanota/vendite/mccv2.h"
#include "primanota/vendite/mcfv.h"
#include "primanota/vendite/mcfv2.h"
#include "scadenzari/REGSCA.h"
#include "scadenzari/STSCAD.h"
#include "scadenzari/VARSCA.h"
#include "scadenzari/VISSCA.h"
#include "shell/AGENDA.h"
#include "shell/Foglio.h"
#include "shell/Parges.h"
#include "shell/REGDATI.h"
#include "shell/SCELTA.h"
#include "shell/menu.h"
#include "shell/moduli.h"
#include "shell/primo.h"
#include "shell/ricerca.h"

namespace finestre {
namespace {

using moduli::crea;

// One row a window: a later window replaces its nullptr with crea<Class>.
// clang-format off
const moduli::Modulo kModuli[] = {
    { "SCELTA", "Scelte iniziali", crea<SCELTA> },
    { "APRIAZ", "Apertura archivi nuova azienda", crea<APRIAZ> },
    { "MCMG", "Registrazione movimento generico", crea<MCMG> },
    { "mcfv", "Registrazione fattura vendita", crea<mcfv> },
    { "mcfv2", "Revisione fattura vendita", crea<mcfv2> },
    { "MCFA", "Registrazione fattura acquisto", crea<MCFA> },
    { "mcco", "Registrazione corrispettivo", crea<mcco> },
    { "mccv", "Registrazione nota credito cliente", crea<mccv> },
    { "mccv2", "Revisione nota credito cliente", crea<mccv2> },
    { "mcco2", "Revisione corrispettivo", crea<mcco2> },
    { "mcca", "Registrazione nota credito fornitore", crea<mcca> },
    { "MCIF", "Registrazione incasso fattura", crea<MCIF> },
    { "MCPF", "Registrazione pagamento fattura", crea<MCPF> },
    { "MCXX", "Registrazione causale automatizzata", crea<MCXX> },
    { "MCFA3", "Registrazione fattura acquisto in Euro", crea<MCFA3> },
    { "mcca3", "Registrazione nota credito fornitore in Euro", crea<mcca3> },
    { "MCMG3", "Registrazione movimento generico in Euro", crea<MCMG3> },
    { "MCMG2", "Revisione movimento generico", crea<MCMG2> },
    { "MCFA2", "Revisione fattura acquisto", crea<MCFA2> },
    { "mcca2", "Revisione nota credito fornitore", crea<mcca2> },
    { "VMC", "Prima Nota", crea<VMC> },
    { "AMC", "Revisione prima nota", crea<AMC> },
    { "STMC", "Stampa Prima Nota", crea<STMC> },
    { "STMC1", "Stampa controllo Prima Nota", crea<STMC1> },
    { "regxx", "Registrazione schema causale automatizzata", crea<regxx> },
    { "VERPN", "Verifica prima nota", crea<VERPN> },
    { "VARRIFP", "Variazione riferimento partita", crea<VARRIFP> },
    { "annsr", "Annullamento singola registrazione", crea<annsr> },
    { "visched1", "Scheda Contabile", crea<visched1> },
    { "visched", "Scheda Contabile", crea<visched> },
    { "STSCHED", "Stampa scheda contabile", crea<STSCHED> },
    { "vec", "Estratto Conto", crea<vec> },
    { "STEC", "Stampa estratto conto", crea<STEC> },
    { "BIL", "Stampa Bilancio", crea<BIL> },
    { "STGC", "Stampa giornale di contabilità", crea<STGC> },
    { "PROGRES", "Progressivi contabili", crea<PROGRES> },
    { "REGDATI", "Variazione dati aziendali", crea<REGDATI> },
    { "REGCEE", "Registrazione dati bilancio CEE", crea<REGCEE> },
    { "RPC", "Registrazione Piano dei Conti", crea<RPC> },
    { "VARPC", "Variazione Piano dei Conti", crea<VARPC> },
    { "VISPC", "Piano dei Conti", crea<VISPC> },
    { "anpc", "Annullamento voce del piano dei conti", crea<anpc> },
    { "STPC", "Stampa Piano dei Conti", crea<STPC> },
    { "RICO", "Ricostruzione progressivi", crea<RICO> },
    { "REGFACIL", "Elenco sottoconti più usati", crea<REGFACIL> },
    { "rtiva", "Registrazione tabella Iva", crea<rtiva> },
    { "vistiva", "Tabella Iva", crea<vistiva> },
    { "STRIV", "Stampa registro iva vendite", crea<STRIV> },
    { "STRIA", "Stampa registro iva acquisti", crea<STRIA> },
    { "STRIC", "Stampa registro iva corrispettivi", crea<STRIC> },
    { "LIQIVA", "Liquidazione Iva", crea<LIQIVA> },
    { "LIQIVA1", "Liquidazione Iva annuale", crea<LIQIVA1> },
    { "LIQIVASR", "Liquidazione iva singolo registro", crea<LIQIVASR> },
    { "VIVA", "Situazione Iva", crea<VIVA> },
    { "RIEPCORR", "Riepilogo iva corrispettivi", crea<RIEPCORR> },
    { "REGCRED", "Registrazione credito Iva anno precedente", crea<REGCRED> },
    { "elc", "Stampa allegato clienti", crea<elc> },
    { "ELF", "Stampa allegato fornitori", crea<ELF> },
    { "RMIVA", "Registrazione manuale nel registro iva", crea<RMIVA> },
    { "ANNRIVA", "Annullamento registrazione nel registro iva", crea<ANNRIVA> },
    { "varsi", "Variazione saldo liquidazione iva", crea<varsi> },
    { "REGSCA", "Registrazione scadenzario", crea<REGSCA> },
    { "VARSCA", "Variazione scadenzario", crea<VARSCA> },
    { "VISSCA", "Scadenzario", crea<VISSCA> },
    { "STSCAD", "Stampa scadenzario", crea<STSCAD> },
    { "VISCLI", "Scheda cliente", crea<VISCLI> },
    { "RCLIENTE", "Registrazione cliente", crea<RCLIENTE> },
    { "VARCLI", "Variazione scheda cliente", crea<VARCLI> },
    { "sps", "Stampa parametrica clienti", crea<sps> },
    { "visforn", "Scheda fornitore", crea<visforn> },
    { "regforn", "Registrazione fornitore", crea<regforn> },
    { "varforn", "Variazione scheda fornitore", crea<varforn> },
    { "spsforn", "Stampa parametrica fornitori", crea<spsforn> },
    { "AGENDA", "Agenda", crea<AGENDA> },
    { "Foglio", "Foglio elettronico", crea<Foglio> },
    { "Parges", "Parametri gestione", crea<Parges> },
    { "APANNO", "Apertura archivi nuovo anno", crea<APANNO> },
    { "agg", "Aggiornamento saldi iniziali", crea<agg> },
    { "CHE", "Chiusura conti economici", crea<CHE> },
    { "CHP", "Chiusura conti patrimoniali", crea<CHP> },
    { "TRAPA", "Trasferimento partite aperte", crea<TRAPA> },
    { "BAP", "Bilancio apertura conti patrimoniali", crea<BAP> },
    { "REGPAG", "Registrazione condizioni pagamento", crea<REGPAG> },
    { "COPIAPC", "Copia archivi", crea<COPIAPC> },
    { "cancella", "Cancellazione archivi", crea<cancella> },
    { "BACK1", "Backup archivi", crea<BACK1> },
    { "BACK2", "Ripristino archivi", crea<BACK2> },
    { "VALL1", "Verifica archivi", crea<VALL1> },
    { "VALL2", "Ricostruzione indici archivi", crea<VALL2> },
    { "VALL3", "Riparazione archivi danneggiati", crea<VALL3> },
    { "primo", "Informazioni su Zelvo III ", crea<primo> },
    { "TROVA", "Ricerca cliente/fornitore", crea<TROVA> },
    { "LISTAPC", "Struttura piano dei conti", crea<LISTAPC> },
    { "MCIF2", "Revisione incasso fattura", crea<MCIF2> },
    { "MCPF2", "Revisione pagamento fattura", crea<MCPF2> },
};

// Search windows, found by name like the rows above but with no title. Being outside kModuli, they
// don't appear in what Nomi() returns. The numbers have a gap, ricerca3 being followed by
// ricerca5, so a name can't be worked out by counting. Each name is spelled as its class is,
// capitals included, but the compiler doesn't compare the two: a slip in the class name stops the
// build, while a slip in the string builds and shows only when the window is asked for by its
// right name.
const ricerca::Voce kRicerche[] = {
    { "ricerca1", crea<ricerca1> },
    { "ricerca2", crea<ricerca2> },
    { "ricerca3", crea<ricerca3> },
    { "ricerca5", crea<ricerca5> },
    { "ricerca6", crea<ricerca6> },
    { "ricerca7", crea<ricerca7> },
    { "RICERCAF", crea<RICERCAF> },
};
// clang-format on

} // namespace

// Builds a fresh list at each call, from SCELTA in the first row to MCPF2 in the last, so a caller
// may sort or change its copy without touching the table. The names are what tells the rows apart.
// The titles can't do it, as visched1 and visched are both called "Scheda Contabile".
QStringList Nomi()
{
    QStringList nomi;
    // The loop takes its bounds from the array, so a new row is picked up with no count to update.
    // QLatin1String reads one character a byte, which is right for these names because they are
    // plain ASCII. A name with an accented letter stored as UTF-8 would come out with two wrong
    // characters in place of that letter.
    for (const moduli::Modulo& m : kModuli) nomi.append(QLatin1String(m.nome));
    return nomi;
}

// What is handed over here stays usable after the function returns: the two tables have static
// storage, and the lambda captures nothing, so it holds no reference to a local.
void Registra()
{
    // Lets the archive utilities ask about a file by name without including the catalogue
    // themselves. The answer comes in two parts: the result says whether the name is known, and
    // spec and lunghezzaChiave are filled in only when it is. After false both still hold whatever
    // the caller had put there, so the result has to be tested before either is used.
    utilita::ImpostaCatalogo([](const QString& nome, QString& spec, int& lunghezzaChiave) {
        const Archivio* a = catalogo::daNomeFile(nome);
        // A null pointer means the catalogue has no archive under that name. The test must stay
        // ahead of the next lines, which read through the pointer.
        if (!a) return false;
        // The QString gets its own copy of the characters, so the caller can keep or change it
        // without reaching into the catalogue's entry.
        spec = QLatin1String(a->spec);
        lunghezzaChiave = a->lunghezzaChiave;
        return true;
    });
    // Both arrays are passed whole, with no length beside them, so adding or removing a row needs
    // no change here. The rows of the two tables differ in type, Modulo and Voce, which is why
    // each goes through the ImpostaTabella of its own namespace.
    moduli::ImpostaTabella(kModuli);
    ricerca::ImpostaTabella(kRicerche);
    // BilancioCee has no row in kModuli, so this entry is bound by its menu name instead, and
    // Nomi() doesn't report it. REGCEE, the window that registers the data of the same balance
    // sheet, is an ordinary row and doesn't pass through here.
    menu::ImpostaAzione(QStringLiteral("mc15"), BilancioCee);
}

} // namespace finestre
