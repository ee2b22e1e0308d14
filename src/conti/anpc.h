#pragma once
// Deletion of one chart entry, named by its description, after a confirmation (anpc1). The
// entries the program sets up, entries with amounts and mastri or conti with entries under
// them are refused.

#include <QDialog>

class CampoTesto;
class QPushButton;
struct RecPc;

class anpc : public QDialog {
    Q_OBJECT
public:
    anpc();

    CampoTesto* text1;
    QPushButton* Command1; // "&Elimina"
    QPushButton* Command2; // "&Annulla"

    void TEXT1_LostFocus();
    // The entry named is one that may be deleted: refusing it, the user is told why.
    bool text1_Valido() const;
    void Command1_Click();
    void Command2_Click();

    // False, after the refusal's box, when the entry under that number cannot be deleted: one
    // of the program's own, one with amounts, or (figli) a mastro or conto with entries under it.
    static bool Annullabile(const QString& numero, const RecPc& voce, bool figli);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* e) override;

private:
    // The entry check after F5 and on leaving the field; false when it refused, with the focus
    // back in the field.
    bool controlla();
    // The judgement of text1_Valido; the entry's number goes to numero only when it is found, its
    // record to voce.
    bool text1_Valido(QString& numero, RecPc& voce) const;
    bool m_caricata = false;
};
