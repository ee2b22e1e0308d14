#include "archivi.h"
#include "fatturaprova.h"

#include "archivio/date.h"
#include "archivio/euro.h"
#include "piattaforma/controlli/campi.h"
#include "primanota/acquisti/MCFA.h"
#include "primanota/acquisti/MCFA2.h"
#include "primanota/acquisti/MCFA3.h"
#include "primanota/acquisti/mcca.h"
#include "primanota/acquisti/mcca2.h"
#include "primanota/acquisti/mcca3.h"
#include "primanota/acquisti/rimozioneacquisto.h"
#include "primanota/incassi/saldo.h"
#include "primanota/registrazione.h"
#include "primanota/righedocumento.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"
#include "support/azienda.h"
#include "support/figlio.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <iostream>

namespace {

using acquisti::DocumentoAcquisto;
using acquisti::Tipo;

// The revised document: three rows typed in grid rows 0, 2 and 5, the second non-deductible.
struct RigaProva {
    int r;
    const char* conto;
    const char* imponibile;
    const char* codiva;
    const char* iva;
    const char* imponibileEuro;
    const char* ivaEuro;
};
const RigaProva kRighe[] = {
    { 0, "Abbuoni su vendite", "1.000", "20", "200", "1,00", "0,20" },
    { 2, "Abbuoni su acquisti", "500", "I2", "110", "0,50", "0,11" },
    { 5, "Abbuoni su vendite", "300", "20", "60", "0,30", "0,06" },
};

// The window of each kind: the revision and the entry windows a document comes from.
struct Gemello {
    const char* nome;
    Tipo tipo;
    bool euro;
    FinestraAcquisto* (*revisione)();
    FinestraAcquisto* (*entrata)();
    int lettura; // where the load reports the first line
    int fornitore; // and the supplier
    int registro; // the deletion of the first register line
};

void PrintTo(const Gemello& g, std::ostream* os)
{
    *os << g.nome;
}

template <class F> FinestraAcquisto* nuova()
{
    return new F;
}

const Gemello kFattura { "fattura", Tipo::Fattura, false, nuova<MCFA2>, nuova<MCFA>, 566, 567,
    572 };
const Gemello kFatturaEuro { "fatturaInEuro", Tipo::Fattura, true, nuova<MCFA2>, nuova<MCFA3>, 566,
    567, 572 };
const Gemello kNota { "notaCredito", Tipo::NotaCredito, false, nuova<mcca2>, nuova<mcca>, 484, 485,
    490 };
const Gemello kNotaEuro { "notaCreditoInEuro", Tipo::NotaCredito, true, nuova<mcca2>, nuova<mcca3>,
    484, 485, 490 };

void apriComeFiglio()
{
    gPercorsoDati = qEnvironmentVariable("ZELVO_ARCHIVI");
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("2001");
    apriAnnoScelto();
}

// Suppliers Verdi (00050) and Gialli (00051) paying at sight, the cash account Cassa (00060),
// the code "20" at 20 % beside the installation's ("I2" is 22 % non-deductible), "prot1" at 41,
// euro at 1,000 lire so that the euro amounts are the lire ones over a thousand.
class RevisioneAcquisto : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        if (HasFatalFailure()) return;
        gOggi = QStringLiteral("15/06/2001");
        gMascheraData = QStringLiteral("__/__/2001");
        m_cambio = gCambioEuro;
        gCambioEuro = 1000;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
        codiceProva(QStringLiteral("20"), 20);
        conto("00050", "Verdi", "f", "Rimessa diretta a vista");
        conto("00051", "Gialli", "f", "Rimessa diretta a vista");
        conto("00060", "Cassa", "s", "");
        ASSERT_EQ(VmxPut(hPr, QStringLiteral("prot1"), RecPr { 41, QString() }, 0), 0);
    }
    void TearDown() override
    {
        delete w.data();
        gRegistrazione.clear();
        gCambioEuro = m_cambio;
        vmx::prova::Azzera();
        VmxClose(hCiva);
        AziendaScelta::TearDown();
    }

    static void conto(const char* numero, const char* nome, const char* livello, const char* pag)
    {
        RecPc c;
        c.descrizione = QLatin1String(nome);
        c.livello = QLatin1String(livello);
        c.natura = QStringLiteral("p");
        c.mastro = QStringLiteral("00002");
        c.conto = QStringLiteral("00006");
        c.pagamento = QLatin1String(pag);
        ASSERT_EQ(VmxPut(hPc, QLatin1String(numero), c, 1), 0);
    }

    static void digita(QLineEdit* campo, const QString& testo)
    {
        campo->setFocus(Qt::TabFocusReason);
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Backspace);
        if (!testo.isEmpty()) QTest::keyClicks(campo, testo);
    }

    // The document typed into its entry window and saved there, converted to lire first when it
    // is typed in euro; returns its registration number.
    QString salvaDaFinestra(const Gemello& g)
    {
        QPointer<FinestraAcquisto> e = g.entrata();
        mostraAttiva(e);
        digita(e->text1, QStringLiteral("15/03/2001"));
        digita(e->casellaRegistro, QStringLiteral("1"));
        digita(e->text2, QStringLiteral("123"));
        digita(e->text3, QStringLiteral("10/03/2001"));
        digita(e->text4, QStringLiteral("Acquisto"));
        digita(e->text7, QStringLiteral("42"));
        if (e->rifNumero) {
            digita(e->rifNumero, QStringLiteral("42"));
            digita(e->rifData, QStringLiteral("15/03/2001"));
        }
        digita(e->text5, QStringLiteral("Verdi"));
        digita(e->text6, g.euro ? QStringLiteral("2,17") : QStringLiteral("2170"));
        for (const RigaProva& r : kRighe) {
            digita(e->righe->controp[r.r], QLatin1String(r.conto));
            digita(e->righe->imponibile[r.r],
                QString::fromUtf8(g.euro ? r.imponibileEuro : r.imponibile));
            digita(e->righe->codiva[r.r], QLatin1String(r.codiva));
            digita(e->righe->importoiva[r.r], QString::fromUtf8(g.euro ? r.ivaEuro : r.iva));
        }
        e->text4->setFocus(Qt::TabFocusReason);
        if (g.euro) QTest::mouseClick(e->Command3, Qt::LeftButton);
        const qint32 mc = contatore(QStringLiteral("mc")).numero;
        QTest::mouseClick(e->Command1, Qt::LeftButton);
        EXPECT_EQ(risponditore.testi(), QStringList(QStringLiteral("Iva indetraibile")));
        delete e.data();
        const auto righe = records<RecMc>(catalogo::mc);
        EXPECT_FALSE(righe.isEmpty());
        const QString numreg = righe.isEmpty() ? QString() : righe.last().second.numreg;
        EXPECT_EQ(numreg, QString::number(mc + 1));
        return numreg;
    }

    // The same document (or another of the supplier) through the save alone.
    static QString salva(Tipo tipo, const char* protocollo, const char* fornitore = "Verdi",
        const char* datadoc = "10/03/2001")
    {
        DocumentoAcquisto d;
        d.datareg = QStringLiteral("15/03/2001");
        d.numdoc = QStringLiteral("123");
        d.datadoc = QLatin1String(datadoc);
        d.descrizione = QStringLiteral("Acquisto");
        d.fornitore = QLatin1String(fornitore);
        d.protocollo = QLatin1String(protocollo);
        d.registro = QStringLiteral("1");
        if (tipo == Tipo::NotaCredito) {
            d.rifNumero = QStringLiteral("42");
            d.rifData = QStringLiteral("15/03/2001");
        }
        for (const RigaProva& r : kRighe)
            d.righe[r.r] = { QLatin1String(r.conto), QLatin1String(r.imponibile),
                QLatin1String(r.codiva), QLatin1String(r.iva),
                Val(QString(r.imponibile).remove('.')), Val(QLatin1String(r.iva)) };
        d.importo = 2170;
        d.importoTesto = QStringLiteral("2.170");
        const acquisti::EsitoAcquisto esito = acquisti::RegistraAcquisto(
            d, tipo == Tipo::Fattura ? acquisti::kMCFA : acquisti::kmcca);
        EXPECT_EQ(esito.esito, acquisti::Esito::Registrato);
        return QString::number(esito.numreg);
    }

    // The revision window as the journal revision list shows it: modally, for the registration
    // in gRegistrazione. The test drives it while it is shown.
    void apri(const Gemello& g, const QString& numreg)
    {
        gRegistrazione = numreg;
        w = g.revisione();
        mostraAttiva(w);
    }
    static void chiudiEventi()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void clic(QPushButton* b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        chiudiEventi();
    }

    // Every record of the archives a purchase document lives in, as text.
    static QStringList tutto()
    {
        QStringList out = istantanea();
        for (const auto& [k, r] : records<RecIa>(catalogo::ia))
            out << QStringLiteral("ia|") + k + riga(r);
        for (const auto& [k, r] : records<RecSf>(catalogo::sf))
            out << QStringLiteral("sf|") + k + riga(r);
        return out;
    }
    template <class R> static QString riga(const R& r)
    {
        QStringList campi;
        for (const QVariant& c : vmx::inValori(r)) campi << c.toString();
        return QLatin1Char('|') + campi.join(QLatin1Char('|'));
    }
    // The records of an archive without their keys; journal lines and typed rows also without
    // their registration number.
    template <class R> static QStringList contenuto(const Archivio& a)
    {
        QStringList out;
        for (const auto& letto : records<R>(a)) {
            R r = letto.second;
            if constexpr (requires { r.numreg; }) r.numreg.clear();
            out << riga(r);
        }
        return out;
    }
    static QList<RecPc> piano()
    {
        QList<RecPc> out;
        for (const auto& [k, r] : records<RecPc>(catalogo::pc)) out << r;
        return out;
    }
    // The archive error boxes as "operation/archive/position".
    QStringList errori() const
    {
        QStringList out;
        for (const BoxRegistrato& box : risponditore.boxes()) {
            if (box.titolo != QLatin1String("Errore durante operazione sugli archivi")) continue;
            QStringList terna;
            for (const QString& r : box.prompt.split(QChar(13)).mid(1))
                terna << r.section(QLatin1Char(':'), 1).trimmed();
            out << terna.join(QLatin1Char('/'));
        }
        return out;
    }
    bool aperta() const { return !w.isNull() && w->isVisible(); }
    // The registration written last.
    static QString ultimaRegistrazione()
    {
        return records<RecMc>(catalogo::mc).last().second.numreg;
    }

    QPointer<FinestraAcquisto> w;
    double m_cambio = 0;
};

