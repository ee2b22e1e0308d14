/*
 * Lets a register print run from end to end and be compared line by line with text built here.
 * SetUp prepares the company, the VAT codes, the parties and the main window. A test then writes
 * its lines, which reach the archives through VmxPut, and calls stampa or stampaCorrispettivi,
 * which open the window from the menu and work its controls. The pages come back through pagine,
 * for comparison with the headings built by titolo, testaVendite and testaAcquisti. Lines must be
 * written before the print starts, and pages read before TearDown deletes the ANTEP window.
 */
#pragma once
// What the VAT register print tests share: the sample company with a VAT table of its own, a
// few customers and suppliers, register lines written through the record layer, the register
// windows opened from the menu and the pages they print.

#include "conti/ivaprova.h"

#include "iva/registri/STRIA.h"
#include "iva/registri/STRIC.h"
#include "iva/registri/STRIV.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/stampa/vsprinter.h"
#include "shell/ANTEP.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "shell/stampa.h"
#include "support/stampa.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <optional>

// The rules share one character and differ in width: 97 for sales, 91 for purchases, 50 for
// totals. A printed line equals one of them only at its full width.
inline const QString kRegolaVendite = QString(97, QChar(0xAF));
inline const QString kRegolaAcquisti = QString(91, QChar(0xAF));
inline const QString kRegolaTotali = QString(50, QChar(0xAF));

inline QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

// One register line: a sale (numero = document number) or a purchase (numero = protocol).
struct LineaIva {
    // The text fields are bare pointers, converted with fromLatin1 when the line is written, so
    // they must stay valid until then, as string literals do. The fields with a default come last,
    // so that a braced list can stop before them.
    const char* registro;
    const char* mese;
    // Stored as given, with no padding: a test that wants 00012 in the archive has to write the
    // zeros.
    const char* numero;
    const char* parte;
    double imponibile;
    const char* codiva;
    const char* aliquota;
    double importoiva;
    const char* datareg = "15/03/2001";
    const char* datadoc = "10/03/2001";
    const char* numdoc = "123"; // purchases only
};

// One receipts register line; the document date in the archive's form "yyyymmdd".
struct Corrispettivo {
    const char* registro;
    const char* mese;
    const char* datadoc;
    double imponibile;
    const char* codiva;
    const char* aliquota;
    double importoiva;
    // Lines that leave this out share number 00001, and so the same regnum within one register;
    // their archive keys still differ, because m_chiave grows with each line.
    const char* numdoc = "00001";
};

