#pragma once
// The company AB of the seeded installation in 2001 with accounts and journal lines written
// straight into pc and mc, for the account card view and print. Postings go through
// AggiornaProgressivi, as a registration does.

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "archivio/progressivi.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/ANTEP.h"
#include "shell/MDIForm1.h"
#include "shell/globali_shell.h"
#include "shell/stampa.h"
#include "support/azienda.h"
#include "shell/ricerca.h"
#include "support/risponditore.h"
#include "support/stampa.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QStringList>

#include <initializer_list>

// Search windows standing in for the real ones: empty dialogs titled with their names, which
// hand back what `sceglie` queued and close. Taken away again at the end of the test.
class RicercheProva {
public:
    explicit RicercheProva(std::initializer_list<const char*> nomi)
    {
        for (const char* nome : nomi) {
            m_nomi << QLatin1String(nome);
            ricerca::Imposta(QLatin1String(nome), [nome] {
                auto* d = new QDialog;
                d->setWindowTitle(QLatin1String(nome));
                return d;
            });
        }
    }
    ~RicercheProva()
    {
        for (const QString& nome : m_nomi) ricerca::Imposta(nome, {});
    }
    void sceglie(const QString& scelta)
    {
        modali.quandoAperta([scelta](QWidget* f) {
            gRisultatoRicerca = scelta;
            qobject_cast<QDialog*>(f)->accept();
        });
    }

    ModaleProva modali;

private:
    QStringList m_nomi;
};

struct Movimento {
    QString datareg; // "yyyymmdd"
    double dare = 0;
    double avere = 0;
    QString descrizione = QStringLiteral("Movimento");
    QString numdoc = QStringLiteral("000012");
    QString datadoc = QStringLiteral("20010105");
    QString protocollo;
    QString tipo;
    QString partita; // empty: the line is in no partita
};

class ProvaSchede : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        gMascheraData = QStringLiteral("__/__/2001");
        gInizioAnno = QStringLiteral("01/01/2001");
        gOggi = QStringLiteral("15/06/2001");
        gRighePagina = 65;
        gCarattereStampa = QStringLiteral("Courier New");
        gDimensioneCarattere = 10;
        gCambioEuro = 1936.27;
        gChiaveLetta.clear();
    }
    void TearDown() override
    {
        delete ANTEP::Caricata();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vmx::prova::Azzera();
        gCambioEuro = 1.0;
        gChiaveLetta.clear();
        AziendaScelta::TearDown();
    }

    // A posting account under the seeded conti: customers under "00005", suppliers under
    // "00006", agents under "00007", sub-accounts under "00009".
    static void conto(const QString& chiave, const QString& descrizione, const QString& livello,
        double saldoiniz = 0)
    {
        RecPc r;
        r.descrizione = descrizione;
        r.livello = livello;
        r.natura = QStringLiteral("p");
        r.conto = livello == QLatin1String("c") ? QStringLiteral("00005")
            : livello == QLatin1String("f")     ? QStringLiteral("00006")
            : livello == QLatin1String("ag")    ? QStringLiteral("00007")
                                                : QStringLiteral("00009");
        r.mastro = livello == QLatin1String("c") ? QStringLiteral("00001")
            : livello == QLatin1String("s")      ? QStringLiteral("00003")
                                                 : QStringLiteral("00002");
        r.codice = r.mastro + r.conto + chiave;
        r.saldoiniz = saldoiniz;
        r.saldo = saldoiniz;
        ASSERT_EQ(VmxPut(hPc, chiave, r, 1), 0) << chiave.toStdString();
    }

    // A journal line of the account; posted to its progressives when `posta`.
    void movimento(const QString& chiave, const Movimento& m, bool posta = true)
    {
        if (hMcProva == 0) {
            ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::mc), 0, 3, hMcProva), 0);
        }
        RecMc r;
        r.datareg = m.datareg;
        r.numdoc = m.numdoc;
        r.datadoc = m.datadoc;
        r.protocollo = m.protocollo;
        r.conto = chiave;
        r.dare = m.dare;
        r.avere = m.avere;
        r.descrizione = m.descrizione;
        r.contodata = chiave + m.datareg;
        r.tipo = m.tipo;
        r.partita = m.partita;
        r.numreg = chiaveMc(++numero);
        ASSERT_EQ(VmxPut(hMcProva, chiaveMc(numero), r, 1), 0);
        if (!posta) return;
        gContoMovimento = chiave;
        gDareMovimento = m.dare;
        gAvereMovimento = m.avere;
        ASSERT_TRUE(AggiornaProgressivi());
    }

    // Many lines of one account, one a day from `dal` on, in one unit of work, not posted.
    void molti(const QString& chiave, const QDate& dal, int quanti, const QDate& ogni = QDate())
    {
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        for (int i = 0; i < quanti; ++i) {
            const QDate giorno = ogni.isValid() ? ogni : dal.addDays(i / 3);
            Movimento m;
            m.datareg = giorno.toString(QStringLiteral("yyyyMMdd"));
            m.dare = 1000 + i;
            m.descrizione = QStringLiteral("Riga %1").arg(i + 1);
            movimento(chiave, m, false);
        }
        ASSERT_EQ(vmx::FineTransazione(), 0);
    }

    static RecPc leggiConto(const QString& chiave)
    {
        RecPc r;
        QString valore, primaria;
        EXPECT_EQ(VmxGet(hPc, 0, 1, chiave, valore, primaria, r), 0);
        return r;
    }

    qint32 hMcProva = 0;
    int numero = 0;
    CasaProvvisoria casa;
    MDIForm1 principale;
};
