#pragma once
// The period a settlement covers (a month, a quarter or the whole year) and the three frames
// in which the settlement windows choose it.

#include <QString>

#include <array>

class QGroupBox;
class QRadioButton;
class QWidget;

struct Periodo {
    enum class Tipo { Mensile, Trimestrale, Anno };
    Tipo tipo = Tipo::Mensile;
    int mese = 1; // 1 to 12, for a monthly period
    int trimestre = 1; // 1 to 4, for a quarterly one

    static Periodo Mese(int m) { return { Tipo::Mensile, m, (m + 2) / 3 }; }
    static Periodo Trimestre(int t) { return { Tipo::Trimestrale, 3 * t - 2, t }; }
    static Periodo Anno() { return { Tipo::Anno, 12, 4 }; }

    // The month as the registers keep it: "01" to "12".
    QString MeseTesto() const;
    // Whether a register line of month `mese` ("mm") lies in the period.
    bool Comprende(const QString& meseRiga) const;
    // Whether it lies from January up to the period's end.
    bool FinoAFine(const QString& meseRiga) const;
    // The carried slot of si the period's balance goes to (the month, or the quarter).
    int Casella() const;
    // The slot its previous balance comes from: the period before, or the previous-year credit
    // for January and the first quarter.
    int CasellaPrecedente() const;
};

// "Iva" (Mensile/Trimestrale), "Mese" and "Trimestre", placed as the periodic settlement has
// them; windows with the same frames may move them. mese[1] to mese[12] and trim[1] to trim[4].
struct CorniciPeriodo {
    explicit CorniciPeriodo(QWidget* finestra);

    QGroupBox* Frame1; // "Iva"
    QRadioButton* Option1; // "Mensile"
    QRadioButton* Option2; // "Trimestrale"
    QGroupBox* Frame2; // "Mese"
    std::array<QRadioButton*, 13> mese {};
    QGroupBox* Frame3; // "Trimestre"
    std::array<QRadioButton*, 5> trim {};

    void Option1_Click();
    void option2_Click();
    // "Mensile", and the month of today by the clock with its quarter.
    void PreimpostaPeriodo();
    // What the ticks say.
    Periodo PeriodoScelto() const;
};
