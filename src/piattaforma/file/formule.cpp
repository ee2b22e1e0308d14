/*
 * Evaluates spreadsheet formulas and rewrites the references inside them. Both jobs start from the
 * tokens of leggiToken: Valutatore computes while it walks them by recursive descent, whereas
 * riscrivi and Trasla replace the references and copy the text between them unchanged.
 * ValoriFoglio handles a whole sheet: it finds the formula cells that a formula reads, works those
 * out first, and keeps each result in m_fatti, where Calcola picks it up through letto. The kept
 * results hold only as long as the cells do not change, so dimentica() has to follow a change.
 */
#include "piattaforma/file/formule.h"

#include <QList>
#include <QSet>
#include <cmath>
#include <vector>

namespace formule {
namespace {

// Every level of nesting (brackets, signs, function arguments) takes stack: past this depth a
// formula gives an error instead of exhausting the stack.
constexpr int kProfonditaMassima = 2000;

// A piece of the formula. inizio and lunghezza point into the source text, which lets the
// rewriting functions cut out a reference and leave blanks, case and names around it as they were
// typed.
struct Token {
    enum Tipo { Numero, Rif, Nome, Op, Aperta, Chiusa, DuePunti, Separatore, Errore, Ignoto };
    Tipo tipo = Ignoto;
    int inizio = 0;
    int lunghezza = 0;
    double numero = 0;
    // A reference's parts.
    int riga = 0;
    int colonna = 0;
    bool rigaAssoluta = false;
    bool colonnaAssoluta = false;
    // Taken from the first letter of the column, so that "b2" is still lower case after being
    // moved.
    bool minuscola = false;
    QChar op;
};

// Letters are digits from 1 to 26 with no zero: "AA" is 1 * 26 + 1 = 27 and "IV" is 9 * 26 + 22 =
// 256, the last column. Anything beyond gives 0, which leggiRif refuses; stopping there also keeps
// c small.
int colonnaDaLettere(QStringView lettere)
{
    int c = 0;
    for (QChar ch : lettere) {
        c = c * 26 + (ch.toUpper().unicode() - 'A' + 1);
        if (c > kColonne) return 0;
    }
    return c;
}

// Reads "[$]letters[$]digits" at i; fills t and returns its length, or 0.
int leggiRif(QStringView s, int i, Token& t)
{
    int j = i;
    const int n = int(s.size());
    bool colAss = false, rigaAss = false;
    if (j < n && s[j] == u'$') {
        colAss = true;
        ++j;
    }
    // At most three letters, and only ASCII ones, because colonnaDaLettere counts from 'A'.
    const int lettere = j;
    while (j < n && j - lettere < 3 && s[j].isLetter() && s[j].unicode() < 128) ++j;
    if (j == lettere) return 0;
    const QStringView col = s.mid(lettere, j - lettere);
    if (j < n && s[j] == u'$') {
        rigaAss = true;
        ++j;
    }
    const int cifre = j;
    while (j < n && s[j].isDigit()) ++j;
    // Seven digits at most keep the row within an int; the sheet's real limit is checked further
    // down.
    if (j == cifre || j - cifre > 7) return 0;
    // What follows can show that this is no reference but a longer name or a function call, as in
    // "a1b" or "sum2(".
    if (j < n && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'(')) return 0;
    const int colonna = colonnaDaLettere(col);
    const int riga = s.mid(cifre, j - cifre).toInt();
    // A reference outside the sheet is not one: "ZZ1" (column 702) goes on to be read as a name. t
    // is filled only after this last check, so a refusal leaves it untouched.
    if (colonna < 1 || riga < 1 || riga > kRighe) return 0;
    t.tipo = Token::Rif;
    t.colonna = colonna;
    t.riga = riga;
    t.colonnaAssoluta = colAss;
    t.rigaAssoluta = rigaAss;
    t.minuscola = col[0].isLower();
    return j - i;
}

// Splits the whole text without ever failing: a character that fits nowhere becomes an Ignoto
// token of length 1, which the evaluator turns into an error. Each token is at least one character
// long, so the loop always advances. References are tried before names, otherwise "b2" would be a
// name.
QList<Token> leggiToken(QStringView s)
{
    QList<Token> out;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t {};
        t.tipo = Token::Ignoto;
        t.inizio = i;
        t.lunghezza = 1;
        if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            while (j < n && (s[j].isDigit() || s[j] == u'.')) ++j;
            // The exponent belongs to the number only when a digit follows: "2e5" is one number,
            // while "2e" is the number 2 and then the name "e".
            if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                int k = j + 1;
                if (k < n && (s[k] == u'+' || s[k] == u'-')) ++k;
                if (k < n && s[k].isDigit()) {
                    j = k;
                    while (j < n && s[j].isDigit()) ++j;
                }
            }
            // The loop above accepts several points, so "1.2.3" arrives here whole and is refused
            // by the conversion as one Ignoto token.
            bool ok = false;
            t.numero = s.mid(i, j - i).toDouble(&ok);
            t.tipo = ok ? Token::Numero : Token::Ignoto;
            t.lunghezza = j - i;
        } else if (int l = leggiRif(s, i, t)) {
            t.lunghezza = l;
        } else if (c.isLetter() || c == u'_') {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'.')) ++j;
            t.tipo = Token::Nome;
            t.lunghezza = j - i;
        } else if (c == u'#') {
            // An error's name runs to its closing "!" or "?", so the "/" in "#DIV/0!" is not taken
            // for a division. Without a closing mark it runs to the end of the text, hence the
            // std::min below.
            int j = i + 1;
            while (j < n && s[j] != u'!' && s[j] != u'?') ++j;
            t.tipo = Token::Errore;
            t.lunghezza = std::min(j + 1, n) - i;
        } else if (c == u'+' || c == u'-' || c == u'*' || c == u'/') {
            t.tipo = Token::Op;
            t.op = c;
        } else if (c == u'(') {
            t.tipo = Token::Aperta;
        } else if (c == u')') {
            t.tipo = Token::Chiusa;
        } else if (c == u':') {
            t.tipo = Token::DuePunti;
        } else if (c == u',' || c == u';') {
            t.tipo = Token::Separatore;
        }
        out.append(t);
        i += t.lunghezza;
    }
    return out;
}

