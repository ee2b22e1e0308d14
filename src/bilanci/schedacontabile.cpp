/*
 * Prints an account card in one pass over the account's journal lines. Stampa prints the heading,
 * then for each line updates the running balance, skips what falls outside the period, prints the
 * rest and adds it to the period totals, and ends with chiusura. The balance takes in movements
 * dated from the start of the working year, the totals only those printed. Amounts are converted
 * by ValutaStampa before they are added, so the sums are made of converted figures.
 */
#include "bilanci/schedacontabile.h"

#include "archivio/catalogo.h"
#include "archivio/colonne.h"
#include "archivio/date.h"
#include "archivio/globali.h"
#include "archivio/rigascheda.h"
#include "bilanci/valuta.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/stampa.h"

#include <algorithm>

namespace {

// The lines of intestazione, its blank one included; the count restarts from here after each page
// break.
constexpr int kRigheIntestazione = 8;

} // namespace

SchedaContabile::SchedaContabile(VsPrinter& vs, const ValutaStampa& valuta, const RecCt& ct,
    const QString& dal, const QString& al)
    : m_vs(vs)
    , m_valuta(valuta)
    , m_ct(ct)
    , m_testoDal(dal)
    , m_testoAl(al)
    , m_dal(DataInArchivio(dal))
    , m_al(DataInArchivio(al))
    , m_inizioAnno(gAnnoLavoro + QStringLiteral("0101"))
    , m_regola(String(95, Chr(175)))
{
}

void SchedaContabile::intestazione(const RecPc& conto, const QString& pag)
{
    m_vs.RigaTesto(m_regola);
    m_vs.RigaTesto(QStringLiteral("Data: ") + m_oggi + Space(22)
        + QStringLiteral("SCHEDA CONTABILE") + Space(6) + QStringLiteral("Dalla data: ")
        + m_testoDal + Space(6) + pag + Str(m_pagina));
    m_vs.RigaTesto(
        Colonna(rDataz.ragsoc, 40) + Space(20) + QStringLiteral("Alla  data: ") + m_testoAl);
    m_vs.RigaTesto(QStringLiteral("Conto: ") + conto.descrizione);
    m_vs.RigaTesto(m_regola);
    m_vs.RigaTesto(QStringLiteral("Data reg.    N. e data doc.   Prot."));
    m_vs.RigaTesto(m_valuta.ColonneScheda());
    m_vs.RigaTesto(QStringLiteral(" "));
}