class RegistriIva : public TabellaIvaProva {
protected:
    // The base fixture comes first, and a fatal failure there stops the setup before anything is
    // built on it. The main window comes last, when the company data, codes and parties are
    // already in place.
    void SetUp() override
    {
        TabellaIvaProva::SetUp();
        if (HasFatalFailure()) return;
        casa.emplace();
        // Page length and font are set to fixed values, so that page breaks and line widths do not
        // depend on settings left by something else.
        gRighePagina = 65;
        gCarattereStampa = QStringLiteral("Courier New");
        gDimensioneCarattere = 10;
        // titolo repeats these four values literally; change them in both places or the headings
        // no longer match.
        rDataz.ragsoc = QStringLiteral("ROSSI MARIO S.P.A.");
        rDataz.indirizzo = QStringLiteral("Via Roma 1");
        rDataz.citta = QStringLiteral("Milano");
        rDataz.partitaiva = QStringLiteral("11111111111");
        codice(1, "20", 20, 0, "IVA 20%");
        codice(2, "10", 10, 0, "IVA 10%");
        // Codes 3, 4 and 6 all have rate 0 and differ in the non-deductible share or the
        // description; code 5 pairs the 20 rate of code 1 with a share of 100.
        codice(3, "E1", 0, 0, "Esente art.10 comma 1");
        codice(4, "N1", 0, 100, "Non sogg. art.2");
        codice(5, "I20", 20, 100, "Indetraibile 20");
        codice(6, "Z0", 0, 0, "Zero con iva");
        parte("00060", "Alfa Srl", "c");
        // A name longer than its column in the heading, for the case where the printed name does
        // not fit.
        parte("00061", "Un cliente dal nome davvero troppo lungo", "c");
        parte("00070", "Beta Snc", "f");
        principale.emplace();
        mostraAttiva(&*principale);
    }
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so this also serves tests that never loaded the
        // window.
        delete ANTEP::Caricata();
        // Objects waiting on deleteLater are destroyed here, while the main window and casa still
        // exist. The two resets then undo SetUp in reverse order.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principale.reset();
        casa.reset();
        // rDataz is global, so the sample company would otherwise stay in it for the next test.
        rDataz = RecDataz();
        TabellaIvaProva::TearDown();
    }

    static void codice(
        int n, const char* c, double aliquota, qint16 indetraibile, const char* descrizione)
    {
        RecCiva r;
        r.codiva = QString::fromLatin1(c);
        r.aliquota = aliquota;
        r.indetraibile = indetraibile;
        r.descrizione = QString::fromLatin1(descrizione);
        riga(n, r);
    }
    static void parte(const char* numero, const char* descrizione, const char* livello)
    {
        RecPc r;
        r.descrizione = QString::fromLatin1(descrizione);
        r.livello = QString::fromLatin1(livello);
        ASSERT_EQ(VmxPut(hPc, QString::fromLatin1(numero), r, 0), 0) << numero;
    }

    // Writes the lines into the sales or the purchase register, after those already there.
    void vendite(const QList<LineaIva>& righe) { scrivi(false, righe); }
    void acquisti(const QList<LineaIva>& righe) { scrivi(true, righe); }
    void scrivi(bool acquisti, const QList<LineaIva>& righe)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(acquisti ? catalogo::ia : catalogo::iv), 0, 3, h), 0);
        for (const LineaIva& v : righe) {
            // The key is the counter padded to eight digits, 00000001 for the first line. Since
            // m_chiave is not reset between calls, a second call adds lines instead of reusing
            // keys.
            const QString chiave = QStringLiteral("%1").arg(++m_chiave, 8, 10, QLatin1Char('0'));
            const QString numero = QString::fromLatin1(v.numero);
            if (acquisti) {
                RecIa r;
                r.mese = QString::fromLatin1(v.mese);
                r.protocollo = numero;
                r.numdoc = QString::fromLatin1(v.numdoc);
                r.datadoc = QString::fromLatin1(v.datadoc);
                r.fornitore = QString::fromLatin1(v.parte);
                r.imponibile = v.imponibile;
                r.codiva = QString::fromLatin1(v.codiva);
                r.aliquota = QString::fromLatin1(v.aliquota);
                r.importoiva = v.importoiva;
                r.registro = QString::fromLatin1(v.registro);
                // The combined field must agree with its two parts: register 1 and protocol 00012
                // give 100012. The sales branch builds regnum in the same way.
                r.regprot = r.registro + numero;
                r.datareg = QString::fromLatin1(v.datareg);
                ASSERT_EQ(VmxPut(h, chiave, r, 1), 0);
            } else {
                RecIv r;
                r.mese = QString::fromLatin1(v.mese);
                r.numdoc = numero;
                r.datadoc = QString::fromLatin1(v.datadoc);
                r.cliente = QString::fromLatin1(v.parte);
                r.imponibile = v.imponibile;
                r.codiva = QString::fromLatin1(v.codiva);
                r.aliquota = QString::fromLatin1(v.aliquota);
                r.importoiva = v.importoiva;
                r.registro = QString::fromLatin1(v.registro);
                r.regnum = r.registro + numero;
                r.datareg = QString::fromLatin1(v.datareg);
                ASSERT_EQ(VmxPut(h, chiave, r, 1), 0);
            }
        }
        VmxClose(h);
    }

    void corrispettivi(const QList<Corrispettivo>& righe)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::ic), 0, 3, h), 0);
        for (const Corrispettivo& c : righe) {
            RecIc r;
            r.mese = QString::fromLatin1(c.mese);
            r.numdoc = QString::fromLatin1(c.numdoc);
            r.datadoc = QString::fromLatin1(c.datadoc);
            r.imponibile = c.imponibile;
            r.codiva = QString::fromLatin1(c.codiva);
            r.aliquota = QString::fromLatin1(c.aliquota);
            r.importoiva = c.importoiva;
            r.registro = QString::fromLatin1(c.registro);
            // Built from the fields already filled in, so registro and numdoc must be set first: 1
            // and 00001 give 100001.
            r.regnum = r.registro + r.numdoc;
            ASSERT_EQ(
                VmxPut(h, QStringLiteral("%1").arg(++m_chiave, 8, 10, QLatin1Char('0')), r, 1), 0);
        }
        VmxClose(h);
    }

    StampaRegistroIva* apriCorrispettivi()
    {
        return apriDa(QStringLiteral("me13"), QStringLiteral("STRIC"));
    }
    StampaRegistroIva* apri(bool acquisti)
    {
        return acquisti ? apriDa(QStringLiteral("me4"), QStringLiteral("STRIA"))
                        : apriDa(QStringLiteral("me3"), QStringLiteral("STRIV"));
    }
    // Gives null when the menu opened no window of that name or its widget is of another type;
    // compila turns that into a test failure. The main window is activated again so that the
    // simulated keys and focus changes reach it.
    StampaRegistroIva* apriDa(const QString& voce, const QString& nome)
    {
        menu::Clic(voce);
        QMdiSubWindow* sotto = menu::Aperta(nome);
        if (!sotto) return nullptr;
        mostraAttiva(&*principale);
        return qobject_cast<StampaRegistroIva*>(sotto->widget());
    }

    struct Scelte {
        QString registro = QStringLiteral("1");
        // An index into the window's month buttons, where 3 goes with Marzo, the default month of
        // titolo.
        int mese = 3;
        // Typed into text40; the same number given to testaVendite puts that many empty lines
        // before the heading.
        int salto = 0;
        bool definitiva = false;
        bool anteprima = false;
        bool intestazione = true;
    };
    // Fills the window as a user does and presses OK; true when the window closed.
    bool stampa(bool acquisti, const Scelte& s) { return compila(apri(acquisti), s); }
    bool stampaCorrispettivi(const Scelte& s) { return compila(apriCorrispettivi(), s); }
    bool compila(StampaRegistroIva* finestra, const Scelte& s)
    {
        // OK may destroy the window, so it is watched through a QPointer, which turns null when
        // that happens.
        QPointer<StampaRegistroIva> w = finestra;
        EXPECT_TRUE(w);
        if (!w) return false;
        w->Text1->setFocus();
        QTest::keyClick(w->Text1, Qt::Key_Backspace);
        QTest::keyClicks(w->Text1, s.registro);
        w->mese[s.mese]->setFocus();
        w->mese[s.mese]->setChecked(true);
        w->Check1->setChecked(s.definitiva);
        w->Check2->setChecked(s.anteprima);
        w->Check3->setChecked(s.intestazione);
        w->text40->setFocus();
        // With the old content selected, the typed number replaces it instead of being added to
        // it.
        w->text40->selectAll();
        QTest::keyClicks(w->text40, QString::number(s.salto));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        // A deletion asked for with deleteLater waits for the event loop; it is carried out here
        // so that the null check below sees it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }
    static QList<QStringList> pagine()
    {
        QList<QStringList> tutte;
        VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
        // Pages are numbered from 1, so the count itself is included; with no pages the result is
        // an empty list.
        for (int n = 1; n <= vs.NumeroPagine(); ++n) tutte.append(vs.TestoPagina(n));
        return tutte;
    }

    // The title and the company lines of a heading.
    static QStringList titolo(bool acquisti, const char* mese = "Marzo", const char* registro = "1")
    {
        return { sp(23)
                + (acquisti ? QStringLiteral("REGISTRO IVA ACQUISTI ")
                            : QStringLiteral("REGISTRO IVA VENDITE "))
                + QString::fromLatin1(registro) + QStringLiteral("   Mese: ")
                + QString::fromLatin1(mese) + QStringLiteral("  Anno: 2001"),
            QStringLiteral("ROSSI MARIO S.P.A."), QStringLiteral("Via Roma 1"),
            QStringLiteral("Milano"), QStringLiteral("P.IVA 11111111111") };
    }
    // Nine lines when salto is 0: a rule, the five of titolo, a rule and two of column heads. A
    // salto of 2 puts two empty lines before them, eleven in all.
    static QStringList testaVendite(int salto = 0)
    {
        QStringList t;
        for (int n = 0; n < salto; ++n) t << QString();
        t << kRegolaVendite << titolo(false) << kRegolaVendite
          << QStringLiteral("Data reg.   Fatt. Data   ")
          << QStringLiteral("                Ragione sociale               Imponibile Aliq.  "
                            "Imposta     Totale Note      ");
        return t;
    }
    static QStringList testaAcquisti()
    {
        return QStringList { kRegolaAcquisti }
        << titolo(true) << kRegolaAcquisti
        << QStringLiteral("N.Reg. Data Reg.   N.Fatt. Data fatt.")
        << QStringLiteral("       Ragione sociale                "
                          "Imponibile Aliq.  Imposta     Totale Note");
    }

    // Both are optional so that SetUp and TearDown decide when they are built and destroyed,
    // instead of the fixture's constructor and destructor.
    std::optional<CasaProvvisoria> casa;
    std::optional<MDIForm1> principale;
    int m_chiave = 0;
};