// One level deeper for its lifetime; ok() is false past the limit.
class Livello {
public:
    // The depth is compared before it grows, so exactly kProfonditaMassima levels pass. It grows
    // even when the limit is hit, because the destructor lowers it in either case.
    explicit Livello(int& profondita)
        : m_profondita(profondita)
        , m_ok(profondita < kProfonditaMassima)
    {
        ++m_profondita;
    }
    ~Livello() { --m_profondita; }
    Livello(const Livello&) = delete;
    Livello& operator=(const Livello&) = delete;

    bool ok() const { return m_ok; }

private:
    int& m_profondita;
    bool m_ok;
};

// Evaluates one formula in a single pass. m_pos is the only cursor, and each reading method leaves
// it just after what it has read. Two kinds of error are kept apart: an error value, such as a
// division by zero, is a result like any other, while m_errore says that the text could not be
// read. The text and the Lettore are not copied and must outlive the object.
class Valutatore {
public:
    Valutatore(QStringView testo, const Lettore& leggi)
        : m_testo(testo)
        , m_token(leggiToken(testo))
        , m_leggi(leggi)
    {
    }

    bool errato() const { return m_errore; }

    Valore valuta()
    {
        if (m_token.isEmpty()) return fallito();
        Valore v = espressione();
        if (m_errore || m_pos != m_token.size()) return Valore::DiErrore(kErroreNome);
        return v;
    }

private:
    // Null past the last token, which makes e() and op() false there, so callers can test without
    // checking for the end.
    const Token* corrente() const { return m_pos < m_token.size() ? &m_token[m_pos] : nullptr; }
    bool e(Token::Tipo tipo) const { return corrente() && corrente()->tipo == tipo; }
    bool op(char c) const { return e(Token::Op) && corrente()->op == QLatin1Char(c); }