class GiroRevisione : public RevisioneAcquisto, public ::testing::WithParamInterface<Gemello> { };
// What does not depend on how the document was entered.
class TipoRevisione : public RevisioneAcquisto, public ::testing::WithParamInterface<Gemello> { };

// A document saved by its entry window comes back in the revision as it was typed, its rows
// packed from the top, and loading it changes nothing; "&Registra" untouched writes it again
// under new numbers with the same content and closes the window.
TEST_P(GiroRevisione, RegistraSenzaModificheLoRiscriveUguale)
{
    const Gemello& g = GetParam();
    const bool fattura = g.tipo == Tipo::Fattura;
    const QString numreg = salvaDaFinestra(g);
    ASSERT_FALSE(HasFailure());
    const QStringList righe = contenuto<RecMc>(catalogo::mc);
    const QStringList registro = contenuto<RecIa>(catalogo::ia);
    const QStringList scadenze = contenuto<RecSf>(catalogo::sf);
    const auto rate = records<RecSf>(catalogo::sf);
    const auto digitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(digitate.size(), 3);
    EXPECT_EQ(scadenze.size(), fattura ? 1 : 0);
    const QList<RecPc> progressivi = piano();
    const QStringList prima = tutto();
    const qsizetype box = risponditore.boxes().size();

    apri(g, numreg);
    EXPECT_TRUE(tutto() == prima);
    EXPECT_EQ(risponditore.boxes().size(), box);
    EXPECT_EQ(w->text1->Text(), QStringLiteral("15/03/2001"));
    EXPECT_EQ(w->text2->text(), QStringLiteral("123"));
    EXPECT_EQ(w->text3->Text(), QStringLiteral("10/03/2001"));
    EXPECT_EQ(w->text4->text(), QStringLiteral("Acquisto"));
    EXPECT_EQ(w->text5->text(), QStringLiteral("Verdi"));
    EXPECT_EQ(w->text6->Value(), 2170);
    EXPECT_EQ(w->text7->text(), QStringLiteral("42"));
    EXPECT_EQ(w->casellaRegistro->text(), QStringLiteral("1"));
    if (!fattura) {
        EXPECT_EQ(w->rifNumero->text(), QStringLiteral("42"));
        EXPECT_EQ(w->rifData->Text(), QStringLiteral("15/03/2001"));
    }
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        RigheDocumento* r = w->righe;
        if (i < 3) {
            EXPECT_EQ(r->controp[i]->text(), QLatin1String(kRighe[i].conto));
            EXPECT_EQ(r->imponibile[i]->text(), QLatin1String(kRighe[i].imponibile));
            EXPECT_EQ(r->codiva[i]->text(), QLatin1String(kRighe[i].codiva));
            EXPECT_EQ(r->importoiva[i]->text(), QLatin1String(kRighe[i].iva));
        } else {
            for (QLineEdit* c : std::initializer_list<QLineEdit*> {
                     r->controp[i], r->imponibile[i], r->codiva[i], r->importoiva[i] })
                EXPECT_EQ(c->text(), QString());
        }
    }
    EXPECT_TRUE(w->Command1->isEnabled());

    clic(w->Command1);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(risponditore.boxes().size(), box) << risponditore.testi().join('\n').toStdString();
    const auto nuove = records<RecMc>(catalogo::mc);
    ASSERT_EQ(nuove.size(), righe.size());
    const QString nuovo = nuove.first().second.numreg;
    EXPECT_EQ(nuovo.toInt(), numreg.toInt() + nuove.size());
    for (const auto& [k, m] : nuove) EXPECT_EQ(m.numreg, nuovo);
    EXPECT_EQ(contenuto<RecMc>(catalogo::mc), righe);
    for (const auto& [k, r] : records<RecIa>(catalogo::ia)) EXPECT_EQ(r.regprot, "100042");
    EXPECT_EQ(contenuto<RecIa>(catalogo::ia), registro);
    EXPECT_EQ(contenuto<RecSf>(catalogo::sf), scadenze);
    // The invoice's due date is a new one.
    if (fattura) {
        EXPECT_NE(records<RecSf>(catalogo::sf).first().first, rate.first().first);
    }
    EXPECT_EQ(piano(), progressivi);
    EXPECT_EQ(contatore(QStringLiteral("prot1")).numero, 42);
    // The old typed rows stay; the new ones repeat them under the new number.
    const auto tutteDigitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(tutteDigitate.size(), 6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tutteDigitate[i], digitate[i]);
        RecTt attesa = digitate[i].second;
        attesa.numreg = nuovo;
        EXPECT_EQ(tutteDigitate[i + 3].second, attesa);
    }
    EXPECT_EQ(gRegistrazione, numreg);
}

