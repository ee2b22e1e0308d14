/*
 * Makes a window from its name by trying a factory from ImpostaFabbrica, then the table's
 * function, then a placeholder with the caption.
 */
#include "shell/moduli.h"

#include "shell/segnaposto.h"

#include <QHash>

namespace moduli {
namespace {

std::span<const Modulo>& tabella()
{
    // Holds only a view; the entries stay in the caller's array. Until ImpostaTabella runs it is
    // empty and no name is found.
    static std::span<const Modulo> t;
    return t;
}

const Modulo* modulo(const QString& nome)
{
    for (const Modulo& m : tabella()) {
        if (nome == QLatin1String(m.nome)) return &m;
    }
    return nullptr;
}

QHash<QString, std::function<QWidget*()>>& sostituite()
{
    static QHash<QString, std::function<QWidget*()>> s;
    return s;
}

} // namespace

void ImpostaTabella(std::span<const Modulo> t)
{
    tabella() = t;
}

QWidget* Crea(const QString& nome)
{
    QWidget* w = nullptr;
    const Modulo* m = modulo(nome);
    // value() gives an empty function for a name with no override, so the test fails and the table
    // decides.
    if (auto f = sostituite().value(nome))
        w = f();
    else if (m && m->crea)
        w = m->crea();
    else
        w = new Segnaposto(nome, Titolo(nome));
    w->setObjectName(nome);
    return w;
}

QString Titolo(const QString& nome)
{
    const Modulo* m = modulo(nome);
    return m ? QString::fromUtf8(m->titolo) : QString();
}

namespace prova {

void ImpostaFabbrica(const QString& nome, std::function<QWidget*()> fabbrica)
{
    if (fabbrica)
        sostituite().insert(nome, std::move(fabbrica));
    else
        sostituite().remove(nome);
}

} // namespace prova

} // namespace moduli