    // An operand as a number: an empty cell counts as 0, text gives "#VALORE!" and an error passes
    // on unchanged. When nothing is returned, errore holds the value to give instead.
    static std::optional<double> numero(const Valore& v, Valore& errore)
    {
        switch (v.tipo) {
        case Valore::Vuoto:
            return 0.0;
        case Valore::Numero:
            return v.numero;
        case Valore::Testo:
            errore = Valore::DiErrore(kErroreValore);
            return std::nullopt;
        case Valore::Errore:
            errore = v;
            return std::nullopt;
        }
        return std::nullopt;
    }

    Valore binaria(const Valore& a, const Valore& b, QChar o)
    {
        Valore errore;
        // The left operand is checked first, so when both are errors the left one is the result.
        const auto x = numero(a, errore);
        if (!x) return errore;
        const auto y = numero(b, errore);
        if (!y) return errore;
        switch (o.unicode()) {
        case '+':
            return Valore::DiNumero(*x + *y);
        case '-':
            return Valore::DiNumero(*x - *y);
        case '*':
            return Valore::DiNumero(*x * *y);
        default:
            if (*y == 0) return Valore::DiErrore(kErroreDivisione);
            return Valore::DiNumero(*x / *y);
        }
    }

    // Brackets and function arguments come back through here, so one Livello in this method counts
    // both kinds of nesting.
    Valore espressione()
    {
        const Livello livello(m_profondita);
        if (!livello.ok()) return fallito();
        Valore v = termine();
        while (op('+') || op('-')) {
            // The operator is saved before the cursor moves on. Folding each new term into v
            // groups from the left: "8-3-2" is (8-3)-2 = 3.
            const QChar o = corrente()->op;
            ++m_pos;
            v = binaria(v, termine(), o);
        }
        return v;
    }

    Valore termine()
    {
        Valore v = fattore();
        while (op('*') || op('/')) {
            const QChar o = corrente()->op;
            ++m_pos;
            v = binaria(v, fattore(), o);
        }
        return v;
    }

    // Signs bind tighter than "*" and may be repeated, as in "--3". They recurse without passing
    // through espressione, so they need a Livello of their own. Even a plain "+" asks for a
    // number, and turns text into "#VALORE!".
    Valore fattore()
    {
        if (op('-') || op('+')) {
            const Livello livello(m_profondita);
            if (!livello.ok()) return fallito();
            const bool meno = op('-');
            ++m_pos;
            Valore v = fattore();
            Valore errore;
            const auto x = numero(v, errore);
            if (!x) return errore;
            return Valore::DiNumero(meno ? -*x : *x);
        }
        return primario();
    }

    Valore cella(const Token& t) { return m_leggi ? m_leggi(t.riga, t.colonna) : Valore {}; }

    Valore primario()
    {
        const Token* t = corrente();
        if (!t) return fallito();
        switch (t->tipo) {
        case Token::Numero:
            ++m_pos;
            return Valore::DiNumero(t->numero);
        case Token::Rif:
            ++m_pos;
            if (e(Token::DuePunti)) return fallito(); // a range is only a function's argument
            return cella(*t);
        case Token::Errore:
            ++m_pos;
            // An error written in the formula, as left by a lost reference, is a value and not a
            // reading failure: "#RIF!+1" gives "#RIF!".
            return Valore::DiErrore(m_testo.mid(t->inizio, t->lunghezza).toString());
        case Token::Aperta: {
            ++m_pos;
            Valore v = espressione();
            if (!e(Token::Chiusa)) return fallito();
            ++m_pos;
            return v;
        }
        case Token::Nome:
            return funzione();
        default:
            return fallito();
        }
    }

