/*
 * Drives the entry fields with synthetic keys and reads back their text: a number box with range,
 * decimals and Italian separators, a text box with length limits and optional masks, and a date
 * box behind its mask. Most tests use the Campi fixture, whose window is shown and activated first
 * so that focus and keys reach the fields as they do for a user. Each of those tests gets a new
 * window, but settings made in one step stay on the field for the later steps of the same test.
 */
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/focus.h"
#include "support/risponditore.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window with a number box, a text box and a date box, as the entry windows have them.
class Maschera : public QWidget {
public:
    Maschera()
    {
        auto* l = new QVBoxLayout(this);
        l->addWidget(numero);
        l->addWidget(testo);
        l->addWidget(data);
    }

    // These initialisers run before the constructor body, so the fields already exist when the
    // layout takes them; the window is their parent and deletes them. They are created in the
    // order of the layout, which is also the Tab order.
    CampoNumero* numero = new CampoNumero(this);
    CampoTesto* testo = new CampoTesto(this);
    CampoData* data = new CampoData(this);
};

class Campi : public ::testing::Test {
protected:
    void SetUp() override { mostraAttiva(&w); }

    // Types into the box as the user does, from an empty box.
    QString digita(QLineEdit* campo, const QString& tasti)
    {
        campo->clear();
        campo->setFocus();
        // Sends one key event per character, so a refused character is dropped and the following
        // ones still arrive; setText would not go through that path.
        QTest::keyClicks(campo, tasti);
        return campo->text();
    }

    Maschera w;
};

} // namespace

TEST_F(Campi, IlCampoNumericoPrendeSoloCifreEGliAltriCaratteriSeLaFinestraLiAmmette)
{
    struct Caso {
        double minimo;
        int decimali;
        const char* tasti;
        const char* atteso;
    };
    // The minus passes only if the minimum is negative, and only in first place: "-12,5" gives
    // "125" from 0 but "-125" from -999, and "1-2" gives "12". The comma passes only if decimals
    // are allowed, and digits past their number are refused, so "1,234" with two decimals stops at
    // "1,23".
    const Caso casi[] = {
        { 0, 0, "12a3b", "123" },
        { 0, 0, "1.5 x", "15" },
        { 0, 0, "-12,5", "125" },
        { -999, 0, "-12,5", "-125" },
        { 0, 2, "12,50", "12,50" },
        { 0, 2, "1,234", "1,23" },
        { -999, 2, "-0,5", "-0,5" },
        { -999, 0, "1-2", "12" },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tasti);
        // The box still holds the preceding case's text while its rules change; digita empties it
        // before typing.
        w.numero->impostaIntervallo(c.minimo, 999);
        w.numero->impostaDecimali(c.decimali);
        EXPECT_EQ(digita(w.numero, QString::fromLatin1(c.tasti)), QString::fromLatin1(c.atteso));
    }
}

TEST_F(Campi, IlCampoNumericoNonEsceDalSuoIntervallo)
{
    // The sixth digit would make 123456, above 99999, so it is refused and "12345" remains. In the
    // negative case "-1234567890" still fits, while one more digit would fall below -9999999999.
    w.numero->impostaIntervallo(0, 99999);
    EXPECT_EQ(digita(w.numero, QStringLiteral("123456")), QStringLiteral("12345"));
    w.numero->impostaIntervallo(-9999999999.0, 99999999999.0);
    EXPECT_EQ(digita(w.numero, QStringLiteral("-123456789012")), QStringLiteral("-1234567890"));
}

TEST_F(Campi, IlBackspaceELeFrecceFunzionanoNelCampoNumerico)
{
    // Backspace turns "1234" into "123", Left moves before the 3, the second Backspace removes the
    // 2, and End followed by 9 gives "139".
    digita(w.numero, QStringLiteral("1234"));
    QTest::keyClick(w.numero, Qt::Key_Backspace);
    QTest::keyClick(w.numero, Qt::Key_Left);
    QTest::keyClick(w.numero, Qt::Key_Backspace);
    QTest::keyClick(w.numero, Qt::Key_End);
    QTest::keyClicks(w.numero, QStringLiteral("9"));
    EXPECT_EQ(w.numero->text(), QStringLiteral("139"));
}

