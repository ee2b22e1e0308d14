/*
 * Reads the company registry and finds out which years a company has, and builds the fields shared
 * by the company windows. Registry reads go into local records, while their outcome goes into the
 * shared gEsitoArchivio. The years are not taken from the registry: a year exists when its ct file
 * does.
 */
#include "archivio/aziende.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

#include <QGridLayout>
#include <QLabel>

bool RagioneSocialeMancante(const QString& nome)
{
    if (!Trim(nome).isEmpty()) return false;
    Beep();
    MsgBox(QStringLiteral("La ragione sociale non è stata inserita"), vbExclamation,
        QStringLiteral("Errore"));
    return true;
}

int CercaRagioneSociale(const QString& nome)
{
    RecDataz trovata;
    QString valore, codice;
    gEsitoArchivio = VmxGet(hDataz, 1, 1, nome, valore, codice, trovata);
    return gEsitoArchivio;
}

QList<VoceAzienda> ElencoAziende(int posizione)
{
    QList<VoceAzienda> elenco;
    RecDataz letto;
    // Starts before the first entry of the name index; each read then moves to the next. Any
    // nonzero code ends the loop, and ScansioneCompleta tells the end of the index from a failed
    // read.
    gEsitoArchivio = VmxBOF(hDataz, 1);
    while (gEsitoArchivio == 0) {
        QString nome, codice;
        gEsitoArchivio = VmxGet(hDataz, 1, 2, QString(), nome, codice, letto);
        if (gEsitoArchivio == 0) elenco.append({ nome, codice });
    }
    if (!ScansioneCompleta(gEsitoArchivio, catalogo::dataz.numero, posizione)) return {};
    return elenco;
}

QStringList AnniAzienda(const QString& codice, int posizione)
{
    QStringList anni;
    int primoFallito = vmx::OK;
    for (int anno = 1990; anno <= 2030; ++anno) {
        const QString testo = Format(double(anno), QStringLiteral("####"));
        const QString ct = nomeArchivio(catalogo::ct, codice, testo);
        // After one failed open the rest are only looked for: one failure, one wait.
        if (primoFallito != vmx::OK) {
            if (vmx::Esiste(ct)) anni.append(testo);
            continue;
        }
        qint32 h = 0;
        const int esito = VmxOpen(ct, 0, 3, h);
        if (esito == vmx::ASSENTE) continue;
        anni.append(testo);
        if (esito == vmx::OK) {
            VmxClose(h);
        } else {
            primoFallito = gEsitoArchivio = esito;
            SegnalaErroreArchivio(OpApertura, catalogo::ct.numero, posizione);
        }
    }
    // Gives the caller the first failure, or OK. A company without years also yields OK, so only
    // the empty list shows that.
    gEsitoArchivio = primoFallito;
    return anni;
}

bool HaQualcheAnno(const QString& codice)
{
    for (int anno = 1990; anno <= 2030; ++anno) {
        if (vmx::Esiste(nomeArchivio(catalogo::ct, codice, QString::number(anno)))) return true;
    }
    return false;
}

void AggiungiCampiAzienda(QWidget* finestra, QGridLayout* griglia, int riga,
    const std::array<QLabel**, 4>& etichette, const std::array<CampoTesto**, 4>& campi)
{
    // The index pairs these rows with the callers' arrays, which must follow the same order.
    static const struct {
        const char* etichetta;
        int lunghezza;
    } kCampi[] = { { "Ragione sociale:", 40 }, { "Indirizzo:", 40 }, { "Città:", 40 },
        { "Partita iva:", 16 } };
    for (int i = 0; i < 4; ++i) {
        // The arrays hold the addresses of the caller's pointers, so the new widgets land in its
        // own members; `finestra`, as parent, owns them.
        QLabel* etichetta = *etichette[i]
            = new QLabel(QString::fromUtf8(kCampi[i].etichetta), finestra);
        CampoTesto* campo = *campi[i] = new CampoTesto(finestra);
        campo->setMaxLength(kCampi[i].lunghezza);
        etichetta->setBuddy(campo);
        griglia->addWidget(etichetta, riga + i, 0);
        griglia->addWidget(campo, riga + i, 1);
    }
}

BloccoSlot::~BloccoSlot()
{
    // The unlock's code is not stored, so gEsitoArchivio keeps the outcome of the work done under
    // the lock.
    VmxUnlock(hDataz, m_codice);
}
