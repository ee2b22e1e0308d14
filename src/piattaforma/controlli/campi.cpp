#include "piattaforma/controlli/campi.h"

#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QValidator>

#include <algorithm>

namespace {

const QChar kSegnaposto = QLatin1Char('_');

// The mask in Qt's form: "%" a digit that may be left out, every other character literal.
QString mascheraQt(const QString& maschera)
{
    static const QString speciali = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};");
    QString qt;
    for (const QChar c : maschera) {
        if (c == QLatin1Char('%')) {
            qt += QLatin1Char('0');
            continue;
        }
        if (speciali.contains(c)) qt += QLatin1Char('\\');
        qt += c;
    }
    return qt + QLatin1Char(';') + kSegnaposto;
}

bool qualcosaDigitato(const QString& maschera, const QString& testo)
{
    for (int i = 0; i < maschera.size() && i < testo.size(); ++i) {
        if (maschera.at(i) == QLatin1Char('%') && testo.at(i) != kSegnaposto) return true;
    }
    return false;
}

// What a number box may hold, typed or pasted: its text is kept only while it reads as a number
// of the box's range with no more decimals than the box has.
class ValidatoreNumero : public QValidator {
public:
    explicit ValidatoreNumero(CampoNumero* campo)
        : QValidator(campo)
        , m_campo(campo)
    {
    }

    State validate(QString& testo, int&) const override
    {
        static const QRegularExpression forma(QStringLiteral("^ *(-?) *[0-9.]*(?:,([0-9]*))? *$"));
        const QRegularExpressionMatch m = forma.match(testo);
        if (!m.hasMatch()) return Invalid;
        if (!m.captured(1).isEmpty() && m_campo->minimo() >= 0) return Invalid;
        if (m.capturedLength(2) > m_campo->decimali()) return Invalid;
        if (m_campo->decimali() == 0 && testo.contains(QLatin1Char(','))) return Invalid;
        const double v = CampoNumero::leggi(testo);
        if (v > 0 && v > m_campo->massimo()) return Invalid;
        if (v < 0 && v < m_campo->minimo()) return Invalid;
        return Acceptable;
    }

private:
    CampoNumero* m_campo;
};

std::function<void(const QPoint&)> gMostraMenu;

// A field without a maximum length keeps the toolkit's width.
constexpr int kSenzaLimite = 32767;
// A field too long for a window of the screen still shows this many characters.
constexpr int kCaratteriMinimi = 30;

// The width that shows the field's whole maximum length of `campione` characters (the widest
// the field is likely to hold), frame and margins included; where that would not fit a window
// on the screen, as many as fit, and never fewer than 30.
QSize misuraPerLunghezza(const QLineEdit* campo, QSize base, QChar campione)
{
    const int n = campo->maxLength();
    if (n <= 0 || n >= kSenzaLimite) return base;
    const QFontMetrics fm(campo->font());
    // Qt's own hint is for 17 "x": the rest of it is frame and margins.
    const int cornice = base.width() - 17 * fm.horizontalAdvance(QLatin1Char('x'));
    int testo = fm.horizontalAdvance(QString(n, campione));
    const QScreen* schermo = campo->screen();
    const int massimo = schermo ? schermo->availableGeometry().width() * 2 / 3 : testo;
    if (testo > massimo)
        testo = std::max(massimo, fm.horizontalAdvance(QString(kCaratteriMinimi, campione)));
    return QSize(std::max(0, cornice) + testo, base.height());
}

const char* const kVirgola = "zelvo_virgola_tastierino";

class Tastierino : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & Qt::KeypadModifier)) return false;
        if (k->key() != Qt::Key_Period && k->key() != Qt::Key_Comma) return false;
        auto* w = qobject_cast<QWidget*>(o);
        QWidget* finestra = w ? focus::FinestraDi(w) : nullptr;
        if (!finestra || !finestra->property(kVirgola).toBool()) return false;
        QKeyEvent virgola(k->type(), Qt::Key_Comma, k->modifiers() & ~Qt::KeypadModifier,
            QStringLiteral(","), k->isAutoRepeat(), k->count());
        QCoreApplication::sendEvent(o, &virgola);
        e->setAccepted(virgola.isAccepted());
        return true;
    }
};

// A typed character that would make the text longer than the limit is dropped.
class Limite : public QObject {
public:
    Limite(QLineEdit* campo, int massimo)
        : QObject(campo)
        , m_campo(campo)
        , m_massimo(massimo)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString testo = k->text();
        if (testo.isEmpty() || !testo.at(0).isPrint()) return false;
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        return m_campo->text().size() - m_campo->selectedText().size() + testo.size() > m_massimo;
    }

private:
    QLineEdit* m_campo;
    int m_massimo;
};

class Caratteri : public QObject {
public:
    Caratteri(QObject* parent, QString ammessi)
        : QObject(parent)
        , m_ammessi(std::move(ammessi))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Backspace) return false;
        const QString testo = k->text();
        if (testo.isEmpty() || !testo.at(0).isPrint()) return false;
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        if (testo.size() == 1 && m_ammessi.contains(testo.at(0))) return false;
        Beep();
        return true;
    }

private:
    QString m_ammessi;
};