TEST_F(Campi, IncollareNelCampoNumericoUnTestoCheNonENumeroNonCambiaNulla)
{
    w.numero->setText(QStringLiteral("12"));
    // insert() adds its text at the cursor in one go, as a paste does. "12abc" is not a number, so
    // the whole insertion is refused and not just its letters; "3" then lands after the 12.
    w.numero->insert(QStringLiteral("abc"));
    EXPECT_EQ(w.numero->text(), QStringLiteral("12"));
    w.numero->insert(QStringLiteral("3"));
    EXPECT_EQ(w.numero->text(), QStringLiteral("123"));
}

TEST(CampoNumero, LeggeEMostraGliImportiConISeparatoriItaliani)
{
    struct Caso {
        const char* testo;
        double valore;
    };
    // The point groups thousands and the comma starts the decimals, so "-2.904" reads as -2904.
    // Leading spaces are skipped, and an empty text or a lone minus reads as 0 instead of failing.
    const Caso letture[] = {
        { "1.936,27", 1936.27 },
        { "  1.234.567", 1234567 },
        { "1936", 1936 },
        { "-2.904", -2904 },
        { "0,20", 0.2 },
        { "", 0 },
        { "-", 0 },
    };
    for (const Caso& c : letture) {
        SCOPED_TRACE(c.testo);
        EXPECT_DOUBLE_EQ(CampoNumero::leggi(QString::fromLatin1(c.testo)), c.valore);
    }

    CampoNumero n;
    n.impostaIntervallo(-9999999999.0, 99999999999.0);
    n.impostaDecimali(2);
    n.setValue(1936.27);
    EXPECT_EQ(n.text(), QStringLiteral("1.936,27"));
    EXPECT_DOUBLE_EQ(n.Value(), 1936.27);
    n.setValue(0);
    EXPECT_EQ(n.text(), QStringLiteral("0,00"));
    // Negative zero must not show a sign: the text is "0,00", not "-0,00".
    n.setValue(-0.0);
    EXPECT_EQ(n.text(), QStringLiteral("0,00"));
    n.setValue(23894);
    // Changing the decimals rewrites the number already shown: 23894, set with two decimals, now
    // reads "23.894".
    n.impostaDecimali(0);
    EXPECT_EQ(n.text(), QStringLiteral("23.894"));
    n.setValue(-1500);
    EXPECT_EQ(n.text(), QStringLiteral("-1.500"));
    // An empty box stays empty when its decimals change, although Value() is 0: no value is not
    // shown as "0,00".
    n.clear();
    n.impostaDecimali(2);
    EXPECT_EQ(n.text(), QString());
    EXPECT_EQ(n.Value(), 0);
}

TEST_F(Campi, LasciandoIlCampoNumericoIlTestoMostraIlSuoNumero)
{
    w.numero->impostaDecimali(2);
    w.numero->impostaIntervallo(0, 99999999999.0);
    digita(w.numero, QStringLiteral("1936,2"));
    // Leaving the field is what reformats it: the typed "1936,2" gains its thousands point and
    // second decimal, while the value stays 1936.2.
    QTest::keyClick(w.numero, Qt::Key_Tab);
    EXPECT_EQ(w.numero->text(), QStringLiteral("1.936,20"));
    EXPECT_DOUBLE_EQ(w.numero->Value(), 1936.2);
}

TEST_F(Campi, IlTastoDecimaleDelTastierinoScriveLaVirgolaNelleFinestreCheLoChiedono)
{
    w.numero->impostaDecimali(2);
    const auto tastierino = [](QWidget* campo) {
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_1);
        QTest::keyClick(campo, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClick(campo, Qt::Key_5);
    };

    // Without the window's rule the keypad types its point, which a number box refuses.
    w.numero->clear();
    tastierino(w.numero);
    EXPECT_EQ(w.numero->text(), QStringLiteral("15"));

    // Set once on the window, the rule reaches both its number box and its text box. It stays on
    // for the rest of the test, so the check without it has to come first.
    campi::VirgolaDalTastierino(&w);
    struct Caso {
        QLineEdit* campo;
        Qt::Key tasto;
        Qt::KeyboardModifiers modificatori;
        const char* atteso;
    };
    // What counts is the keypad modifier, with or without Shift. The point of the main keyboard
    // remains a point, which the text box keeps as "1.5" and the number box refuses, leaving "15".
    const Caso casi[] = {
        { w.numero, Qt::Key_Period, Qt::KeypadModifier, "1,5" },
        { w.testo, Qt::Key_Period, Qt::KeypadModifier, "1,5" },
        { w.testo, Qt::Key_Period, Qt::KeypadModifier | Qt::ShiftModifier, "1,5" },
        { w.testo, Qt::Key_Period, Qt::NoModifier, "1.5" },
        { w.numero, Qt::Key_Period, Qt::NoModifier, "15" },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.atteso);
        c.campo->clear();
        c.campo->setFocus();
        QTest::keyClick(c.campo, Qt::Key_1);
        QTest::keyClick(c.campo, c.tasto, c.modificatori);
        QTest::keyClick(c.campo, Qt::Key_5);
        EXPECT_EQ(c.campo->text(), QString::fromLatin1(c.atteso));
    }
}

