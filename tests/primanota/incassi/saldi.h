#pragma once
// The collection and payment windows under test: a party with instalments, the window of one
// twin, and the expected values that differ between the twins.

#include "../archivi.h"
#include "../finestra.h"

#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/incassi/MCIF.h"
#include "primanota/incassi/MCPF.h"
#include "primanota/incassi/saldo.h"
#include "shell/globali_shell.h"
#include "support/azienda.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <functional>

// One twin: its descriptor, its window, its parties and what its lines look like.
struct Gemello {
    const incassi::Gemello* g;
    std::function<MCIF*()> crea;
    const char* parte; // the party the tests collect from or pay, key 00051
    const char* altraParte; // another party of the same kind, key 00052
    const char* estranea; // a party of the other kind, key 00053
    const char* livello; // of the parties
    const char* altroLivello; // of the stranger
    double importo; // of the example with one allowance
    double abbuono;
    const char* importoTesto; // as the boxes show them
    const char* abbuonoTesto;
};

inline void PrintTo(const Gemello& g, std::ostream* os)
{
    *os << g.g->nome;
}

class FinestraSaldo : public AziendaScelta, public ::testing::WithParamInterface<Gemello> {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        if (HasFatalFailure()) return;
        gOggi = QStringLiteral("15/06/2001");
        gMascheraData = QStringLiteral("__/__/2001");
        const Gemello& t = GetParam();
        conto(QStringLiteral("00051"), t.parte, t.livello);
        conto(QStringLiteral("00052"), t.altraParte, t.livello);
        conto(QStringLiteral("00053"), t.estranea, t.altroLivello);
        conto(QStringLiteral("00060"), "Cassa", "s", "00002", "00006");
        w = t.crea();
        mostraAttiva(w);
    }
    void TearDown() override
    {
        delete w.data();
        vmx::prova::Azzera();
        AziendaScelta::TearDown();
    }

    const incassi::Gemello& g() const { return *GetParam().g; }
    bool pagamento() const { return !g().contropartitaInDare; }
    QString parte() const { return QString::fromLatin1(GetParam().parte); }

    static void conto(const QString& numero, const char* nome, const char* livello,
        const char* mastro = "00001", const char* conto = "00005")
    {
        RecPc c;
        c.descrizione = QString::fromLatin1(nome);
        c.livello = QString::fromLatin1(livello);
        c.natura = QStringLiteral("p");
        c.mastro = QString::fromLatin1(mastro);
        c.conto = QString::fromLatin1(conto);
        ASSERT_EQ(VmxPut(hPc, numero, c, 1), 0);
    }

    // Writes an instalment of the twin's schedule under its key.
    void rata(const char* chiave, const char* nfatt, const char* dfatt, const char* parte,
        double importo, const char* dscad, const char* datasaldo = "")
    {
        if (g().scadenzario == Scadenzario::Sf) {
            RecSf r;
            r.fornitore = QString::fromLatin1(parte);
            r.tipo = QStringLiteral("rd");
            scriviRata(catalogo::sf, r, parte, chiave, nfatt, dfatt, importo, dscad, datasaldo);
        } else {
            RecSd r;
            r.cliente = QString::fromLatin1(parte);
            r.riserva2 = QStringLiteral("x2");
            r.riserva5 = 5;
            scriviRata(catalogo::sd, r, parte, chiave, nfatt, dfatt, importo, dscad, datasaldo);
        }
    }
    template <class R>
    static void scriviRata(const Archivio& a, R& r, const char* parte, const char* chiave,
        const char* nfatt, const char* dfatt, double importo, const char* dscad,
        const char* datasaldo)
    {
        r.nfatt = QString::fromLatin1(nfatt);
        r.dfatt = QString::fromLatin1(dfatt);
        r.importo = importo;
        r.dscad = QString::fromLatin1(dscad);
        r.datasaldo = QString::fromLatin1(datasaldo);
        r.contoscad = QString::fromLatin1(parte) + r.dscad;
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(a), 0, 3, h), 0);
        ASSERT_EQ(VmxPut(h, QString::fromLatin1(chiave), r, 1), 0);
        VmxClose(h);
    }

    // Every instalment of the schedule as (key, settlement date, link).
    struct Segno {
        QString chiave;
        QString datasaldo;
        QString riserva;
        bool operator==(const Segno&) const = default;
    };
    QList<Segno> segni() const
    {
        QList<Segno> out;
        if (g().scadenzario == Scadenzario::Sf) {
            for (const auto& [k, r] : records<RecSf>(catalogo::sf))
                out.append({ k, r.datasaldo, r.riserva });
        } else {
            for (const auto& [k, r] : records<RecSd>(catalogo::sd))
                out.append({ k, r.datasaldo, r.riserva });
        }
        return out;
    }

    // Data doc. typed, or never entered when dataDoc is false.
    void testata(const QString& parte, double importo,
        const QString& contropartita = QStringLiteral("Cassa"), bool dataDoc = true)
    {
        digita(w->TEXT1, QStringLiteral("15062001"));
        digita(w->text2, QStringLiteral("77"));
        if (dataDoc) digita(w->text3, QStringLiteral("14062001"));
        digita(w->text5, parte);
        digita(w->text6, importo == 0 ? QString() : QString::number(qint64(importo)));
        digita(w->text7, contropartita);
    }
    // A grid row typed box by box; dates as digits, empty to leave the box untouched.
    void riga(int i, const QString& nfatt, const QString& dfatt, double importo,
        const QString& dscad, double abbuono = 0)
    {
        digita(w->nfatt[i], nfatt);
        if (!dfatt.isEmpty()) digita(w->dfatt[i], dfatt);
        digita(w->impfatt[i], importo == 0 ? QString() : QString::number(qint64(importo)));
        if (!dscad.isEmpty()) digita(w->dscad[i], dscad);
        digita(w->abbuono[i], abbuono == 0 ? QString() : QString::number(qint64(abbuono)));
    }
    void registra() { QTest::mouseClick(w->Command1, Qt::LeftButton); }
    // Invoices 45 and 46 of 05/01/2001 of the party, 1,000 each, open.
    void dueRate()
    {
        rata("00000001", "00045", "20010105", "00051", 1000, "20010430");
        rata("00000002", "00046", "20010105", "00051", 1000, "20010531");
    }
    // Settles invoices 45 and 46 of 05/01/2001, 1,000 each; the registration number, or empty.
    QString saldaDue()
    {
        testata(parte(), 2000);
        riga(0, QStringLiteral("45"), QStringLiteral("05012001"), 1000, QStringLiteral("30042001"));
        riga(1, QStringLiteral("46"), QStringLiteral("05012001"), 1000, QStringLiteral("31052001"));
        registra();
        EXPECT_TRUE(risponditore.boxes().isEmpty())
            << risponditore.testi().join('\n').toStdString();
        const auto righe = records<RecMc>(catalogo::mc);
        return righe.isEmpty() ? QString() : righe.first().second.numreg;
    }
    // A new window of the twin in place of the one under test.
    void nuova()
    {
        delete w.data();
        w = GetParam().crea();
        mostraAttiva(w);
    }

    QPointer<MCIF> w;
};