// "&Elimina" takes every trace of the document away and its amounts out of the progressives;
// its typed rows stay.
TEST_P(TipoRevisione, EliminaToglieOgniTraccia)
{
    const Gemello& g = GetParam();
    const QList<RecPc> progressivi = piano();
    const QString numreg = salva(g.tipo, "42");
    const auto digitate = records<RecTt>(catalogo::tt);
    apri(g, numreg);
    clic(w->Command4);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
    EXPECT_TRUE(records<RecIa>(catalogo::ia).isEmpty());
    EXPECT_TRUE(records<RecSf>(catalogo::sf).isEmpty());
    EXPECT_EQ(records<RecTt>(catalogo::tt), digitate);
    EXPECT_EQ(piano(), progressivi);
    EXPECT_EQ(contatore(QStringLiteral("prot1")).numero, 42);
}

// Esc presses nothing in a revision, and closing the window leaves the document as it was.
TEST_P(TipoRevisione, EscELaChiusuraNonCambianoNulla)
{
    const Gemello& g = GetParam();
    const QString numreg = salva(g.tipo, "42");
    const QStringList prima = tutto();
    apri(g, numreg);
    digita(w->text4, QStringLiteral("Corretta"));
    digita(w->righe->imponibile[0], QStringLiteral("900"));
    QTest::keyClick(w->righe->imponibile[0], Qt::Key_Escape);
    chiudiEventi();
    EXPECT_TRUE(aperta());
    w->close();
    chiudiEventi();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(tutto() == prima);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
}

