// The journal-entry windows on a chart, VAT table or register they cannot read: a damaged page of
// the chart, or another workstation holding an archive longer than the program waits. The failed
// read is told once with the archive box, never taken for an account or a code that is not
// there nor for a number still free; the save that meets it writes nothing, and the window keeps
// what the user typed.

#include "finestrevendita.h"

#include "archivio/errori.h"
#include "piattaforma/controlli/campi.h"
#include "primanota/acquisti/MCFA.h"
#include "primanota/generici/MCMG.h"
#include "primanota/righedocumento.h"
#include "primanota/vendite/mcfv.h"
#include "shell/globali_shell.h"
#include "support/annorovinato.h"
#include "support/azienda.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <optional>
#include <string>

using namespace tastiera;

namespace {

// A failed read as SegnalazioniArchivio gives it.
QString lettura(const Archivio& a, int posizione)
{
    return TestoOperazioneArchivio(OpLettura) + QLatin1Char('/') + NomeArchivioErrore(a.numero)
        + QLatin1Char('/') + QString::number(posizione);
}

// A window as the user meets it: its document typed from the registration date with the box of
// the account left empty, then the account typed in that box.
struct Finestra {
    const char* nome;
    QWidget* (*apri)();
    const char* livello; // of the account typed
    const char* conto; // a sound account of that level
    void (*documento)(); // the document, the account's box left empty
    QLineEdit* (*casella)(QWidget*); // the account's box
    QPushButton* (*registra)(QWidget*);
    int posizioneCampo; // the look-up as the box is left
    int posizioneSalvataggio; // the first read of the account by the save
};

void PrintTo(const Finestra& f, std::ostream* os)
{
    *os << f.nome;
}

// Registered on 15/06/2001 in register 1, number `numero` of 10/06/2001 (a purchase: number 123,
// protocol `numero`, none: the one proposed), from or to `conto` (none: the box left empty);
// "Abbuoni su vendite" 1000 at "20", the VAT proposed; 1200 in all.
void documentoIva(bool acquisto, const char* conto, const QString& numero = QString())
{
    campo(QStringLiteral("15062001"));
    campo(QStringLiteral("1"));
    campo(acquisto || numero.isEmpty() ? QStringLiteral("123") : numero);
    campo(QStringLiteral("10062001"));
    tab(); // the description proposed
    if (acquisto) campo(numero);
    if (conto)
        campo(QLatin1String(conto));
    else
        tab();
    campo(QStringLiteral("1200"));
    campo(QStringLiteral("Abbuoni su vendite"));
    campo(QStringLiteral("1000"));
    campo(QStringLiteral("20"));
}

const Finestra kFinestre[] = {
    { "fattura_vendita", [] { return static_cast<QWidget*>(new mcfv); }, "c", "Rossi",
        [] { documentoIva(false, nullptr); },
        [](QWidget* w) { return static_cast<QLineEdit*>(static_cast<mcfv*>(w)->text5); },
        [](QWidget* w) { return static_cast<mcfv*>(w)->Command1; }, 3301, 235 },
    { "fattura_acquisto", [] { return static_cast<QWidget*>(new MCFA); }, "f", "Verdi",
        [] { documentoIva(true, nullptr); },
        [](QWidget* w) { return static_cast<QLineEdit*>(static_cast<MCFA*>(w)->text5); },
        [](QWidget* w) { return static_cast<MCFA*>(w)->Command1; }, 3301, 255 },
    // "Abbuoni su vendite" 1500 in credit, then the account in debit on the second row.
    { "movimento_generico", [] { return static_cast<QWidget*>(new MCMG); }, "s", "Cassa",
        [] {
            campo(QStringLiteral("15062001"));
            campo(QStringLiteral("42"));
            campo(QStringLiteral("10062001"));
            campo(QStringLiteral("Giroconto"));
            campo(QStringLiteral("Abbuoni su vendite"));
            tab(2);
            campo(QStringLiteral("1500"));
            tab(2); // the account, left empty, and its addition
            scrivi(QStringLiteral("1500"));
        },
        [](QWidget* w) { return static_cast<QLineEdit*>(static_cast<MCMG*>(w)->conto[1]); },
        [](QWidget* w) { return static_cast<MCMG*>(w)->Command1; }, 3304, 226 },
};

constexpr int kRiempitivi = 300;

// The sales windows' company with a supplier Verdi (00052), the sub-account Cassa and 300
// accounts more.
class LettureFallite : public FinestreVendita {
protected:
    void SetUp() override
    {
        FinestreVendita::SetUp();
        if (HasFatalFailure()) return;
        cassaProva();
        contoProva(QStringLiteral("00052"), QStringLiteral("Verdi"), QStringLiteral("f"));
        // Customers, suppliers and sub-accounts in turn, so that a page of them holds each.
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        for (int n = 0; n < kRiempitivi; ++n)
            contoProva(QStringLiteral("%1").arg(1000 + n, 5, 10, QLatin1Char('0')), riempitivo(n),
                QLatin1String(kLivelli[n % 3]));
        ASSERT_EQ(vmx::FineTransazione(), 0);
    }
    void TearDown() override
    {
        delete finestra.data();
        FinestreVendita::TearDown();
    }

