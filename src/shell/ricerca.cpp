/*
 * Opens search windows from entry fields by means of event filters. Collega gives a field a Tasti,
 * which answers F5 and F9, and a Fuoco, which shows and clears the status bar hint. Names are
 * resolved first among the factories given to Imposta, then in the program's table. Field and
 * window exchange their text through the two globals below.
 */
#include "shell/ricerca.h"

#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/modale.h"
#include "shell/barra.h"

#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

QString gChiaveRicerca;
QString gRisultatoRicerca;

namespace ricerca {
namespace {

std::span<const Voce>& tabella()
{
    static std::span<const Voce> t;
    return t;
}

Fabbrica dallaTabella(const QString& nome)
{
    for (const Voce& f : tabella()) {
        // An entry without a function is passed over, so Registrata reports its window as not
        // registered.
        if (f.crea && nome == QLatin1String(f.nome)) return f.crea;
    }
    return {};
}

QHash<QString, Fabbrica>& sostituite()
{
    static QHash<QString, Fabbrica> s;
    return s;
}

Fabbrica fabbrica(const QString& nome)
{
    const Fabbrica f = sostituite().value(nome);
    return f ? f : dallaTabella(nome);
}

// A child of the field it watches, so it is deleted along with it.
class Tasti : public QObject {
public:
    Tasti(QLineEdit* campo, std::function<QString()> f5, QString f9, std::function<void()> dopo)
        : QObject(campo)
        , m_campo(campo)
        , m_f5(std::move(f5))
        , m_f9(std::move(f9))
        , m_dopo(std::move(dopo))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const int tasto = static_cast<QKeyEvent*>(e)->key();
        // Asked on each key press, not only on F5, so the function should be quick and change
        // nothing. The test matters because calling an empty std::function throws.
        const QString f5 = m_f5 ? m_f5() : QString();
        if (tasto == Qt::Key_F5 && !f5.isEmpty()) {
            cerca(f5, true);
            return true;
        }
        if (tasto == Qt::Key_F9 && !m_f9.isEmpty()) {
            cerca(m_f9, false);
            return true;
        }
        return false;
    }

private:
    void cerca(const QString& finestra, bool consegna)
    {
        // Checked before the field is emptied, so a key without a window does not cost the user
        // the text typed.
        if (!Registrata(finestra)) return;
        // The field may be deleted while the modal window is open, and this object with it. After
        // Mostra the local pointer is therefore tested before a member is used.
        QPointer<QLineEdit> campo(m_campo);
        if (consegna) {
            gChiaveRicerca = m_campo->text();
            m_campo->clear();
        }
        Mostra(finestra);
        if (!campo) return;
        // Written even when empty. With "ros" in the field, F5 hands over "ros" and clears it;
        // picking "1204" puts that in, giving up leaves the field blank.
        campo->setText(gRisultatoRicerca);
        // A value picked is one the window took: it needs no check of the field before a save.
        if (!gRisultatoRicerca.isEmpty()) focus::Preso(campo);
        if (m_dopo) m_dopo();
    }

    QLineEdit* m_campo;
    std::function<QString()> m_f5;
    QString m_f9;
    std::function<void()> m_dopo;
};

class Fuoco : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            MostraSuggerimentoF5();
            // False lets the field handle its own focus event; the filter only watches.
            return false;
        }
        if (e->type() != QEvent::FocusOut) return false;
        // A search window, a box or a menu in front of the field does not take the hint away.
        if (!focus::Passeggero(static_cast<QFocusEvent*>(e)->reason())) CancellaSuggerimentoF5();
        return false;
    }
};

} // namespace

void ImpostaTabella(std::span<const Voce> t)
{
    tabella() = t;
}

void Imposta(const QString& finestra, Fabbrica f)
{
    if (f)
        sostituite().insert(finestra, std::move(f));
    else
        sostituite().remove(finestra);
}

bool Registrata(const QString& finestra)
{
    return bool(fabbrica(finestra));
}

bool Mostra(const QString& finestra)
{
    const Fabbrica crea = fabbrica(finestra);
    if (!crea) return false;
    // A window that deletes itself on closing turns this pointer null, and the delete below then
    // does nothing.
    QPointer<QWidget> w(crea());
    if (w) MostraModale(w);
    delete w;
    return true;
}

void Collega(QLineEdit* campo, const QString& finestraF5, const QString& finestraF9,
    std::function<void()> dopo)
{
    std::function<QString()> f5;
    // With no name f5 stays empty, and Tasti lets the F5 key through to the field.
    if (!finestraF5.isEmpty()) f5 = [finestraF5] { return finestraF5; };
    Collega(campo, std::move(f5), finestraF9, std::move(dopo));
}

void Collega(QLineEdit* campo, std::function<QString()> finestraF5, const QString& finestraF9,
    std::function<void()> dopo)
{
    campo->installEventFilter(new Tasti(campo, std::move(finestraF5), finestraF9, std::move(dopo)));
    Suggerimento(campo);
}

void Suggerimento(QWidget* campo)
{
    campo->installEventFilter(new Fuoco(campo));
}

} // namespace ricerca