// A registration that cannot be read leaves the header empty and nothing to save; "&Elimina"
// says that nothing was deleted and closes the window. A supplier that cannot be read leaves
// only its box empty.
TEST_P(TipoRevisione, LetturaFallitaAlCaricamento)
{
    const Gemello& g = GetParam();
    const QString numreg = salva(g.tipo, "42");
    const QStringList prima = tutto();
    apri(g, QStringLiteral("77"));
    EXPECT_EQ(
        errori(), QStringList(QStringLiteral("lettura dati/mov. contabili/%1").arg(g.lettura)));
    EXPECT_EQ(w->text2->text(), QString());
    EXPECT_EQ(w->text5->text(), QString());
    EXPECT_EQ(w->text7->text(), QString());
    EXPECT_EQ(w->righe->controp[0]->text(), QString());
    EXPECT_FALSE(w->Command1->isEnabled());
    clic(w->Command4);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(risponditore.testi().last(),
        QStringLiteral("La registrazione n. 77 non si è potuta leggere: non è stata eliminata"));
    EXPECT_TRUE(tutto() == prima);

    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pc"), 14);
    apri(g, numreg);
    vmx::prova::Azzera();
    EXPECT_EQ(errori().mid(1),
        QStringList(QStringLiteral("lettura dati/piano conti/%1").arg(g.fornitore)));
    EXPECT_EQ(w->text5->text(), QString());
    EXPECT_EQ(w->text2->text(), QStringLiteral("123"));
    EXPECT_EQ(w->righe->controp[2]->text(), QStringLiteral("Abbuoni su vendite"));
    EXPECT_TRUE(tutto() == prima);
}