int SchedaContabile::Stampa(
    const RecPc& conto, const QString& chiave, const std::function<void()>& dopoIntestazione)
{
    // Date and page number are set afresh, so one object can print several cards, each numbered
    // from 1.
    m_oggi = Format(orologio::Oggi(), QStringLiteral("dd/mm/yyyy"));
    m_pagina = 1;
    const double saldoIniziale = m_valuta.Converti(conto.saldoiniz);
    double saldo = saldoIniziale;
    double dare = 0;
    double avere = 0;
    bool apertura = false;
    const bool aperturaRegistrata = m_ct.apertura == QLatin1String("n");

    intestazione(conto, QStringLiteral("Pag."));
    int contatore = kRigheIntestazione;
    if (dopoIntestazione) dopoIntestazione();

    // The fields the card shows: date, document, protocol, account, amounts, description, type.
    vmx::Lettura lettura(hMc, 11, { 1, 2, 3, 4, 5, 6, 7, 9, 13 });
    // A key of the account alone stands before its first movement; the reading ends at its
    // last, so that no other account's lines are read.
    lettura.da(chiave);
    lettura.fino(FineRigheConto(chiave));
    QString primaria;
    for (;;) {
        gEsitoArchivio = lettura.prossimo(primaria, rMc);
        if (gEsitoArchivio != 0) break;
        const double dareRiga = m_valuta.Converti(rMc.dare);
        const double avereRiga = m_valuta.Converti(rMc.avere);
        // Open items carried over from the previous year keep their old date and were already
        // in the opening balance.
        if (rMc.datareg >= m_inizioAnno) saldo += dareRiga - avereRiga;
        // The running balance begins with saldoIniziale, so the opening entry would count it
        // twice: from 500, an opening debit of 500 gives 1000, and taking 500 away brings back
        // 500. The flag prevents a second correction if another line has the same date and type.
        if (aperturaRegistrata && !apertura && rMc.datareg == m_ct.dataapertura
            && rMc.tipo == QLatin1String("ap")) {
            apertura = true;
            saldo -= saldoIniziale;
        }
        // Dates as "yyyymmdd" compare as text in date order. The test stands after the balance
        // update: from an opening 500, a debit of 200 earlier in the year still counts, and a
        // first printed debit of 100 shows 800.
        if (rMc.datareg < m_dal || rMc.datareg > m_al) continue;

        m_vs.RigaTesto(DataScheda(rMc.datareg) + DocumentoScheda(rMc) + QLatin1Char(' ')
            + ProtocolloScheda(rMc));
        QString riga = Space(11) + Colonna(rMc.descrizione, 36);
        AccodaADestra(riga, m_valuta.Movimento(dareRiga), ValutaStampa::kLarghezzaMovimento);
        AccodaADestra(riga, m_valuta.Movimento(avereRiga), ValutaStampa::kLarghezzaMovimento);
        AccodaADestra(riga, m_valuta.Saldo(saldo), m_valuta.larghezzaSaldo());
        m_vs.RigaTesto(riga);
        contatore += 2;
        // Testing after both lines keeps a movement on one page. With gRighePagina at 60 the count
        // goes from 8 by twos to 62, so the break follows the 27th movement.
        if (contatore > gRighePagina) {
            m_vs.RigaTesto(m_regola);
            m_vs.Azione(VsPrinter::NuovaPagina);
            ++m_pagina;
            intestazione(conto, QStringLiteral("Pag. "));
            contatore = kRigheIntestazione;
        }
        dare += dareRiga;
        avere += avereRiga;
    }
    // The totals of part of the account's lines are not printed as the period's.
    const int esito = gEsitoArchivio;
    // The loop ends only on a nonzero code; NON_TROVATO is its normal end and becomes 0 for the
    // caller.
    if (esito != 0 && esito != vmx::NON_TROVATO) return esito;
    chiusura(conto, saldoIniziale, dare, avere);
    return 0;
}

void SchedaContabile::chiusura(const RecPc& conto, double saldoIniziale, double dare, double avere)
{
    const QString d = m_valuta.Chiusura(dare);
    const QString a = m_valuta.Chiusura(avere);
    const QString s = m_valuta.Chiusura(dare - avere);
    // The widest period figure sets the width of the left column. Every row then spends 19
    // characters plus m before the year captions, so these line up whatever the amounts.
    const int m = int(std::max({ d.size(), a.size(), s.size() }));
    const int w = m_valuta.larghezzaChiusura();
    const auto anno = [&](double importo) { return ADestra(m_valuta.Chiusura(importo), w); };
    m_vs.RigaTesto(m_regola);
    m_vs.RigaTesto(QStringLiteral("Totali periodo     ") + Space(m)
        + QStringLiteral("Saldo iniz. : ") + anno(saldoIniziale));
    m_vs.RigaTesto(QStringLiteral("Dare : ") + ADestra(d, m)
        + QStringLiteral("            Prog. dare  : ") + anno(m_valuta.Converti(conto.progdare)));
    m_vs.RigaTesto(QStringLiteral("Avere: ") + ADestra(a, m)
        + QStringLiteral("            Prog. Avere : ") + anno(m_valuta.Converti(conto.progavere)));
    m_vs.RigaTesto(QStringLiteral("Saldo: ") + ADestra(s, m)
        + QStringLiteral("            Saldo Finale: ") + anno(m_valuta.SaldoFinale(conto)));
    m_vs.RigaTesto(m_regola);
}
