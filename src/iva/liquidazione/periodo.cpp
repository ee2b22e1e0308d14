/*
 * Decides which register lines belong to a month, quarter or year, maps that period to a
 * carried-balance slot, and runs the radio buttons that choose it. The click handlers only enable
 * one frame and disable the other; ticks in the disabled frame stay, and PeriodoScelto reads them
 * too, with Option2 deciding which value counts.
 */
#include "iva/liquidazione/periodo.h"

#include "piattaforma/controlli/finestre.h"
#include "piattaforma/runtime.h"

#include <QGroupBox>
#include <QRadioButton>

QString Periodo::MeseTesto() const
{
    // The leading zero lets FinoAFine compare months as text: "09" sorts before "10", while a bare
    // "9" would sort after it.
    return QString::number(mese).rightJustified(2, QLatin1Char('0'));
}

bool Periodo::Comprende(const QString& meseRiga) const
{
    switch (tipo) {
    case Tipo::Mensile:
        return meseRiga == MeseTesto();
    case Tipo::Trimestrale:
        // Quarter 2 runs from 3 * 2 - 2 = 4 to 6, so it matches "04", "05" and "06".
        for (int m = 3 * trimestre - 2; m <= 3 * trimestre; ++m)
            if (meseRiga == QString::number(m).rightJustified(2, QLatin1Char('0'))) return true;
        return false;
    case Tipo::Anno:
        break;
    }
    return true;
}

bool Periodo::FinoAFine(const QString& meseRiga) const
{
    switch (tipo) {
    case Tipo::Mensile:
        return meseRiga <= MeseTesto();
    case Tipo::Trimestrale:
        // Quarter 2 accepts months below 7, that is up to June.
        return Val(meseRiga) < 3 * trimestre + 1;
    case Tipo::Anno:
        break;
    }
    return true;
}

int Periodo::Casella() const
{
    return tipo == Tipo::Trimestrale ? trimestre : mese;
}

int Periodo::CasellaPrecedente() const
{
    // 13 must stay equal to saldiiva::kCreditoPrecedente.
    if (tipo == Tipo::Anno) return 13;
    const int n = Casella();
    return n == 1 ? 13 : n - 1;
}

CorniciPeriodo::CorniciPeriodo(QWidget* finestra)
    : Frame1(new QGroupBox(QStringLiteral("Iva"), finestra))
    , Option1(new QRadioButton(QStringLiteral("Mensile"), Frame1))
    , Option2(new QRadioButton(QStringLiteral("Trimestrale"), Frame1))
    , Frame2(new QGroupBox(QStringLiteral("Mese"), finestra))
    , Frame3(new QGroupBox(QStringLiteral("Trimestre"), finestra))
{
    // The names count from 0 and the buttons from 1, so mese[0] and trim[0] stay null and loops
    // must start at 1.
    static const char* const nomi[] = { "Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio",
        "Giugno", "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre" };
    CollocaTwips(Frame1, 360, 240, 1695, 1095);
    CollocaTwips(Option1, 120, 360, 1335, 255);
    CollocaTwips(Option2, 120, 720, 1335, 255);
    CollocaTwips(Frame2, 2280, 240, 2955, 2055);
    for (int m = 1; m <= 12; ++m) {
        mese[m] = new QRadioButton(QString::fromLatin1(nomi[m - 1]), Frame2);
        // Two columns of six: August (m = 8) lands in the right one at 360 + 240 * 1 = 600.
        CollocaTwips(mese[m], m <= 6 ? 120 : 1440, 360 + 240 * ((m - 1) % 6), 1440, 255);
    }
    CollocaTwips(Frame3, 5280, 240, 1095, 1455);
    for (int t = 1; t <= 4; ++t) {
        trim[t] = new QRadioButton(QStringLiteral(" %1°").arg(t), Frame3);
        CollocaTwips(trim[t], 120, 360 + 240 * (t - 1), 855, 255);
    }
    QObject::connect(Option1, &QRadioButton::clicked, Option1, [this] { Option1_Click(); });
    QObject::connect(Option2, &QRadioButton::clicked, Option2, [this] { option2_Click(); });
}

void CorniciPeriodo::Option1_Click()
{
    if (!Option1->isChecked()) return;
    Frame3->setEnabled(false);
    Frame2->setEnabled(true);
}

void CorniciPeriodo::option2_Click()
{
    if (!Option2->isChecked()) return;
    Frame3->setEnabled(true);
    Frame2->setEnabled(false);
}

void CorniciPeriodo::PreimpostaPeriodo()
{
    Option1->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly to set the frames.
    Option1_Click();
    const int m = orologio::Oggi().month();
    mese[m]->setChecked(true);
    // May gives (5 + 2) / 3 = 2, the second quarter.
    trim[(m + 2) / 3]->setChecked(true);
}

Periodo CorniciPeriodo::PeriodoScelto() const
{
    Periodo p;
    for (int m = 1; m <= 12; ++m)
        if (mese[m]->isChecked()) p.mese = m;
    for (int t = 1; t <= 4; ++t)
        if (trim[t]->isChecked()) p.trimestre = t;
    p.tipo = Option2->isChecked() ? Periodo::Tipo::Trimestrale : Periodo::Tipo::Mensile;
    return p;
}