// 80 documents of three typed rows each, one page of the typed rows damaged: a document whose
// rows cannot all be read tells the failed read once and cannot be saved over the registration.
TEST_P(TipoRevisione, RigheDigitateRovinate)
{
    const Gemello& g = GetParam();
    QStringList numeri;
    for (int n = 1; n <= 80; ++n) numeri << salva(g.tipo, QByteArray::number(n).constData());
    ASSERT_FALSE(HasFailure());
    ASSERT_GT(rovinaFoglia(catalogo::tt), 0);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
    const QString rovinata = DigitateIlleggibili(numeri);
    ASSERT_FALSE(rovinata.isEmpty());
    const QStringList prima = tutto();
    apri(g, rovinata);
    EXPECT_EQ(errori(), QStringList(QStringLiteral("lettura dati/tt/%1").arg(g.lettura)));
    EXPECT_EQ(w->text2->text(), QStringLiteral("123"));
    EXPECT_FALSE(w->Command1->isEnabled());
    clic(w->Command1);
    EXPECT_EQ(risponditore.testi().size(), 2) << risponditore.testi().join('\n').toStdString();
    EXPECT_TRUE(aperta());
    EXPECT_TRUE(tutto() == prima);

    // Nor deleted: its rows were not read, so what the deletion would undo is not known.
    clic(w->Command4);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(risponditore.testi().mid(2),
        QStringList { QStringLiteral("La registrazione n. ") + rovinata
            + QStringLiteral(" non si è potuta leggere: non è stata eliminata") });
    EXPECT_TRUE(tutto() == prima);
}

