#pragma once
// VAT register lines written by hand, one a click, into the purchase, sales or receipts register,
// numbered from the register's counter under the registration lock.

#include "archivio/errori.h"
#include "iva/registri/finestraregistro.h"

class CampoData;
class CampoNumero;
class CampoTesto;
class QFrame;
class QLabel;
class QPushButton;
struct RecCiva;

class RMIVA : public FinestraRegistro {
    Q_OBJECT
public:
    RMIVA();

    QLabel* Label1;
    CampoTesto* text1; // register number
    QLabel* Label9;
    CampoData* text9; // registration date
    QLabel* Label2;
    CampoNumero* text2; // document number
    QLabel* Label3;
    CampoData* text3; // document date
    QLabel* Label4;
    CampoNumero* text4; // protocol
    QLabel* Label5;
    CampoTesto* text5; // party
    QLabel* Label6;
    CampoNumero* text6; // taxable amount
    QLabel* Label7;
    CampoTesto* text7; // VAT code
    QLabel* Label8;
    CampoNumero* text8; // VAT amount
    QFrame* Line1;
    QFrame* Line2;
    QPushButton* Command1; // "&Registra"
    QPushButton* Command2; // "&Annulla"

    void Option1_Click();
    void option2_Click();
    void Option3_Click();
    void TEXT1_LostFocus();
    void text9_GotFocus();
    void Text9_LostFocus();
    void text3_GotFocus();
    void text3_LostFocus();
    void Text5_LostFocus();
    void text7_LostFocus();
    void Command1_Click();
    void Command2_Click();

private:
    bool Text9_Valido() const;
    bool text3_Valido() const;
    bool Text5_Valido() const;
    bool text7_Valido() const;
    // The party typed, looked up by description: found with its number, or absent (with a beep)
    // when it is not an account of the register's levels.
    EsitoChiave parteValida(QString& numero) const;
    // The VAT code typed, read into `letto`; a code not in the table beeps.
    EsitoChiave codiceValido(RecCiva& letto) const;
    // A beep and the error box.
    static void avviso(const QString& testo);
    void errore(const QString& testo, QWidget* campo);
    // The purchase protocol within what the register's keys hold, told otherwise.
    bool protocolloValido() const;
};
