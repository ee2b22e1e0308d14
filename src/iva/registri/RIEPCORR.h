#pragma once
// The receipts of a range of document dates summed rate by rate, on the screen: taxable amount,
// VAT and their sum per rate text as stored, and the grand total.

#include <QList>
#include <QWidget>

class CampoData;
class QLabel;
class QPushButton;
class QScrollArea;
class QShowEvent;

class RIEPCORR : public QWidget {
    Q_OBJECT
public:
    RIEPCORR();

    QLabel* Label1; // "Dalla data:"
    QLabel* Label2; // "Alla data:"
    CampoData* TEXT1;
    CampoData* text2;
    // The headings; the data rows below them scroll when there are more than seven rates.
    QLabel* intestazione[4];
    QLabel* Label3; // the grand total
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    // The cells of data row r (from 1): rate, total, taxable amount, VAT.
    int righe() const { return int(m_righe.size()); }
    QStringList riga(int r) const;
    QScrollArea* griglia() const { return m_griglia; }

    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();
    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Riga {
        QLabel* Aliquota;
        QLabel* Totale;
        QLabel* imponibile;
        QLabel* Iva;
    };
    void Form_Load();
    bool TEXT1_Valido() const;
    void svuotaGriglia();
    Riga& rigaGriglia(int r);

    QScrollArea* m_griglia;
    QWidget* m_celle;
    QList<Riga> m_righe;
    bool m_caricata = false;
};