// The typed rows' archive held by another workstation beyond the wait: the document is not shown
// as one without rows, and cannot be saved over the registration.
TEST_P(TipoRevisione, RigheDigitateTenute)
{
    const Gemello& g = GetParam();
    const QString numreg = salva(g.tipo, "42");
    ASSERT_FALSE(HasFailure());
    const QStringList prima = tutto();
    vmx::prova::AttesaOccupato(100);
    {
        Tenuta altra(nomeArchivio(catalogo::tt), "BEGIN EXCLUSIVE");
        apri(g, numreg);
    }
    vmx::prova::Azzera();
    EXPECT_EQ(errori().size(), 1) << errori().join('|').toStdString();
    EXPECT_FALSE(w->Command1->isEnabled());
    EXPECT_TRUE(aperta());
    EXPECT_TRUE(tutto() == prima);

    // "&Elimina" clicked from the date box as the load left it checks no date: it refuses, says
    // why and closes.
    const qsizetype boxes = risponditore.boxes().size();
    ASSERT_EQ(QApplication::focusWidget(), w->text1);
    clic(w->Command4);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(risponditore.testi().mid(boxes),
        QStringList { QStringLiteral("La registrazione n. ") + numreg
            + QStringLiteral(" non si è potuta leggere: non è stata eliminata") });
    EXPECT_EQ(risponditore.ultimo().stile, vbExclamation);
    EXPECT_TRUE(tutto() == prima);
}

// A failure while the old document is being removed leaves it whole and the window open, for
// "&Registra" and for "&Elimina" alike.
TEST_P(TipoRevisione, GuastoDuranteLaRimozione)
{
    const Gemello& g = GetParam();
    const QString numreg = salva(g.tipo, "42");
    const QStringList prima = tutto();
    apri(g, numreg);
    for (QPushButton* b : { w->Command1, w->Command4 }) {
        SCOPED_TRACE(b->text().toStdString());
        const qsizetype n = errori().size();
        vmx::prova::Fallisci(vmx::Chiamata::Delete, QStringLiteral("ia"), 14);
        clic(b);
        vmx::prova::Azzera();
        ASSERT_TRUE(aperta());
        EXPECT_EQ(errori().mid(n),
            QStringList(QStringLiteral("cancellazione dati/iva acquisti/%1").arg(g.registro)));
        EXPECT_TRUE(tutto() == prima);
    }
    // Once the archives answer again the revision goes through.
    clic(w->Command1);
    EXPECT_TRUE(w.isNull());
}

INSTANTIATE_TEST_SUITE_P(Acquisti, GiroRevisione,
    ::testing::Values(kFattura, kFatturaEuro, kNota, kNotaEuro),
    [](const auto& info) { return std::string(info.param.nome); });
INSTANTIATE_TEST_SUITE_P(Acquisti, TipoRevisione, ::testing::Values(kFattura, kNota),
    [](const auto& info) { return std::string(info.param.nome); });

