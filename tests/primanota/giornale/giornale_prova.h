#pragma once
// The company AB of the seeded installation in 2001 with accounts and journal lines written
// straight into pc and mc, for the journal lists and checks. Each line carries the index fields
// a registration gives it.

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/MDIForm1.h"
#include "shell/globali_shell.h"
#include "support/azienda.h"
#include "support/figlio.h"
#include "support/risponditore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <utility>

struct RigaProva {
    QString datareg; // "yyyymmdd"
    QString numreg;
    QString conto;
    double dare = 0;
    double avere = 0;
    QString tipo = QStringLiteral("mg");
    QString numdoc = QStringLiteral("000012");
    QString datadoc = QStringLiteral("20010105");
    QString protocollo;
    QString registro;
    QString descrizione = QStringLiteral("Movimento");
    qint16 origine = 0;
};

// The journal record of a line.
inline RecMc RecordProva(const RigaProva& p)
{
    RecMc r;
    r.datareg = p.datareg;
    r.numdoc = p.numdoc;
    r.datadoc = p.datadoc;
    r.protocollo = p.protocollo;
    r.registro = p.registro;
    r.conto = p.conto;
    r.dare = p.dare;
    r.avere = p.avere;
    r.numreg = p.numreg;
    r.descrizione = p.descrizione;
    r.contodata = p.conto + p.datareg;
    r.datanumero = p.datareg
        + (p.tipo == QLatin1String("pf") ? QStringLiteral("999999")
                : p.protocollo.isEmpty() ? p.numdoc
                                         : p.protocollo);
    r.tipo = p.tipo;
    r.origine = p.origine;
    return r;
}

// Answers as RisponditoreProva does, but before its answer to the first box another workstation
// writes lines into the company's journal, each with its number, and ends (the child test
// GiornaleFiglio.ScriveRighe).
class AltraPostazione : public RisponditoreProva {
public:
    explicit AltraPostazione(QList<std::pair<int, RigaProva>> righe)
        : m_righe(std::move(righe))
    {
    }
    int msgBox(const QString& prompt, int stile, const QString& titolo) override
    {
        if (!m_scritte) {
            m_scritte = true;
            QStringList testo;
            for (const auto& [numero, p] : m_righe)
                testo << QStringLiteral("%1 %2 %3 %4 %5 %6")
                             .arg(numero)
                             .arg(p.datareg, p.conto)
                             .arg(p.dare)
                             .arg(p.avere)
                             .arg(p.numreg);
            QProcessEnvironment env;
            env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), gPercorsoDati);
            env.insert(QStringLiteral("ZELVO_FIGLIO_ANNO"), gAnnoLavoro);
            env.insert(QStringLiteral("ZELVO_FIGLIO_RIGHE"), testo.join(QLatin1Char(';')));
            auto processo = avviaFiglio(QStringLiteral("GiornaleFiglio.ScriveRighe"), env);
            riuscita = figlioRiuscito(*processo);
        }
        return RisponditoreProva::msgBox(prompt, stile, titolo);
    }
    bool riuscita = false; // the lines were written

private:
    QList<std::pair<int, RigaProva>> m_righe;
    bool m_scritte = false;
};

class ProvaGiornale : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        if (HasFatalFailure()) return;
        gMascheraData = QStringLiteral("__/__/2001");
        gInizioAnno = QStringLiteral("01/01/2001");
        gOggi = QStringLiteral("15/06/2001");
        gChiaveConto.clear();
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::mc), 0, 3, hMcProva), 0);
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vmx::prova::Azzera();
        VmxClose(hMcProva);
        gChiaveConto.clear();
        AziendaScelta::TearDown();
    }

    static void conto(const QString& chiave, const QString& descrizione, double saldoiniz = 0,
        double progdare = 0, double progavere = 0)
    {
        RecPc r;
        r.descrizione = descrizione;
        r.livello = QStringLiteral("s");
        r.conto = QStringLiteral("00009");
        r.mastro = QStringLiteral("00003");
        r.saldoiniz = saldoiniz;
        r.progdare = progdare;
        r.progavere = progavere;
        r.saldo = saldoiniz + progdare - progavere;
        ASSERT_EQ(VmxPut(hPc, chiave, r, 1), 0) << chiave.toStdString();
    }

    // A journal line with the next line number; the counter "mc" follows.
    void riga(const RigaProva& p)
    {
        ASSERT_EQ(VmxPut(hMcProva, chiaveMc(++numero), RecordProva(p), 1), 0);
        RecPr c;
        c.numero = numero;
        ASSERT_EQ(VmxPut(hPr, QStringLiteral("mc"), c, 0), 0);
    }

    // A balanced registration of two lines on accounts "00050" and "00051".
    void registrazione(const QString& datareg, const QString& numreg, double importo,
        const QString& tipo = QStringLiteral("mg"),
        const QString& numdoc = QStringLiteral("000012"))
    {
        RigaProva p;
        p.datareg = datareg;
        p.numreg = numreg;
        p.tipo = tipo;
        p.numdoc = numdoc;
        coppia(p, QStringLiteral("00050"), QStringLiteral("00051"), importo);
    }

    // The two lines of registration `p`: `dare` debited, then `avere` credited with the amount.
    void coppia(RigaProva p, const QString& dare, const QString& avere, double importo)
    {
        p.conto = dare;
        p.dare = importo;
        p.avere = 0;
        riga(p);
        p.conto = avere;
        p.dare = 0;
        p.avere = importo;
        riga(p);
    }

    qint32 hMcProva = 0;
    int numero = 0;
};