TEST_F(Campi, IlCampoDiTestoNonSuperaLaSuaLunghezza)
{
    w.testo->setMaxLength(6);
    EXPECT_EQ(digita(w.testo, QStringLiteral("ABCDEFG")), QStringLiteral("ABCDEF"));
}

// A field is as wide as its maximum length, a number box too; one too long for the screen shows
// at least 30 characters; one without a maximum keeps the toolkit's width.
TEST_F(Campi, IlCampoÈLargoQuantoLaSuaLunghezza)
{
    // Tells whether the suggested width holds the text, measured in the field's own font, with 4
    // pixels to spare.
    const auto mostra = [](const QLineEdit* c, const QString& t) {
        return c->sizeHint().width() >= QFontMetrics(c->font()).horizontalAdvance(t) + 4;
    };
    const QString lettere = QStringLiteral("Ragione Sociale Molto Lunga Di Rossi Srl");
    // The loop takes the first n letters, up to 40; a shorter text would quietly weaken the last
    // case.
    ASSERT_EQ(lettere.size(), 40);
    const QSize qt = QLineEdit().sizeHint();
    for (const int n : { 4, 16, 40 }) {
        SCOPED_TRACE(n);
        w.testo->setMaxLength(n);
        EXPECT_TRUE(mostra(w.testo, lettere.left(n)));
        // A row of M is a much wider text than ordinary words, so the width cannot rest on average
        // letters. The limit that follows stops the hint from passing by being far too wide: for 4
        // characters it must stay below 7 M plus 20 pixels.
        EXPECT_TRUE(mostra(w.testo, QString(n, QLatin1Char('M'))));
        EXPECT_LT(w.testo->sizeHint().width(),
            QFontMetrics(w.testo->font()).horizontalAdvance(QString(n + 3, QLatin1Char('M'))) + 20);
    }
    w.testo->setMaxLength(2000);
    EXPECT_TRUE(mostra(w.testo, QString(30, QLatin1Char('M'))));
    EXPECT_LE(w.testo->sizeHint().width(), w.testo->screen()->availableGeometry().width());
    w.numero->setMaxLength(5);
    EXPECT_TRUE(mostra(w.numero, QStringLiteral("99999")));
    EXPECT_EQ(CampoTesto().sizeHint(), qt);
}

// A text set from outside shows from its start, however long; typing leaves the cursor alone.
TEST_F(Campi, UnTestoCaricatoSiVedeDalPrincipio)
{
    w.testo->setMaxLength(80);
    // Keeps the focus out of the text box, so that the text is set from outside and not while the
    // user is in the field.
    w.numero->setFocus();
    w.testo->setText(QString(80, QLatin1Char('A')));
    EXPECT_EQ(w.testo->cursorPosition(), 0);
    EXPECT_EQ(digita(w.testo, QStringLiteral("ABC")), QStringLiteral("ABC"));
    // After three typed letters the cursor is at 3: the return to the start belongs to setText,
    // not to every change of the text.
    EXPECT_EQ(w.testo->cursorPosition(), 3);
}