    // sum(range or expression, ...)
    Valore funzione()
    {
        // The name is judged only after the arguments have been read. An unknown function
        // therefore gives "#NOME?" as a value, without setting m_errore, provided its brackets and
        // arguments read well.
        const QString nome = m_testo.mid(corrente()->inizio, corrente()->lunghezza).toString();
        ++m_pos;
        if (!e(Token::Aperta)) return fallito();
        ++m_pos;
        const bool somma = nome.compare(QLatin1String("sum"), Qt::CaseInsensitive) == 0;
        double totale = 0;
        std::optional<Valore> errore;
        // Empty brackets are accepted: "sum()" gives 0.
        if (!e(Token::Chiusa)) {
            for (;;) {
                // Looks three tokens ahead, since a range is allowed only as a whole argument; a
                // lone reference goes through espressione like other expressions.
                if (e(Token::Rif) && m_pos + 2 < m_token.size()
                    && m_token[m_pos + 1].tipo == Token::DuePunti
                    && m_token[m_pos + 2].tipo == Token::Rif) {
                    const Token& a = m_token[m_pos];
                    const Token& b = m_token[m_pos + 2];
                    m_pos += 3;
                    // The corners may be written in either order: "d7:b2" covers the same cells as
                    // "b2:d7".
                    for (int r = std::min(a.riga, b.riga); r <= std::max(a.riga, b.riga); ++r) {
                        for (int c = std::min(a.colonna, b.colonna);
                             c <= std::max(a.colonna, b.colonna); ++c) {
                            Token t = a;
                            t.riga = r;
                            t.colonna = c;
                            const Valore v = cella(t);
                            // Within a range, text and empty cells are skipped, whereas text given
                            // as a single argument is an error. The first error found is kept
                            // while reading goes on, so that the rest of the formula is still
                            // checked.
                            if (v.tipo == Valore::Numero) totale += v.numero;
                            if (v.tipo == Valore::Errore && !errore) errore = v;
                        }
                    }
                } else {
                    const Valore v = espressione();
                    Valore e;
                    if (const auto x = numero(v, e)) {
                        totale += *x;
                    } else if (!errore) {
                        errore = e;
                    }
                }
                if (m_errore) return fallito();
                if (e(Token::Separatore)) {
                    ++m_pos;
                    continue;
                }
                break;
            }
        }
        if (!e(Token::Chiusa)) return fallito();
        ++m_pos;
        if (!somma) return Valore::DiErrore(kErroreNome);
        if (errore) return *errore;
        return Valore::DiNumero(totale);
    }

    // Marks the formula as unreadable. Moving the cursor to the end makes every e() and op()
    // false, so the loops of the callers still open stop at once, and valuta then discards
    // whatever value they built.
    Valore fallito()
    {
        m_errore = true;
        m_pos = m_token.size();
        return Valore::DiErrore(kErroreNome);
    }

    QStringView m_testo;
    QList<Token> m_token;
    const Lettore& m_leggi;
    qsizetype m_pos = 0;
    bool m_errore = false;
    int m_profondita = 0;
};

QString scriviRif(const Token& t, int riga, int colonna)
{
    QString nome = NomeColonna(colonna);
    if (t.minuscola) nome = nome.toLower();
    QString out;
    if (t.colonnaAssoluta) out += QLatin1Char('$');
    out += nome;
    if (t.rigaAssoluta) out += QLatin1Char('$');
    out += QString::number(riga);
    return out;
}

// Rewrites every reference and range of a formula: cambia receives the corners of each (a
// single reference as a range of one cell) and returns false when the reference is lost.
template <class F> QString riscrivi(const QString& formula, F cambia)
{
    // copiato is the end of the source text already dealt with; the stretch from there to the next
    // reference is copied as it stands.
    const QList<Token> token = leggiToken(formula);
    QString out;
    int copiato = 0;
    for (qsizetype i = 0; i < token.size(); ++i) {
        if (token[i].tipo != Token::Rif) continue;
        const Token& a = token[i];
        const bool zona = i + 2 < token.size() && token[i + 1].tipo == Token::DuePunti
            && token[i + 2].tipo == Token::Rif;
        // For a single reference both corners are the same token, so the end computed from b is
        // right in both cases.
        const Token& b = zona ? token[i + 2] : a;
        Rif da { a.riga, a.colonna }, al { b.riga, b.colonna };
        out += formula.mid(copiato, a.inizio - copiato);
        // A lost range leaves one "#RIF!" in place of both corners and the colon.
        if (!cambia(da, al, zona)) {
            out += kErroreRif;
        } else if (zona) {
            out += scriviRif(a, da.riga, da.colonna) + QLatin1Char(':')
                + scriviRif(b, al.riga, al.colonna);
        } else {
            out += scriviRif(a, da.riga, da.colonna);
        }
        copiato = b.inizio + b.lunghezza;
        // Passes the colon and the second corner, which would otherwise be rewritten a second time
        // as a single reference.
        if (zona) i += 2;
    }
    out += formula.mid(copiato);
    return out;
}

} // namespace