    static constexpr const char* kLivelli[] = { "c", "f", "s" };
    static QString riempitivo(int n)
    {
        return QStringLiteral("Conto di prova %1").arg(n, 3, 10, QLatin1Char('0'));
    }

    // Zeroes a page of the chart's records behind the program.
    static void rovinaPiano()
    {
        VmxClose(hPc);
        ASSERT_GT(RovinaArchivio(catalogo::pc), 0);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
    }
    // An account of the level whose record lies on the damaged page.
    static QString sullaPaginaRovinata(const char* livello)
    {
        for (int n = 0; n < kRiempitivi; ++n) {
            if (qstrcmp(kLivelli[n % 3], livello) != 0) continue;
            RecPc r;
            QString valore, chiave;
            if (VmxGet(hPc, 1, 1, riempitivo(n), valore, chiave, r) > vmx::NON_TROVATO)
                return riempitivo(n);
        }
        ADD_FAILURE() << "no account of level " << livello << " on the damaged page";
        return QString();
    }

    // Everything a journal entry may write.
    static QStringList archivi()
    {
        QStringList out = istantanea();
        const auto chiavi = [&out](const char* nome, const auto& righe) {
            for (const auto& [k, r] : righe) out << QLatin1String(nome) + QLatin1Char('|') + k;
        };
        chiavi("iv", records<RecIv>(catalogo::iv));
        chiavi("ia", records<RecIa>(catalogo::ia));
        chiavi("sd", records<RecSd>(catalogo::sd));
        chiavi("sf", records<RecSf>(catalogo::sf));
        return out;
    }
    // What the window's boxes hold.
    QStringList testi() const
    {
        QStringList out;
        for (const QLineEdit* c : finestra->findChildren<QLineEdit*>()) out << c->text();
        return out;
    }

