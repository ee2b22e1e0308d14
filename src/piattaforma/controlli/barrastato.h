#pragma once
// A status bar of text panels, numbered from 1, whose widths keep the given proportions.

#include <QList>
#include <QStatusBar>
#include <QString>

class QLabel;

class BarraStato : public QStatusBar {
    Q_OBJECT
public:
    explicit BarraStato(const QList<int>& larghezze, QWidget* parent = nullptr);

    int pannelli() const { return int(m_pannelli.size()); }
    QLabel* pannello(int n) const; // nullptr outside 1 to pannelli()
    QString testo(int n) const;
    void imposta(int n, const QString& testo);

    // A passing message, shown for a few seconds in place of the panels of the status bar of
    // every main window, without a box. Nothing happens where there is none.
    static void Avvisa(const QString& testo);

signals:
    void pannelloDoppioClic(int n);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QList<QLabel*> m_pannelli;
};
