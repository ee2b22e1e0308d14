#pragma once
// The purchase document windows (invoice and supplier credit note, entered in lire or in euro,
// or revised): one window whose differences come from a descriptor. "&Registra" hands the
// boxes to the one purchase save with the window's profile.

#include "archivio/record.h"
#include "primanota/acquisti/acquisto.h"

#include <QWidget>
#include <array>

class CampoData;
class CampoNumero;
class CampoTesto;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class RigheDocumento;

namespace acquisti {

struct DescrittoreFinestra {
    const char* nome; // "MCFA"
    const char* titolo;
    const Profilo* profilo; // kind and mode of the document, positions of its save
    const char* etichettaImporto; // the total's caption
    const char* etichettaRifData; // "Data" or "Data:" (credit notes)
    int lunghezzaDescrizione; // characters Descrizione takes
    int aiuto; // the help topic of F1
    bool selezionaConto; // Fornitore and Contropartita select their text on entry
    const char* descrizione; // Descrizione on opening (nullptr: empty, a revision's)
    bool selezionaTesti; // N. doc. and Descrizione select their text on entry
    int posizioneProposta; // where a failed read of the protocol counter is reported; 0: no
                           // proposal (revisions)
    bool selezionaProtocollo; // Protocollo selects its text on entry (instead of a proposal)
    // Revisions: where the reads of the loading are reported (the first journal line, the
    // supplier); 0 in the entry windows.
    int posizioneRiga = 0;
    int posizioneFornitore = 0;
};

} // namespace acquisti

class FinestraAcquisto : public QWidget {
    Q_OBJECT
public:
    QLabel* Label1; // "Data reg.:"
    CampoData* text1;
    QLabel* LabelRegistro; // "Registro:"
    CampoTesto* casellaRegistro; // Text8 of an invoice, Text10 of a credit note
    QLabel* Label2; // "N. doc.:"
    CampoTesto* text2;
    QLabel* Label3; // "Data doc.:"
    CampoTesto* text3;
    QLabel* Label4; // "Descrizione:"
    CampoTesto* text4;
    QLabel* Label7; // "Protocollo:"
    CampoTesto* text7;
    QGroupBox* FrameRiferimento = nullptr; // "Riferimento partita:" (credit notes)
    QLabel* LabelRifNumero = nullptr; // "N."
    CampoTesto* rifNumero = nullptr; // Text8 of a credit note
    QLabel* LabelRifData = nullptr; // "Data" or "Data:"
    CampoTesto* rifData = nullptr; // Text9 of a credit note
    QLabel* Label5; // "Fornitore:"
    CampoTesto* text5;
    QLabel* Label6; // the total's caption
    CampoNumero* text6;
    RigheDocumento* righe;
    QPushButton* Command1; // "&Registra"
    QPushButton* Command2 = nullptr; // "&Nuovo fornitore" (entry windows)
    QPushButton* Command3 = nullptr; // "Nuovo &sottoconto" (lire) or "&Converti in Lire" (euro)
    QPushButton* Command4; // "&Annulla", or "&Elimina" in a revision window

    ~FinestraAcquisto() override;

    void TEXT1_LostFocus();
    void registro_GotFocus();
    void registro_LostFocus();
    void text2_GotFocus();
    void text3_GotFocus();
    void text3_LostFocus();
    void text4_GotFocus();
    void text7_GotFocus();
    void text7_LostFocus();
    void rifNumero_GotFocus();
    void rifData_GotFocus();
    void rifData_LostFocus();
    void text5_GotFocus();
    void Text5_LostFocus();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    // The boxes as the save reads them.
    acquisti::DocumentoAcquisto documento() const;
    // Puts the focus on the box a save's refusal names (riga: the grid row).
    void vaiA(acquisti::Campo campo, int riga);

    const acquisti::Profilo& profilo() const { return *m_d.profilo; }

protected:
    explicit FinestraAcquisto(const acquisti::DescrittoreFinestra& d);

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void costruisci();
    void Form_Load();
    // A revision's loading: only reads, the registration stays as it is until "&Registra" or
    // "&Elimina".
    void caricaRegistrazione();
    // What a revision's save and deletion remove: the registration loaded.
    acquisti::Revisione revisioneCaricata() const;
    bool ancoraRegistrata() const;
    // After a save: what the save leaves of the document back in the boxes, the date boxes of
    // an entry window without their mask until they get the focus again, the focus on text1.
    void svuota(const acquisti::DocumentoAcquisto& d);
    // Euro entry: every amount box with two decimals, "&Registra" waiting for the conversion.
    void inEuro();
    void propostaProtocollo();
    void convertiInLire();
    // What an untouched date box shows: the working year's mask, or a revision's emptied mask.
    QString dataIntatta() const;
    bool fattura() const { return m_d.profilo->tipo == acquisti::Tipo::Fattura; }
    bool revisione() const { return m_d.profilo->modo == acquisti::Modo::Revisione; }

    bool m_caricata = false;
    // A revision's first journal line as loaded; m_letta false when it could not be read.
    RecMc m_prima;
    bool m_letta = false;
    const acquisti::DescrittoreFinestra& m_d;
};
