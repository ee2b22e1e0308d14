#include "primanota/incassi/MCIF2.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/registrazione.h"
#include "primanota/righedocumento.h"

#include <QPushButton>

using incassi::kRighe;

namespace {

QString dataMostrata(const QString& archivio)
{
    return DataConBarre(DataDaArchivio(archivio));
}

// The description of an account read by its number; empty, after the report, when the read
// fails, which `letta` then records.
QString descrizioneConto(const QString& numero, int posizione, bool& letta)
{
    RecPc conto;
    QString valore, chiave;
    const EsitoChiave esito = LetturaChiave(
        VmxGet(hPc, 0, 1, numero, valore, chiave, conto), catalogo::pc.numero, posizione);
    letta = letta && esito != EsitoChiave::Fallita;
    return esito == EsitoChiave::Trovata ? conto.descrizione : QString();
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
    // "&Elimina" acts on the stored registration, never on what the fields hold.
    focus::SenzaControlli(Command4);
    Form_Load();
}

void MCIF2::Form_Load()
{
    ApriMc();
    const bool mcAperto = gEsitoArchivio == 0;
    ApriTt();
    const bool ttAperto = gEsitoArchivio == 0;
    // Every read that fails is told once; a registration shown in part is never saved over the
    // whole one.
    bool letta = mcAperto && ttAperto;
    QString valore, chiave;
    RecMc prima;
    const EsitoChiave testata = mcAperto
        ? LetturaChiave(VmxGet(hMc, 8, 1, gRegistrazione, valore, chiave, prima),
            catalogo::mc.numero, m_rev->testata)
        : EsitoChiave::Fallita;
    letta = letta && testata != EsitoChiave::Fallita;
    // A registration gone since the list showed it is told as well.
    if (testata == EsitoChiave::Assente)
        SegnalaErroreArchivio(OpLettura, catalogo::mc.numero, m_rev->testata);
    // Nothing is shown from a read that failed: the fields stay empty.
    if (testata == EsitoChiave::Trovata) {
        TEXT1->setText(dataMostrata(prima.datareg));
        const qint64 numero = prima.numdoc.toLongLong();
        text2->setText(numero == 0 ? QString() : QString::number(numero));
        text3->setText(dataMostrata(prima.datadoc));
        text4->setText(prima.descrizione);
        text7->setText(descrizioneConto(prima.conto, m_rev->contoContropartita, letta));
        text6->setValue(m_g.contropartitaInDare ? prima.dare : prima.avere);
        // The line after the contropartita's is the party's.
        RecMc seconda;
        const EsitoChiave parte
            = LetturaChiave(VmxGet(hMc, 8, 2, gRegistrazione, valore, chiave, seconda),
                catalogo::mc.numero, m_rev->testata);
        letta = letta && parte != EsitoChiave::Fallita;
        if (parte == EsitoChiave::Trovata && seconda.numreg == gRegistrazione)
            text5->setText(descrizioneConto(seconda.conto, m_rev->contoParte, letta));
    }

    // The typed rows. A save writes at most ten; more come only from a damaged archive and are
    // left out.
    if (letta)
        letta = primanota::MostraDigitate(gRegistrazione, m_rev->testata, kRighe, [this](int r) {
            return std::array<QLineEdit*, 4> { nfatt[r], dfatt[r], impfatt[r], abbuono[r] };
        });
    if (mcAperto) ChiudiMc();
    if (ttAperto) ChiudiTt();
    m_letta = letta;
    Command1->setEnabled(letta);
}

void MCIF2::Command1_Click()
{
    if (text3->Text() == intatta()) text3->setText(TEXT1->Text());
    const primanota::Rimozione sostituita = incassi::RimozioneRevisione(*m_rev, gRegistrazione);
    if (registra(&sostituita)) ChiudiFinestra(this);
}

void MCIF2::Command4_Click()
{
    if (!m_letta) {
        primanota::EliminazioneRifiutata(gRegistrazione);
        ChiudiFinestra(this);
        return;
    }
    // Already deleted or revised elsewhere: nothing is left to delete.
    if (presente(gRegistrazione)
        && primanota::RimuoviRegistrazione(
               incassi::RimozioneRevisione(*m_rev, gRegistrazione), m_g.posizioni.sblocco)
            == primanota::EsitoRimozione::Fallita)
        return;
    ChiudiFinestra(this);
}