TEST_F(Campi, IlCampoDataStaDietroAllaMascheraCheLaFinestraImpostaETogli)
{
    EXPECT_EQ(w.data->maschera(), kMascheraData);
    EXPECT_EQ(w.data->Text(), QStringLiteral("__/__/____"));

    w.data->setText(QStringLiteral("__/__/1999"));
    EXPECT_EQ(w.data->Text(), QStringLiteral("__/__/1999"));
    w.data->setFocus();
    w.data->setCursorPosition(0);
    // The letters are refused without moving the cursor and the digits step over the slash, so 0,
    // 1, 0, 2 fill day and month while the year already there stays.
    QTest::keyClicks(w.data, QStringLiteral("0a1x02"));
    EXPECT_EQ(w.data->Text(), QStringLiteral("01/02/1999"));

    // Taken away, the mask leaves what was typed; an empty date leaves nothing.
    w.data->impostaMaschera(QString());
    EXPECT_EQ(w.data->Text(), QStringLiteral("01/02/1999"));
    w.data->impostaMaschera(kMascheraData);
    EXPECT_EQ(w.data->Text(), QStringLiteral("01/02/1999"));
    w.data->clear();
    EXPECT_EQ(w.data->Text(), QStringLiteral("__/__/____"));
    w.data->impostaMaschera(QString());
    EXPECT_EQ(w.data->Text(), QString());
    // With no mask the box takes letters and slashes as they are typed.
    EXPECT_EQ(digita(w.data, QStringLiteral("ab/1")), QStringLiteral("ab/1"));

    // Any mask: "%" a digit, the rest shown as it stands.
    w.testo->impostaMaschera(QStringLiteral("%%-A%"));
    EXPECT_EQ(w.testo->Text(), QStringLiteral("__-A_"));
    w.testo->setFocus();
    w.testo->setCursorPosition(0);
    // The three digits go to the three "%" positions, passing over the fixed "-A": "12-A3".
    QTest::keyClicks(w.testo, QStringLiteral("123"));
    EXPECT_EQ(w.testo->Text(), QStringLiteral("12-A3"));
}

// However the window empties the box or sets its mask text, and whatever brings the focus there
// but a click, typing starts at the first position not yet typed.
TEST_F(Campi, IlCampoConMascheraRiceveIlCursoreAllaPrimaPosizioneLibera)
{
    // This handler runs as the focus arrives and replaces the emptied mask with one whose year is
    // filled in. The eight digits must then start at the first underscore, writing over the year:
    // "15/06/2001".
    focus::SuEntrata(w.data, [this] { w.data->setText(QStringLiteral("__/__/2001")); });
    w.data->setText(QStringLiteral("31/12/2000"));
    w.data->clear();
    w.data->setFocus();
    QTest::keyClicks(w.data, QStringLiteral("15062001"));
    EXPECT_EQ(w.data->Text(), QStringLiteral("15/06/2001"));

    w.testo->impostaMaschera(QStringLiteral("%%/%%/%%%%"));
    // The first free position here is in the middle, after "15/0", so a single 6 completes the
    // month.
    w.testo->setText(QStringLiteral("15/0_/____"));
    w.testo->setFocus();
    QTest::keyClicks(w.testo, QStringLiteral("6"));
    EXPECT_EQ(w.testo->Text(), QStringLiteral("15/06/____"));
}

// Typing stops at the limit; a longer text the program puts in stays whole and can be shortened.
TEST_F(Campi, LaDigitazioneSiFermaAlLimiteMaNonTaglia)
{
    // Unlike setMaxLength, which would cut a longer text set by the program, this limit acts only
    // on keys.
    campi::LimitaDigitazione(w.testo, 5);
    EXPECT_EQ(digita(w.testo, QStringLiteral("abcdefg")), QStringLiteral("abcde"));
    const QString riga = QStringLiteral("Descrizione lunga             00012");
    w.testo->setText(riga);
    EXPECT_EQ(w.testo->text(), riga);
    // The cursor has to be at the end for Backspace to remove the last character. The X before it
    // is refused and takes nothing away, and deleting works even while the text is still over the
    // limit.
    w.testo->end(false);
    QTest::keyClick(w.testo, Qt::Key_X);
    EXPECT_EQ(w.testo->text().toStdString(), riga.toStdString());
    QTest::keyClick(w.testo, Qt::Key_Backspace);
    EXPECT_EQ(w.testo->text(), riga.chopped(1));
}

TEST_F(Campi, SoloICaratteriAmmessiConUnBeep)
{
    RisponditoreProva risponditore;
    campi::SoloCaratteri(w.testo, QStringLiteral("123"));
    EXPECT_EQ(digita(w.testo, QStringLiteral("1a4 2")), QStringLiteral("12"));
    // One beep for each refused key: the a, the 4 and the space. Backspace and Left insert no
    // character, so they work as usual and the count stays at 3.
    EXPECT_EQ(risponditore.beeps(), 3);
    QTest::keyClick(w.testo, Qt::Key_Backspace);
    QTest::keyClick(w.testo, Qt::Key_Left);
    EXPECT_EQ(w.testo->text(), QStringLiteral("1"));
    EXPECT_EQ(risponditore.beeps(), 3);
}
