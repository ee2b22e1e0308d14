#pragma once
// The month calendar of the windows: Italian day initials "D L M M G V S" with Sunday first,
// month names "Gennaio" to "Dicembre", days from 1 January 1900 on (so that every day has a
// positive serial).

#include <QCalendarWidget>

class Calendario : public QCalendarWidget {
    Q_OBJECT
public:
    explicit Calendario(QWidget* parent = nullptr);

    // The month names on the navigation bar and its month menu.
    static QString NomeMese(int mese);

protected:
    void changeEvent(QEvent* e) override;

private:
    void nomiMesi();
};
