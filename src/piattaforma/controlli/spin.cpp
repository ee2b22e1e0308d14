/*
 * Builds two stacked arrow buttons that step an integer by one within its bounds. A click goes
 * through passo, which moves the value and raises Change if it moved, and then raises SpinUp or
 * SpinDown, so that their handlers already read the new value. Values and bounds set from code
 * pass through the same clamp but raise no signal.
 */
#include "piattaforma/controlli/spin.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

PulsanteSpin::PulsanteSpin(QWidget* parent)
    : QWidget(parent)
    , m_su(new QToolButton(this))
    , m_giu(new QToolButton(this))
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (QToolButton* b : { m_su, m_giu }) {
        // Holding an arrow down repeats clicked, and so the step and its signals.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        l->addWidget(b);
    }
    m_su->setArrowType(Qt::UpArrow);
    m_giu->setArrowType(Qt::DownArrow);
    connect(m_su, &QToolButton::clicked, this, [this] {
        passo(1);
        emit SpinUp();
    });
    connect(m_giu, &QToolButton::clicked, this, [this] {
        passo(-1);
        emit SpinDown();
    });
}

void PulsanteSpin::impostaValore(int valore)
{
    m_valore = std::clamp(valore, m_minimo, m_massimo);
}

void PulsanteSpin::impostaMinimo(int minimo)
{
    m_minimo = minimo;
    // Moved before the clamp, because std::clamp needs a lower bound not above the upper one: with
    // bounds 1 and 10, a minimum of 20 makes both 20, and the value too.
    m_massimo = std::max(m_massimo, minimo);
    impostaValore(m_valore);
}

void PulsanteSpin::impostaMassimo(int massimo)
{
    m_massimo = massimo;
    m_minimo = std::min(m_minimo, massimo);
    impostaValore(m_valore);
}

void PulsanteSpin::passo(int delta)
{
    const int prima = m_valore;
    impostaValore(m_valore + delta);
    // At a bound the clamp gives the old value back (with minimum 1, a step down from 1 stays at
    // 1), and no Change is raised.
    if (m_valore != prima) emit Change();
}
