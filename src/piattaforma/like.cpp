/*
 * Tells whether a whole text fits a pattern with wildcards. elementi first turns the pattern into
 * a list, one entry for each wildcard, bracketed set or plain character; Like then applies the
 * entries in order, tracking which beginnings of the text they can cover. Nothing is tried twice,
 * so several "*" cost no backtracking.
 */
#include "piattaforma/like.h"

#include "piattaforma/runtime.h"

#include <QList>

#include <utility>

namespace {

struct Elemento {
    enum Tipo { Stella, Uno, Cifra, Insieme, Carattere };
    Elemento(Tipo t, QChar carattere = QChar())
        : tipo(t)
        , c(carattere)
    {
    }

    Tipo tipo;
    QChar c;
    bool negato = false;
    QList<std::pair<QChar, QChar>> intervalli;

    bool accetta(QChar x) const
    {
        switch (tipo) {
        case Uno:
            return true;
        case Cifra:
            return x >= QLatin1Char('0') && x <= QLatin1Char('9');
        case Carattere:
            return x == c;
        case Insieme: {
            // With no intervals dentro stays false: "[]" accepts nothing and "[!]" any one
            // character.
            bool dentro = false;
            for (const auto& [da, a] : intervalli) dentro = dentro || (x >= da && x <= a);
            return dentro != negato;
        }
        // A star takes a run of characters, not one, so Like handles it without calling accetta.
        case Stella:
            break;
        }
        return false;
    }
};

QList<Elemento> elementi(const QString& modello)
{
    QList<Elemento> out;
    for (qsizetype i = 0; i < modello.size(); ++i) {
        const QChar c = modello[i];
        if (c == QLatin1Char('*')) {
            out.append(Elemento(Elemento::Stella));
        } else if (c == QLatin1Char('?')) {
            out.append(Elemento(Elemento::Uno));
        } else if (c == QLatin1Char('#')) {
            out.append(Elemento(Elemento::Cifra));
        } else if (c == QLatin1Char('[')) {
            // The first "]" closes the set, and wildcards inside are plain characters: "[*]"
            // accepts a star. An unclosed set throws.
            const qsizetype fine = modello.indexOf(QLatin1Char(']'), i + 1);
            if (fine < 0) throw ErroreRuntime(93);
            Elemento e(Elemento::Insieme);
            QString lista = modello.mid(i + 1, fine - i - 1);
            if (lista.startsWith(QLatin1Char('!'))) {
                e.negato = true;
                lista.remove(0, 1);
            }
            for (qsizetype j = 0; j < lista.size(); ++j) {
                // A "-" makes an interval only between two characters; first or last in the list
                // it stands for itself, as in "[a-]".
                if (j + 2 < lista.size() && lista[j + 1] == QLatin1Char('-')) {
                    e.intervalli.append({ lista[j], lista[j + 2] });
                    j += 2;
                } else {
                    e.intervalli.append({ lista[j], lista[j] });
                }
            }
            out.append(e);
            i = fine;
        } else {
            out.append(Elemento(Elemento::Carattere, c));
        }
    }
    return out;
}

} // namespace

bool Like(const QString& testo, const QString& modello)
{
    const QList<Elemento> m = elementi(modello);
    // coperto[j]: the elements read so far cover the first j characters of the text.
    QList<bool> coperto(testo.size() + 1, false);
    // Before any element only the empty beginning is covered, so an empty pattern fits only an
    // empty text.
    coperto[0] = true;
    for (const Elemento& e : m) {
        QList<bool> dopo(testo.size() + 1, false);
        if (e.tipo == Elemento::Stella) {
            // A star may take nothing or more, so every length from the first covered one on
            // becomes covered: with "a*c" on "abc", length 1 becomes 1, 2 and 3.
            bool raggiunto = false;
            for (qsizetype j = 0; j <= testo.size(); ++j) {
                raggiunto = raggiunto || coperto[j];
                dopo[j] = raggiunto;
            }
        } else {
            // Other elements take exactly one character, so dopo[0] stays false.
            for (qsizetype j = 0; j < testo.size(); ++j)
                dopo[j + 1] = coperto[j] && e.accetta(testo[j]);
        }
        coperto = std::move(dopo);
    }
    return coperto[testo.size()];
}
