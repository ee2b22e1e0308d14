#pragma once
// The purchase document windows (invoice and supplier credit note, entered in lire or in euro,
// or revised): one window whose differences come from a descriptor. "&Registra" hands the
// boxes to the one purchase save with the window's profile.

#include "primanota/acquisti/acquisto.h"
#include "primanota/finestradocumento.h"

#include <optional>

class CampoTesto;
class QLabel;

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

// The euro entry window of the lire entry window `lire`: its own name, title and profile.
DescrittoreFinestra InEuro(
    DescrittoreFinestra lire, const char* nome, const char* titolo, const Profilo* profilo);

} // namespace acquisti

class FinestraAcquisto : public FinestraDocumento {
    Q_OBJECT
public:
    QLabel* Label7; // "Protocollo:"
    CampoTesto* text7;

    ~FinestraAcquisto() override;

    void registro_LostFocus();
    void text2_GotFocus();
    void text7_GotFocus();
    void text7_LostFocus();
    // Its check: a protocol the register already holds for another document is refused with a
    // box.
    bool text7_Valido() const;
    void Command1_Click() override;
    void Command2_Click() override;
    void Command3_Click() override;
    void Command4_Click() override;

    // The boxes as the save reads them.
    acquisti::DocumentoAcquisto documento() const;
    // Puts the focus on the box a save's refusal names.
    void vaiA(const acquisti::EsitoAcquisto& esito);

    const acquisti::Profilo& profilo() const { return *m_d.profilo; }

protected:
    explicit FinestraAcquisto(const acquisti::DescrittoreFinestra& d);

    void closeEvent(QCloseEvent* e) override;

private:
    void costruisci();
    void Form_Load();
    // A revision's loading: only reads, the registration stays as it is until "&Registra" or
    // "&Elimina".
    void caricaRegistrazione();
    // What a revision's save and deletion remove: the registration loaded.
    acquisti::Revisione revisioneCaricata() const;
    // After a save: what the save leaves of the document back in the boxes, the date boxes of
    // an entry window without their mask until they get the focus again, the focus on text1.
    void svuota(const acquisti::DocumentoAcquisto& d);
    // Euro entry: every amount box with two decimals, "&Registra" waiting for the conversion.
    void inEuro();
    void convertiInLire();
    bool fattura() const { return m_d.profilo->tipo == acquisti::Tipo::Fattura; }
    // Whether the protocol typed is free in the purchase register: false when another document
    // holds it (told with a box); nothing when the register could not be read (told).
    std::optional<bool> protocolloLibero() const;

    const acquisti::DescrittoreFinestra& m_d;
};