// Only this invoice's due dates go and come back: another invoice of the supplier with the same
// number and another date, another supplier's with the same number and date, keep theirs; a
// credit note's revision and deletion leave the due dates alone.
TEST_F(RevisioneAcquisto, SoloLeScadenzeDellaFattura)
{
    const QString fattura = salva(Tipo::Fattura, "42");
    salva(Tipo::Fattura, "43", "Verdi", "05/02/2001");
    salva(Tipo::Fattura, "44", "Gialli");
    const QString nota = salva(Tipo::NotaCredito, "45");
    const auto prima = records<RecSf>(catalogo::sf);
    ASSERT_EQ(prima.size(), 3);

    // Revised: its due date written anew under a new key, the others as they were.
    apri(kFattura, fattura);
    clic(w->Command1);
    ASSERT_TRUE(w.isNull());
    const auto dopo = records<RecSf>(catalogo::sf);
    ASSERT_EQ(dopo.size(), 3);
    EXPECT_EQ(dopo.mid(0, 2), prima.mid(1));
    EXPECT_EQ(dopo[2].second, prima[0].second);
    const QString rivista = ultimaRegistrazione();

    apri(kNota, nota);
    clic(w->Command1);
    ASSERT_TRUE(w.isNull());
    EXPECT_EQ(records<RecSf>(catalogo::sf), dopo);
    apri(kNota, ultimaRegistrazione());
    clic(w->Command4);
    ASSERT_TRUE(w.isNull());
    EXPECT_EQ(records<RecSf>(catalogo::sf), dopo);

    apri(kFattura, rivista);
    clic(w->Command4);
    ASSERT_TRUE(w.isNull());
    EXPECT_EQ(records<RecSf>(catalogo::sf), prima.mid(1));
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
}

// An invoice whose due date a payment has settled is neither revised nor deleted: the user is
// told which registration settled it, nothing is written and the window stays.
TEST_F(RevisioneAcquisto, FatturaPagataRifiutata)
{
    const QString fattura = salva(Tipo::Fattura, "42");
    const auto rate = records<RecSf>(catalogo::sf);
    ASSERT_EQ(rate.size(), 1);
    const RecSf& rata = rate.first().second;
    incassi::DatiSaldo p;
    p.datareg = QStringLiteral("15/06/2001");
    p.numdoc = QStringLiteral("1");
    p.datadoc = p.datareg;
    p.descrizione = QStringLiteral("Pagamento");
    p.parte = QStringLiteral("Verdi");
    p.importoTesto = QStringLiteral("2.170");
    p.importo = 2170;
    p.contropartita = QStringLiteral("Cassa");
    const auto data = [](const QString& d) { return DataConBarre(DataDaArchivio(d)); };
    p.righe[0] = { incassi::NumeroFattura(rata.nfatt), data(rata.dfatt), QStringLiteral("2.170"),
        2170, QString(), 0, data(rata.dscad) };
    ASSERT_TRUE(incassi::RegistraSaldo(incassi::kPagamento, p).riuscita)
        << risponditore.testi().join('\n').toStdString();
    const QString pagamento = records<RecSf>(catalogo::sf).first().second.riserva;
    ASSERT_EQ(pagamento, ultimaRegistrazione());
    const QStringList prima = tutto();

    apri(kFattura, fattura);
    for (QPushButton* b : { w->Command1, w->Command4 }) {
        SCOPED_TRACE(b->text().toStdString());
        const int beep = risponditore.beeps();
        clic(b);
        ASSERT_TRUE(aperta());
        EXPECT_EQ(risponditore.ultimo().prompt,
            QStringLiteral("Una scadenza di questa fattura è già stata saldata dalla "
                           "registrazione n. ")
                + pagamento
                + QStringLiteral(". Revisionare o eliminare prima quella registrazione."));
        EXPECT_EQ(risponditore.ultimo().stile, 48);
        EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
        EXPECT_EQ(risponditore.beeps(), beep + 1);
        EXPECT_TRUE(tutto() == prima);
    }
    EXPECT_EQ(risponditore.boxes().size(), 2);
}