// A masked box reached in any way but a click takes typing at its first position not yet typed,
// whatever emptied it or set its text: its enter handler has run by now, Qt's own handling of
// the focus (which moves the cursor only on Tab) comes after.
class CursoreAllInizio : public QObject {
public:
    explicit CursoreAllInizio(CampoTesto* campo)
        : QObject(campo)
        , m_campo(campo)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::FocusIn || m_campo->maschera().isEmpty()) return false;
        const int motivo = static_cast<QFocusEvent*>(e)->reason();
        if (motivo == Qt::MouseFocusReason || !focus::Raggiunto(m_campo, motivo)) return false;
        const QString maschera = m_campo->maschera();
        const QString mostrato = m_campo->Text();
        qsizetype prima = -1;
        for (qsizetype i = 0; i < maschera.size() && i < mostrato.size(); ++i) {
            if (maschera.at(i) != QLatin1Char('%')) continue;
            if (prima < 0) prima = i;
            if (mostrato.at(i) == kSegnaposto) {
                prima = i;
                break;
            }
        }
        if (prima >= 0) m_campo->setCursorPosition(int(prima));
        return false;
    }

private:
    CampoTesto* m_campo;
};

} // namespace

CampoTesto::CampoTesto(QWidget* parent)
    : QLineEdit(parent)
{
    campi::OffriMenuModifica(this);
    installEventFilter(new CursoreAllInizio(this));
}

void CampoTesto::setText(const QString& testo)
{
    QLineEdit::setText(testo);
    // Qt leaves the cursor at the end, scrolling a long text to its end.
    if (!hasFocus()) setCursorPosition(0);
}

QSize CampoTesto::sizeHint() const
{
    return misuraPerLunghezza(this, QLineEdit::sizeHint(), QLatin1Char('M'));
}

void CampoTesto::impostaMaschera(const QString& maschera)
{
    if (maschera == m_maschera) return;
    if (maschera.isEmpty()) {
        const QString mostrato = Text();
        const bool tenere = qualcosaDigitato(m_maschera, mostrato);
        m_maschera.clear();
        setInputMask(QString());
        setText(tenere ? mostrato : QString());
        return;
    }
    m_maschera = maschera;
    setInputMask(mascheraQt(maschera));
}

QString CampoTesto::Text() const
{
    return m_maschera.isEmpty() ? text() : displayText();
}

CampoData::CampoData(QWidget* parent)
    : CampoTesto(parent)
{
    impostaMaschera(kMascheraData);
}

CampoNumero::CampoNumero(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new ValidatoreNumero(this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    campi::OffriMenuModifica(this);
}

QSize CampoNumero::sizeHint() const
{
    return misuraPerLunghezza(this, QLineEdit::sizeHint(), QLatin1Char('0'));
}

double CampoNumero::leggi(const QString& testo)
{
    QString t = testo;
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v + 0.0 : 0.0;
}

double CampoNumero::Value() const
{
    return leggi(text());
}

void CampoNumero::setValue(double valore)
{
    setText(Format(valore, picture()));
}

void CampoNumero::impostaDecimali(int decimali)
{
    m_decimali = qMax(0, decimali);
    if (!text().trimmed().isEmpty()) setValue(Value());
}

void CampoNumero::impostaIntervallo(double minimo, double massimo)
{
    m_minimo = minimo;
    m_massimo = massimo;
}

void CampoNumero::impostaMigliaia(bool migliaia)
{
    m_migliaia = migliaia;
    if (!text().trimmed().isEmpty()) setValue(Value());
}

QString CampoNumero::picture() const
{
    QString p = m_migliaia ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (m_decimali > 0) p += QLatin1Char('.') + QString(m_decimali, QLatin1Char('0'));
    return p;
}

void CampoNumero::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    const bool carattere = !t.isEmpty() && t.at(0).isPrint()
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (carattere) {
        const QChar c = t.at(0);
        const bool ammesso = c.isDigit() || (c == QLatin1Char('-') && m_minimo < 0)
            || (c == QLatin1Char(',') && m_decimali > 0);
        if (t.size() != 1 || !ammesso) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void CampoNumero::focusOutEvent(QFocusEvent* e)
{
    // A menu or another window taking the focus for a while must not lose the selection.
    if (!focus::Passeggero(e->reason()) && !text().trimmed().isEmpty()) setValue(Value());
    QLineEdit::focusOutEvent(e);
}

namespace campi {

void OffriMenuModifica(QWidget* controllo)
{
    controllo->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(controllo, &QWidget::customContextMenuRequested, controllo,
        [controllo](const QPoint& punto) { MostraMenuModifica(controllo->mapToGlobal(punto)); });
}

void ImpostaMenuModifica(std::function<void(const QPoint&)> mostra)
{
    gMostraMenu = std::move(mostra);
}

void MostraMenuModifica(const QPoint& globale)
{
    if (gMostraMenu) gMostraMenu(globale);
}

void LimitaDigitazione(QLineEdit* campo, int massimo)
{
    campo->setMaxLength(32767);
    campo->installEventFilter(new Limite(campo, massimo));
}

void SoloCaratteri(QLineEdit* campo, const QString& ammessi)
{
    campo->installEventFilter(new Caratteri(campo, ammessi));
}

void VirgolaDalTastierino(QWidget* finestra)
{
    static Tastierino* tastierino = nullptr;
    if (!tastierino) {
        tastierino = new Tastierino;
        tastierino->setParent(qApp);
        qApp->installEventFilter(tastierino);
    }
    finestra->setProperty(kVirgola, true);
}

} // namespace campi
