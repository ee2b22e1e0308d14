#pragma once
// A spin button: two arrows and a value kept within its bounds, with no text of its own (a
// label beside it shows what the window wants). Every click raises SpinUp or SpinDown; a
// click that moves the value also raises Change.

#include <QWidget>

class QToolButton;

class PulsanteSpin : public QWidget {
    Q_OBJECT
public:
    explicit PulsanteSpin(QWidget* parent = nullptr);

    int valore() const { return m_valore; }
    void impostaValore(int valore); // kept within the bounds; raises no event
    int minimo() const { return m_minimo; }
    int massimo() const { return m_massimo; }
    // A bound that crosses the other moves it too; the value follows into the bounds.
    void impostaMinimo(int minimo);
    void impostaMassimo(int massimo);

    QToolButton* su() const { return m_su; }
    QToolButton* giu() const { return m_giu; }

signals:
    void SpinUp();
    void SpinDown();
    void Change();

private:
    void passo(int delta);

    QToolButton* m_su;
    QToolButton* m_giu;
    int m_valore = 1;
    int m_minimo = 1;
    int m_massimo = 32767;
};