QString NomeColonna(int colonna)
{
    // 18278 is 26 + 676 + 17576, the number of names with one to three letters; the last is "ZZZ".
    if (colonna < 1 || colonna > 18278) return {};
    QString s;
    while (colonna > 0) {
        // There is no zero digit, hence the - 1 in both steps: 28 gives remainder 1, "B", then 27
        // / 26 = 1, "A", so "AB".
        const int resto = (colonna - 1) % 26;
        s.prepend(QChar('A' + resto));
        colonna = (colonna - 1) / 26;
    }
    return s;
}

QString NomeCella(int riga, int colonna)
{
    return NomeColonna(colonna) + QString::number(riga);
}

QString NomeZona(int riga1, int colonna1, int riga2, int colonna2)
{
    if (riga1 == riga2 && colonna1 == colonna2) return NomeCella(riga1, colonna1);
    return NomeCella(riga1, colonna1) + QLatin1Char(':') + NomeCella(riga2, colonna2);
}

std::optional<Rif> LeggiRif(QStringView testo)
{
    Token t {};
    const int l = leggiRif(testo, 0, t);
    // The reference must take up the whole text: "b2+1" begins with one but is refused.
    if (l == 0 || l != testo.size()) return std::nullopt;
    return Rif { t.riga, t.colonna };
}

Valore Calcola(const QString& formula, const Lettore& leggi)
{
    Valutatore v(formula, leggi);
    return v.valuta();
}

// Runs the formula on a sheet of empty cells and looks only at whether it could be read. "1/a1"
// divides by zero here, yet it is valid.
bool Valida(const QString& formula)
{
    const Lettore nulla = [](int, int) { return Valore {}; };
    Valutatore v(formula, nulla);
    v.valuta();
    return !v.errato();
}

QList<Zona> Riferimenti(const QString& formula)
{
    QList<Zona> out;
    // Uses the rewriting only as a way to visit the references; the new text is dropped. The
    // corners come out as written, not sorted.
    riscrivi(formula, [&](Rif& da, Rif& a, bool) {
        out.append({ da, a });
        return true;
    });
    return out;
}

QString Sposta(const QString& formula, Asse asse, int inizio, int n, int altroDa, int altroA)
{
    if (n == 0) return formula;
    const bool righe = asse == Asse::Righe;
    return riscrivi(formula, [&](Rif& da, Rif& a, bool) {
        // x is the coordinate that moves and y the other one, so the same code serves rows and
        // columns.
        int& x1 = righe ? da.riga : da.colonna;
        int& x2 = righe ? a.riga : a.colonna;
        const int y1 = righe ? da.colonna : da.riga;
        const int y2 = righe ? a.colonna : a.riga;
        // A range that sticks out of the band even in part is left alone, since only some of its
        // cells moved.
        if (altroDa > 0 && (std::min(y1, y2) < altroDa || std::max(y1, y2) > altroA)) return true;
        const int massimo = righe ? kRighe : kColonne;
        // Sorting one coordinate keeps the same rectangle, and the deletion below relies on x1
        // being the lower end.
        if (x1 > x2) std::swap(x1, x2);
        if (n > 0) {
            if (x1 >= inizio) x1 += n;
            if (x2 >= inizio) x2 += n;
            return x2 <= massimo;
        }
        // The deleted stretch is d1..d2: with inizio 5 and n -3 it is 5..7. A start inside it
        // moves to d1 and an end inside it to d1 - 1, so rows 3..6 become 3..4 and 6..9 become
        // 5..6. For 5..7 the ends cross, 5 and 4, and the reference is lost.
        const int d1 = inizio, d2 = inizio - n - 1;
        const int nuovo1 = x1 < d1 ? x1 : (x1 > d2 ? x1 + n : d1);
        const int nuovo2 = x2 < d1 ? x2 : (x2 > d2 ? x2 + n : d1 - 1);
        x1 = nuovo1;
        x2 = nuovo2;
        return x2 >= x1;
    });
}