    void apri(const Finestra& f)
    {
        finestra = f.apri();
        mostraAttiva(finestra);
    }
    // Shift+Tab back to the box, as the user who goes back to it.
    void indietroFino(const QWidget* casella)
    {
        for (int i = 0; i < 20 && fuoco() != casella; ++i) tasto(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(fuoco(), casella);
    }
    // What came after `da`: boxes by their prompt, beeps.
    QStringList dopo(qsizetype da) const { return risponditore.sequenza().mid(da); }

    // The document typed, then the account in its box while `guasto` holds: one box as the box
    // is left, one more when "&Registra" is pressed, nothing written, nothing typed lost.
    void contoIlleggibile(const Finestra& f, const QString& conto, std::function<void()> guasto,
        std::function<void()> fine)
    {
        const QStringList prima = archivi();
        apri(f);
        f.documento();
        QLineEdit* casella = f.casella(finestra);
        indietroFino(casella);
        const qsizetype inizio = risponditore.sequenza().size();
        const qsizetype segnalazioni = SegnalazioniArchivio(risponditore).size();
        guasto();
        scrivi(conto);
        tab();
        EXPECT_NE(fuoco(), casella) << "the account is not refused";
        EXPECT_EQ(SegnalazioniArchivio(risponditore).mid(segnalazioni),
            QStringList { lettura(catalogo::pc, f.posizioneCampo) });
        const QStringList digitato = testi();
        QTest::mouseClick(f.registra(finestra), Qt::LeftButton);
        EXPECT_EQ(SegnalazioniArchivio(risponditore).mid(segnalazioni),
            QStringList({ lettura(catalogo::pc, f.posizioneCampo),
                lettura(catalogo::pc, f.posizioneSalvataggio) }));
        // Nothing but the two reports (each a beep, the code's box and the box that names the
        // read): no refusal, no other beep.
        EXPECT_EQ(dopo(inizio).size(), 6) << dopo(inizio).join('\n').toStdString();
        EXPECT_EQ(dopo(inizio).count(RisponditoreProva::kBeep), 2);
        EXPECT_EQ(casella->text(), conto);
        EXPECT_TRUE(testi() == digitato) << testi().join('|').toStdString();
        fine();
        EXPECT_TRUE(archivi() == prima);
    }

    QPointer<QWidget> finestra;
};

class ContoIlleggibile : public LettureFallite, public ::testing::WithParamInterface<Finestra> { };

TEST_P(ContoIlleggibile, SullaPaginaRovinataDelPiano)
{
    rovinaPiano();
    if (HasFatalFailure()) return;
    const QString conto = sullaPaginaRovinata(GetParam().livello);
    ASSERT_FALSE(conto.isEmpty());
    contoIlleggibile(
        GetParam(), conto, [] {}, [] {});
}

TEST_P(ContoIlleggibile, ColPianoTenutoDaUnAltraPostazione)
{
    vmx::prova::AttesaOccupato(100);
    std::unique_ptr<Tenuta> altra;
    contoIlleggibile(
        GetParam(), QString::fromUtf8(GetParam().conto),
        [&altra] {
            altra = std::make_unique<Tenuta>(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
        },
        [&altra] { altra.reset(); });
    // Once the chart is free again the same document is saved as it stands.
    const qsizetype righe = records<RecMc>(catalogo::mc).size();
    QTest::mouseClick(GetParam().registra(finestra), Qt::LeftButton);
    EXPECT_GT(records<RecMc>(catalogo::mc).size(), righe);
}

INSTANTIATE_TEST_SUITE_P(Finestre, ContoIlleggibile, ::testing::ValuesIn(kFinestre),
    [](const auto& i) { return std::string(i.param.nome); });

// A VAT document and the register its number goes in.
struct Documento {
    const char* nome;
    QWidget* (*apri)();
    void (*documento)(const QString& numero); // typed whole, with its number in the register
    void (*finoAlNumero)(const QString& numero); // typed up to its number, which keeps the focus
    QPushButton* (*registra)(QWidget*);
    const Archivio* registro;
    int indice; // the register's index of register and number
    int posizioneNumero; // the register's look-up as N. doc. or Protocollo is left
    int posizioneRegistro; // the save's look-up of the number and of the VAT codes
};

void PrintTo(const Documento& d, std::ostream* os)
{
    *os << d.nome;
}

const Documento kDocumenti[] = {
    { "fattura_vendita", [] { return static_cast<QWidget*>(new mcfv); },
        [](const QString& numero) { documentoIva(false, "Rossi", numero); },
        [](const QString& numero) {
            campo(QStringLiteral("15062001"));
            campo(QStringLiteral("1"));
            scrivi(numero);
        },
        [](QWidget* w) { return static_cast<mcfv*>(w)->Command1; }, &catalogo::iv, 10, 3302, 246 },
    { "fattura_acquisto", [] { return static_cast<QWidget*>(new MCFA); },
        [](const QString& numero) { documentoIva(true, "Verdi", numero); },
        [](const QString& numero) {
            campo(QStringLiteral("15062001"));
            campo(QStringLiteral("1"));
            campo(QStringLiteral("123"));
            campo(QStringLiteral("10062001"));
            tab(); // the description proposed
            scrivi(numero);
        },
        [](QWidget* w) { return static_cast<MCFA*>(w)->Command1; }, &catalogo::ia, 11, 3303, 268 },
};

class DocumentoIlleggibile : public LettureFallite,
                             public ::testing::WithParamInterface<Documento> {
protected:
    // The document typed with `numero` and saved, `guasto` coming before the first key or just
    // before "&Registra": the failed reads `attese` told, nothing written, nothing typed lost.
    void registra(const QString& numero, bool primaDiDigitare, std::function<void()> guasto,
        std::function<void()> fine, const QStringList& attese)
    {
        const Documento& d = GetParam();
        const QStringList prima = archivi();
        finestra = d.apri();
        mostraAttiva(finestra);
        if (primaDiDigitare) guasto();
        d.documento(numero);
        if (!primaDiDigitare) guasto();
        const QStringList digitato = testi();
        QTest::mouseClick(d.registra(finestra), Qt::LeftButton);
        fine();
        EXPECT_EQ(SegnalazioniArchivio(risponditore), attese);
        // Each report is a beep, the code's box and the box that names the read: nothing else,
        // no refusal.
        EXPECT_EQ(risponditore.sequenza().size(), 3 * attese.size())
            << risponditore.sequenza().join('\n').toStdString();
        EXPECT_EQ(risponditore.beeps(), attese.size());
        EXPECT_TRUE(testi() == digitato) << testi().join('|').toStdString();
        EXPECT_TRUE(archivi() == prima);
    }

    // Fills the register with lines of register 1, numbers 1 to 300, and zeroes a page of them;
    // returns a number whose line lies on that page.
    QString numeroRovinato()
    {
        const Documento& d = GetParam();
        qint32 h = 0;
        EXPECT_EQ(VmxOpen(nomeArchivio(*d.registro), 0, 3, h), 0);
        EXPECT_EQ(vmx::InizioTransazione(), 0);
        for (int n = 1; n <= kRiempitivi; ++n) {
            const QString numero = QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
            const QString chiave = chiaveStr(n);
            if (d.registro == &catalogo::iv) {
                RecIv r;
                r.mese = QStringLiteral("05");
                r.numdoc = numero;
                r.registro = QStringLiteral("1");
                r.regnum = r.registro + numero;
                EXPECT_EQ(VmxPut(h, chiave, r, 1), 0);
            } else {
                RecIa r;
                r.mese = QStringLiteral("05");
                r.protocollo = numero;
                r.registro = QStringLiteral("1");
                r.regprot = r.registro + numero;
                EXPECT_EQ(VmxPut(h, chiave, r, 1), 0);
            }
        }
        EXPECT_EQ(vmx::FineTransazione(), 0);
        VmxClose(h);
        EXPECT_GT(RovinaArchivio(*d.registro), 0);
        EXPECT_EQ(VmxOpen(nomeArchivio(*d.registro), 0, 3, h), 0);
        QString trovato;
        for (int n = 1; n <= kRiempitivi && trovato.isEmpty(); ++n) {
            const QString chiave = QStringLiteral("1%1").arg(n, 5, 10, QLatin1Char('0'));
            QString valore, primaria;
            vmx::Valori r;
            if (VmxGet(h, d.indice, 1, chiave, valore, primaria, r) > vmx::NON_TROVATO)
                trovato = QString::number(n);
        }
        VmxClose(h);
        EXPECT_FALSE(trovato.isEmpty()) << "no number on the damaged page";
        return trovato;
    }
};

// Another workstation holds the VAT codes as the document is saved; saved as it stands once the
// table is free.
TEST_P(DocumentoIlleggibile, ColCodiceIvaTenutoDaUnAltraPostazione)
{
    vmx::prova::AttesaOccupato(100);
    std::optional<Tenuta> altra;
    registra(
        QStringLiteral("123"), false,
        [&altra] { altra.emplace(nomeArchivio(catalogo::civa), "BEGIN EXCLUSIVE"); },
        [&altra] { altra.reset(); }, { lettura(catalogo::civa, GetParam().posizioneRegistro) });
    QTest::mouseClick(GetParam().registra(finestra), Qt::LeftButton);
    EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 3) << "saved once the table is free";
}

// The number typed is on a damaged page of the register: it is neither taken nor free. Each leave
// reads it again and tells the failure, the focus staying in its box with the number as typed, and
// the save's check of it does the same: nothing is written.
TEST_P(DocumentoIlleggibile, ColNumeroSullaPaginaRovinataDelRegistro)
{
    const Documento& d = GetParam();
    const QString numero = numeroRovinato();
    ASSERT_FALSE(numero.isEmpty());
    const QStringList prima = archivi();
    finestra = d.apri();
    mostraAttiva(finestra);
    d.finoAlNumero(numero);
    auto* casella = qobject_cast<QLineEdit*>(fuoco());
    ASSERT_NE(casella, nullptr);
    const QString fallita = lettura(*d.registro, d.posizioneNumero);
    for (qsizetype volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        tab();
        EXPECT_EQ(fuoco(), casella);
        EXPECT_EQ(SegnalazioniArchivio(risponditore), QStringList(volta, fallita));
    }
    QTest::mouseClick(d.registra(finestra), Qt::LeftButton);
    EXPECT_EQ(SegnalazioniArchivio(risponditore), QStringList(3, fallita));
    // Each report is a beep, the code's box and the box that names the read: no refusal.
    EXPECT_EQ(risponditore.sequenza().size(), 9)
        << risponditore.sequenza().join('\n').toStdString();
    EXPECT_EQ(casella->text(), numero);
    EXPECT_TRUE(archivi() == prima);
}

INSTANTIATE_TEST_SUITE_P(Documenti, DocumentoIlleggibile, ::testing::ValuesIn(kDocumenti),
    [](const auto& i) { return std::string(i.param.nome); });

} // namespace