// The two twins the tests run over.
inline const Gemello kCollezione { &incassi::kIncasso, [] { return new MCIF; }, "Rossi", "Neri",
    "Fornitore Bianchi", "c", "f", 1000000, 50000, "1.000.000", "50.000" };
inline const Gemello kPagamentoFatture { &incassi::kPagamento, [] { return new MCPF; }, "Bianchi",
    "Verdi", "Cliente Rossi", "f", "c", 100000, 2000, "100.000", "2.000" };

// Every record of an archive as text, to compare before and after.
template <class R> inline QStringList tutte(const Archivio& a)
{
    QStringList out;
    for (const auto& [k, r] : records<R>(a)) {
        QStringList campi;
        for (const QVariant& c : vmx::inValori(r)) campi << c.toString();
        out << k + QLatin1Char('|') + campi.join(QLatin1Char('|'));
    }
    return out;
}

// The schedule's records whole, to compare before and after.
inline QStringList rate(const incassi::Gemello& g)
{
    return g.scadenzario == Scadenzario::Sf ? tutte<RecSf>(catalogo::sf)
                                            : tutte<RecSd>(catalogo::sd);
}

// Links a settled instalment to registration 999.
template <class R> inline void collega(const Archivio& a, const QString& k)
{
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(a), 0, 3, h), 0);
    R r;
    QString valore, chiave;
    ASSERT_EQ(VmxGet(h, 0, 1, k, valore, chiave, r), 0);
    r.riserva = QStringLiteral("999");
    ASSERT_EQ(VmxPut(h, k, r, 2), 0);
    VmxClose(h);
}

inline QStringList piano()
{
    return tutte<RecPc>(catalogo::pc);
}