// The document's own protocol is free for it when the box is left and when it is saved; another
// document's protocol in the same register is not.
TEST_F(RevisioneAcquisto, IlProprioProtocolloELibero)
{
    salva(Tipo::NotaCredito, "41");
    const QString fattura = salva(Tipo::Fattura, "42");
    apri(kFattura, fattura);
    w->text7->setFocus(Qt::TabFocusReason);
    w->text5->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), w->text5);
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    digita(w->text7, QStringLiteral("41"));
    w->text5->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), w->text7);
    EXPECT_EQ(risponditore.testi(), QStringList(QStringLiteral("Protocollo già registrato")));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));

    digita(w->text7, QStringLiteral("42"));
    w->text5->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), w->text5);
    clic(w->Command1);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(records<RecMc>(catalogo::mc).last().second.protocollo, QStringLiteral("00042"));
}

// Typed rows beyond the ninth are left out; the supplier comes under its present name.
TEST_F(RevisioneAcquisto, NoveRigheEIlNomeDiOggi)
{
    const QString fattura = salva(Tipo::Fattura, "42");
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::tt), 0, 3, h), 0);
    for (int i = 0; i < 7; ++i) {
        const RecTt riga { fattura, QStringLiteral("Conto %1").arg(i), QStringLiteral("%1").arg(i),
            QString(), QString() };
        ASSERT_EQ(VmxPut(h, chiaveStr(90000 + i), riga, 1), 0);
    }
    VmxClose(h);
    RecPc verdi = contoPc(QStringLiteral("00050"));
    verdi.descrizione = QStringLiteral("Verdi e figli");
    ASSERT_EQ(VmxPut(hPc, QStringLiteral("00050"), verdi, 2), 0);

    apri(kFattura, fattura);
    EXPECT_EQ(w->text5->text(), QStringLiteral("Verdi e figli"));
    EXPECT_EQ(w->righe->controp[2]->text(), QStringLiteral("Abbuoni su vendite"));
    for (int i = 3; i < 9; ++i) {
        EXPECT_EQ(w->righe->controp[i]->text(), QStringLiteral("Conto %1").arg(i - 3));
        // An empty column leaves its box as it was.
        EXPECT_EQ(w->righe->codiva[i]->text(), QString());
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// The other workstation deletes the invoice while this one has it open.
TEST(RevisioneAcquistoFiglio, EliminaLaFattura)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    RisponditoreProva risponditore;
    apriComeFiglio();
    const QString numreg = qEnvironmentVariable("ZELVO_NUMREG");
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::mc), 0, 3, h), 0);
    RecMc prima;
    QString valore, chiave;
    ASSERT_EQ(VmxGet(h, 8, 1, numreg, valore, chiave, prima), 0);
    VmxClose(h);
    EXPECT_EQ(primanota::RimuoviRegistrazione(
                  acquisti::RimozioneAcquisto(Tipo::Fattura, numreg, prima), 565),
        primanota::EsitoRimozione::Rimossa);
    vmx::ChiudiTutto();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// Its "&Registra" then writes nothing and names the first read of the loading; "&Elimina" just
// closes the window; the amounts are out of the progressives once.
TEST_F(RevisioneAcquisto, EliminataDallAltraPostazione)
{
    const QList<RecPc> progressivi = piano();
    const QString fattura = salva(Tipo::Fattura, "42");
    apri(kFattura, fattura);

    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVI"), gPercorsoDati);
    env.insert(QStringLiteral("ZELVO_NUMREG"), fattura);
    auto figlio = avviaFiglio(QStringLiteral("RevisioneAcquistoFiglio.EliminaLaFattura"), env);
    ASSERT_TRUE(figlioRiuscito(*figlio));
    const QStringList dopo = tutto();

    clic(w->Command1);
    ASSERT_TRUE(aperta());
    EXPECT_EQ(errori(), QStringList(QStringLiteral("lettura dati/mov. contabili/566")));
    EXPECT_TRUE(tutto() == dopo);
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
    EXPECT_TRUE(records<RecIa>(catalogo::ia).isEmpty());
    EXPECT_TRUE(records<RecSf>(catalogo::sf).isEmpty());
    EXPECT_EQ(piano(), progressivi);

    clic(w->Command4);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(tutto() == dopo);
}

} // namespace
