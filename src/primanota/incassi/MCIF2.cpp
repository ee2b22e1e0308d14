#include "primanota/incassi/MCIF2.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/campi.h"
#include "piattaforma/finestre.h"
#include "piattaforma/vmx.h"
#include "primanota/registrazione.h"

#include <QPushButton>

using incassi::kRighe;

namespace {

QString dataMostrata(const QString& archivio)
{
    return DataConBarre(DataDaArchivio(archivio));
}

// The description of an account read by its number; empty, after the report, when the read
// fails.
QString descrizioneConto(const QString& numero, int posizione)
{
    RecPc conto;
    QString valore, chiave;
    gEsitoArchivio = VmxGet(hPc, 0, 1, numero, valore, chiave, conto);
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, posizione);
    return gEsitoArchivio == 0 ? conto.descrizione : QString();
}

// Is the registration still in the journal? A read that fails for another reason counts as
// present: the removal then reports it.
bool presente(const QString& numreg)
{
    ApriMc();
    if (gEsitoArchivio != 0) return true;
    RecMc riga;
    QString valore, chiave;
    const int esito = VmxGet(hMc, 8, 1, numreg, valore, chiave, riga);
    ChiudiMc();
    return esito != vmx::NON_TROVATO;
}

} // namespace

MCIF2::MCIF2()
    : MCIF2(incassi::kRevisioneIncasso)
{
}

MCIF2::MCIF2(const incassi::Revisione& r)
    : MCIF(r.gemello, &r)
{
    connect(Command1, &QPushButton::clicked, this, &MCIF2::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &MCIF2::Command4_Click);
    Form_Load();
}

void MCIF2::Form_Load()
{
    ApriMc();
    ApriTt();
    QString valore, chiave;
    RecMc prima;
    gEsitoArchivio = VmxGet(hMc, 8, 1, gRegistrazione, valore, chiave, prima);
    SegnalaErroreArchivio(OpLettura, catalogo::mc.numero, m_rev->testata);
    // Nothing is shown from a read that failed: the fields stay empty.
    if (gEsitoArchivio == 0) {
        TEXT1->setText(dataMostrata(prima.datareg));
        const qint64 numero = prima.numdoc.toLongLong();
        text2->setText(numero == 0 ? QString() : QString::number(numero));
        text3->setText(dataMostrata(prima.datadoc));
        text4->setText(prima.descrizione);
        text7->setText(descrizioneConto(prima.conto, m_rev->contoContropartita));
        text6->setValue(m_g.contropartitaInDare ? prima.dare : prima.avere);
        // The line after the contropartita's is the party's.
        RecMc seconda;
        if (VmxGet(hMc, 8, 2, gRegistrazione, valore, chiave, seconda) == 0
            && seconda.numreg == gRegistrazione)
            text5->setText(descrizioneConto(seconda.conto, m_rev->contoParte));
    }

    // The typed rows: the first always, a later one only with its invoice number, each box only
    // from a text that is there. A save writes at most ten; more come only from a damaged
    // archive and are left out.
    RecTt digitata;
    int riga = 0;
    int esito = VmxGet(hTt, 1, 1, gRegistrazione, valore, chiave, digitata);
    while (esito == 0 && digitata.numreg == gRegistrazione && riga < kRighe) {
        if (riga == 0 || !digitata.colonna1.isEmpty()) {
            const auto metti = [](QLineEdit* campo, const QString& testo) {
                if (!testo.isEmpty()) campo->setText(testo);
            };
            metti(nfatt[riga], digitata.colonna1);
            metti(dfatt[riga], digitata.colonna2);
            metti(impfatt[riga], digitata.colonna3);
            metti(abbuono[riga], digitata.colonna4);
            ++riga;
        }
        esito = VmxGet(hTt, 1, 2, gRegistrazione, valore, chiave, digitata);
    }
    ChiudiMc();
    ChiudiTt();
}

void MCIF2::Command1_Click()
{
    if (text3->Text() == intatta()) text3->setText(TEXT1->Text());
    const primanota::Rimozione sostituita = incassi::RimozioneRevisione(*m_rev, gRegistrazione);
    if (registra(&sostituita)) ChiudiFinestra(this);
}

void MCIF2::Command4_Click()
{
    // Already deleted or revised elsewhere: nothing is left to delete.
    if (presente(gRegistrazione)
        && primanota::RimuoviRegistrazione(
               incassi::RimozioneRevisione(*m_rev, gRegistrazione), m_g.posizioni.sblocco)
            == primanota::EsitoRimozione::Fallita)
        return;
    ChiudiFinestra(this);
}