QString Trasla(const QString& formula, int dr, int dc)
{
    const QList<Token> token = leggiToken(formula);
    QString out;
    int copiato = 0;
    for (qsizetype i = 0; i < token.size(); ++i) {
        if (token[i].tipo != Token::Rif) continue;
        const Token& t = token[i];
        // Each part is held by its own "$": one row down and one column right, "$b2" becomes
        // "$b3". The corners of a range are moved one by one, the colon being copied as ordinary
        // text.
        const int r = t.rigaAssoluta ? t.riga : t.riga + dr;
        const int c = t.colonnaAssoluta ? t.colonna : t.colonna + dc;
        out += formula.mid(copiato, t.inizio - copiato);
        const bool dentro = r >= 1 && r <= kRighe && c >= 1 && c <= kColonne;
        out += dentro ? scriviRif(t, r, c) : kErroreRif;
        copiato = t.inizio + t.lunghezza;
    }
    out += formula.mid(copiato);
    return out;
}

namespace {

Valore valoreDi(const Cella& c)
{
    switch (c.tipo) {
    case Cella::Testo:
        return Valore::DiTesto(c.testo);
    case Cella::Numero:
        return Valore::DiNumero(c.numero);
    default:
        return {};
    }
}

// A formula cell whose readings are being followed, on a list of its own rather than on the
// call stack. The cycles are found as strongly connected groups (Tarjan): each cell met is
// numbered, and `minimo` is the lowest number reached from it among the cells still open.
struct Passo {
    Posto posto;
    QList<Posto> letti; // the formula cells it reads that are not worked out yet
    // Index of the next cell to follow in letti; the walk picks up here after the cells it went
    // into are finished.
    qsizetype prossimo = 0;
    int numero = 0;
    int minimo = 0;
    // Kept apart because a cell reading itself does not lower minimo, and its group of one would
    // look like no cycle.
    bool leggeSeStessa = false;
};

} // namespace

Valore ValoriFoglio::valore(int riga, int colonna)
{
    const auto i = m_celle.find({ riga, colonna });
    if (i == m_celle.end()) return {};
    if (i->second.tipo != Cella::Formula) return valoreDi(i->second);
    // Works out this cell and, on the way, the formula cells it depends on, so later calls find
    // those ready.
    if (!m_fatti.contains(i->first)) calcolaDa(i->first);
    return m_fatti.value(i->first);
}

Valore ValoriFoglio::letto(int riga, int colonna) const
{
    const auto i = m_celle.find({ riga, colonna });
    if (i == m_celle.end()) return {};
    if (i->second.tipo != Cella::Formula) return valoreDi(i->second);
    // Every formula a formula reads is worked out first; only one that does not read, whose
    // value is an error whatever it reads, may meet one that is not.
    return m_fatti.value(i->first);
}

QList<Posto> ValoriFoglio::daCalcolare(const Cella& c) const
{
    QList<Posto> out;
    // A formula that cannot be read gives an error whatever its cells hold, so it waits for none
    // and takes part in no cycle.
    if (!Valida(c.formula)) return out;
    for (const Zona& z : Riferimenti(c.formula)) {
        const int riga2 = std::max(z.da.riga, z.a.riga);
        const int colonna1 = std::min(z.da.colonna, z.a.colonna);
        const int colonna2 = std::max(z.da.colonna, z.a.colonna);
        // Only the cells stored within the range, skipping from row to row.
        auto i = m_celle.lower_bound({ std::min(z.da.riga, z.a.riga), colonna1 });
        while (i != m_celle.end() && i->first.first <= riga2) {
            const auto [r, col] = i->first;
            if (col < colonna1) {
                i = m_celle.lower_bound({ r, colonna1 });
            } else if (col > colonna2) {
                // The map is sorted by row and then column, so the search jumps to the next row's
                // first column: for "b2:c4", a cell in d2 leads on to b3.
                i = m_celle.lower_bound({ r + 1, colonna1 });
            } else {
                // A cell read twice is listed twice; calcolaDa has numbered it by the second time
                // and does not enter it again.
                if (i->second.tipo == Cella::Formula && !m_fatti.contains(i->first))
                    out.append(i->first);
                ++i;
            }
        }
    }
    return out;
}

