/*
 * Edits a note as rich text and turns it into a string and back. The font button gathers the
 * attributes the selection shares into m_dialogo, shows them in the font dialog and merges the
 * choice into the text; the alignment buttons act on the box directly. PreparaNote gives a box its
 * own document, so it must run before the box is filled: text in the earlier document would no
 * longer show.
 */
#include "conti/note.h"

#include "piattaforma/controlli/campi.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <optional>

namespace {

QFont carattereNote()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(10);
    return f;
}

// A note may name files or addresses; none of them is ever opened.
class DocumentoNote : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    // Replaces Qt's own lookup, which would read a local file named by an image or style sheet.
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

// The one value an attribute has over the whole selection; nothing when the selection mixes
// values.
template <class T, class F> std::optional<T> unico(const QTextCursor& selezione, F valore)
{
    if (!selezione.hasSelection()) return valore(selezione.charFormat());
    const int inizio = selezione.selectionStart();
    const int fine = selezione.selectionEnd();
    std::optional<T> trovato;
    for (QTextBlock b = selezione.document()->findBlock(inizio); b.isValid() && b.position() < fine;
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Fragments that only touch the selection do not count: for one from 5 to 10, a
            // fragment covering 0 to 5 and one starting at 10 are skipped.
            if (f.position() + f.length() <= inizio || f.position() >= fine) continue;
            const T v = valore(f.charFormat());
            if (trovato && *trovato != v) return std::nullopt;
            trovato = v;
        }
    }
    // Still nothing when the selection covers only empty paragraphs, which have no fragments.
    return trovato;
}

} // namespace

EditorNote::EditorNote(QWidget* parent)
    : QWidget(parent)
    , RichTextBox1(new QTextEdit(this))
    , CSCmdBtn1(new QPushButton(QStringLiteral("Caratteri e colori"), this))
    , CSCmdBtn2(new QPushButton(QStringLiteral("Allinea a sinistra"), this))
    , CSCmdBtn3(new QPushButton(QStringLiteral("Centra"), this))
    , CSCmdBtn4(new QPushButton(QStringLiteral("Allinea a destra"), this))
    , m_dialogo { carattereNote(), QColor(Qt::black) }
{
    PreparaNote(RichTextBox1);
    RichTextBox1->setAcceptRichText(true);
    RichTextBox1->setFocusPolicy(Qt::ClickFocus);
    CSCmdBtn1->setIcon(QIcon::fromTheme(QStringLiteral("format-text-color")));
    CSCmdBtn2->setIcon(QIcon::fromTheme(QStringLiteral("format-justify-left")));
    CSCmdBtn3->setIcon(QIcon::fromTheme(QStringLiteral("format-justify-center")));
    CSCmdBtn4->setIcon(QIcon::fromTheme(QStringLiteral("format-justify-right")));
    auto* comandi = new QHBoxLayout;
    for (QPushButton* b : { CSCmdBtn1, CSCmdBtn2, CSCmdBtn3, CSCmdBtn4 }) {
        // Without focus of their own, the buttons leave the cursor and the typing in the box when
        // clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        comandi->addWidget(b);
    }
    comandi->addStretch();
    auto* n = new QVBoxLayout(this);
    n->setContentsMargins(0, 0, 0, 0);
    n->addLayout(comandi);
    n->addWidget(RichTextBox1);

    campi::OffriMenuModifica(RichTextBox1);
    connect(CSCmdBtn1, &QPushButton::clicked, this, &EditorNote::CSCmdBtn1_Click);
    // Returns a slot that holds its own copy of the alignment, since the outer call is over before
    // any click.
    const auto allinea
        = [this](Qt::Alignment a) { return [this, a] { RichTextBox1->setAlignment(a); }; };
    connect(CSCmdBtn2, &QPushButton::clicked, this, allinea(Qt::AlignLeft));
    connect(CSCmdBtn3, &QPushButton::clicked, this, allinea(Qt::AlignHCenter));
    connect(CSCmdBtn4, &QPushButton::clicked, this, allinea(Qt::AlignRight));
}

void EditorNote::CSCmdBtn1_Click()
{
    QTextCursor cursore = RichTextBox1->textCursor();
    // Copies an attribute into the dialog's start values only if the whole selection agrees on it:
    // text half bold and half not leaves the bold setting as it was in m_dialogo.
    const auto prendi = [&](auto valore, auto imposta) {
        using T = decltype(valore(QTextCharFormat()));
        if (const std::optional<T> v = unico<T>(cursore, valore)) imposta(*v);
    };
    QFont& f = m_dialogo.font;
    prendi([](const QTextCharFormat& c) { return c.font().family(); },
        [&](const QString& v) { f.setFamily(v); });
    prendi([](const QTextCharFormat& c) { return c.font().pointSizeF(); },
        [&](qreal v) {
            // The point size is -1 for a font sized in pixels, and setPointSizeF needs a positive
            // value.
            if (v > 0) f.setPointSizeF(v);
        });
    prendi([](const QTextCharFormat& c) { return c.font().bold(); }, [&](bool v) { f.setBold(v); });
    prendi(
        [](const QTextCharFormat& c) { return c.fontItalic(); }, [&](bool v) { f.setItalic(v); });
    prendi([](const QTextCharFormat& c) { return c.fontStrikeOut(); },
        [&](bool v) { f.setStrikeOut(v); });
    prendi([](const QTextCharFormat& c) { return c.fontUnderline(); },
        [&](bool v) { f.setUnderline(v); });
    prendi([](const QTextCharFormat& c) { return c.foreground().color().rgba(); },
        [&](QRgb v) { m_dialogo.colore = QColor::fromRgba(v); });

    // A cancelled dialog changes nothing.
    const std::optional<FontColore> scelto = ScegliCarattere(this, m_dialogo);
    if (!scelto) return;
    m_dialogo = *scelto;
    QTextCharFormat nuovo;
    // Sets the font's attributes as a whole, so one that was mixed becomes uniform across the
    // selection once the dialog is accepted.
    nuovo.setFont(scelto->font);
    nuovo.setForeground(scelto->colore);
    cursore.mergeCharFormat(nuovo);
    // Without a selection the merge above changes only the local cursor; this one makes the next
    // typed text take the format.
    RichTextBox1->mergeCurrentCharFormat(nuovo);
}

QString EditorNote::Testo() const
{
    return RichTextBox1->document()->isEmpty() ? QString() : RichTextBox1->toHtml();
}

void EditorNote::Carica(const QString& testo)
{
    Svuota();
    if (!testo.isEmpty()) CaricaNote(RichTextBox1, testo);
}

void PreparaNote(QTextEdit* box)
{
    box->setDocument(new DocumentoNote(box));
    box->document()->setDefaultFont(carattereNote());
}

void CaricaNote(QTextEdit* box, const QString& testo)
{
    if (testo.isEmpty()) {
        box->clear();
        return;
    }
    // Text without markup goes in as plain, which keeps its line breaks; as HTML they would
    // collapse into spaces.
    if (Qt::mightBeRichText(testo))
        box->setHtml(testo);
    else
        box->setPlainText(testo);
}

void EditorNote::Svuota()
{
    RichTextBox1->clear();
    // Keeps a font picked for the last note from carrying over to the next one.
    RichTextBox1->setCurrentFont(carattereNote());
}
