#pragma once
// The general journal print: the journal lines of a period numbered on from a running number, and
// the progressive totals of the year. A final print leaves its end date and last line number in
// the counter "giornale", from which the next print numbers on.

#include "primanota/giornale/finestrastampa.h"

class CampoData;
class CampoNumero;
class ImprontaStampa;
class QCheckBox;
class QLabel;
class VsPrinter;

class STGC : public FinestraPeriodo {
    Q_OBJECT
public:
    STGC();

    static constexpr int kPosizioneContatore = 775;
    static constexpr int kPosizioneConto = 773;
    static constexpr int kPosizioneMemorizza = 774;
    static constexpr int kPosizioneLettura = 3140;

    QLabel* Label3; // "Data ultima stampa:"
    QLabel* Label4; // the end date of the last final print
    QLabel* Label1; // "Dalla data:"
    CampoData* text1;
    QLabel* Label2; // "Alla data:"
    CampoData* text2;
    QLabel* Label5; // "Numero progr.:"
    CampoNumero* text3;
    QCheckBox* Check1; // "Stampa definitiva"
    QCheckBox* Check3; // "Intestazione azienda"
    QCheckBox* Check2; // "Anteprima di stampa"

    void Command1_Click() override;

    // The print of the journal from `inizio` to `fine` ("yyyymmdd") on the surface, its lines
    // numbered from `numero` + 1, from the first heading to the totals; the caller begins and ends
    // the document. Returns the number of the last line printed (`numero` when none was), and in
    // `completa` whether the journal opened and was read without a failure (a failed read is
    // reported, and the totals are left out). With `impronta`, every line read (those before
    // `inizio` too, whose amounts the totals hold) is added to it.
    static qint32 Stampa(VsPrinter& vs, const QString& inizio, const QString& fine, qint32 numero,
        bool intestazione, bool& completa, ImprontaStampa* impronta = nullptr);

private:
    void Form_Load() override;
    // The checks of a final print against the stored mark; false when it was refused (said).
    bool ammessaDefinitiva(const QString& fine, qint32 primo);
};