// Walks the readings depth first, with passi in place of the call stack. A cell is worked out when
// its readings are finished; cells that read one another are closed together. With a1 reading b1
// and b1 reading a1, a1 is number 0 and b1 number 1; b1 meets the open a1 and gets minimo 0, so it
// stays open until a1 closes the group, and both give "#CICLO!".
void ValoriFoglio::calcolaDa(Posto inizio)
{
    const Lettore leggi = [this](int r, int c) { return letto(r, c); };
    QHash<Posto, int> numeri; // the cells met
    QSet<Posto> aperte; // met and not worked out yet
    QList<Posto> attese; // the open cells, in the order met
    std::vector<Passo> passi;
    auto entra = [&](Posto p) {
        const int n = int(numeri.size());
        numeri.insert(p, n);
        aperte.insert(p);
        attese.append(p);
        passi.push_back({ p, daCalcolare(m_celle.at(p)), 0, n, n, false });
    };
    entra(inizio);
    while (!passi.empty()) {
        Passo& passo = passi.back();
        if (passo.prossimo < passo.letti.size()) {
            // Copied, and prossimo advanced, before entra, whose push_back may move the steps in
            // memory.
            const Posto p = passo.letti[passo.prossimo++];
            if (p == passo.posto) {
                passo.leggeSeStessa = true;
            } else if (const auto n = numeri.constFind(p); n == numeri.constEnd()) {
                entra(p); // passo is no longer valid
            } else if (aperte.contains(p)) {
                // Only an open cell can belong to the same cycle; one already worked out is simply
                // ready to be read.
                passo.minimo = std::min(passo.minimo, *n);
            }
            continue;
        }
        const Passo fatto = std::move(passo);
        passi.pop_back();
        // The reader inherits the lowest number reached. A finished group does not disturb it,
        // since its minimo is higher than the reader's own number.
        if (!passi.empty()) passi.back().minimo = std::min(passi.back().minimo, fatto.minimo);
        // It reaches a cell met earlier, so it stays in attese until that cell closes the group.
        if (fatto.minimo != fatto.numero) continue;
        // The cells from this one on read one another: a cycle, unless it is this one alone
        // and it does not read itself.
        const qsizetype da = attese.lastIndexOf(fatto.posto);
        const bool ciclo = fatto.leggeSeStessa || da < attese.size() - 1;
        for (qsizetype k = da; k < attese.size(); ++k) {
            aperte.remove(attese[k]);
            if (ciclo) m_fatti.insert(attese[k], Valore::DiErrore(kErroreCiclo));
        }
        attese.resize(da);
        if (ciclo) continue;
        // The formula cells it reads have been closed by now, so letto finds their values.
        const Valore v = Calcola(m_celle.at(fatto.posto).formula, leggi);
        m_fatti.insert(fatto.posto, v.tipo == Valore::Vuoto ? Valore::DiNumero(0) : v);
    }
}

namespace {
// Pairs of our error names and the outside ones. "#DIV/0!" is the same in both and needs no entry.
const std::pair<const char*, const char*> kErrori[] = {
    { "#RIF!", "#REF!" },
    { "#NOME?", "#NAME?" },
    { "#VALORE!", "#VALUE!" },
    { "#CICLO!", "#REF!" },
};
} // namespace

QString VersoEsterno(const QString& formula)
{
    // Upper case first, since the replacement below is case-sensitive and an error may have been
    // typed in lower case.
    QString f = formula.toUpper();
    for (const auto& [nostro, loro] : kErrori)
        f.replace(QLatin1String(nostro), QLatin1String(loro));
    return f;
}

QString DaEsterno(const QString& formula)
{
    QString f = formula;
    for (const auto& [nostro, loro] : kErrori) {
        // Two of our names share "#REF!"; coming back it is read as "#RIF!".
        if (QLatin1String(nostro) == QLatin1String("#CICLO!")) continue;
        f.replace(QLatin1String(loro), QLatin1String(nostro), Qt::CaseInsensitive);
    }
    return f;
}

} // namespace formule
