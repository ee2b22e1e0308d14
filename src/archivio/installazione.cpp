#include "archivio/installazione.h"

#include "archivio/catalogo.h"
#include "archivio/creazione.h"
#include "archivio/globali.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

// One VAT code to seed. The rate and the non-deductible share are both percentages, as 22 and 100
// in the row "I2" show.
struct Iva {
    const char* codice;
    double aliquota;
    qint16 indetraibile;
    const char* descrizione; // at most the 15 characters of the VAT table
};

// The position of a row decides its key in civa: the first goes under "0", the second under "01",
// the ninth under "08". Changing the order changes the keys, and rows beyond the 25th would not be
// written.
const Iva kIva[] = {
    { "22", 22, 0, "Aliquota 22%" },
    { "10", 10, 0, "Aliquota 10%" },
    { "5", 5, 0, "Aliquota 5%" },
    { "4", 4, 0, "Aliquota 4%" },
    { "N1", 0, 0, "Escl. art. 15" },
    { "N2", 0, 0, "Non soggetta" },
    { "N3", 0, 0, "Non imp. art. 8" },
    { "N4", 0, 0, "Esente art. 10" },
    { "I2", 22, 100, "22% indetraib." },
};

struct Pagamento {
    const char* descrizione;
    const char* tipo;
    qint16 rate, salto, giorno;
};

// The order gives the numbers passed to chiaveCpag, starting from 1.
const Pagamento kPagamenti[] = {
    { "Rimessa diretta a vista", "rd", 0, 0, 0 },
    { "Ric. bancaria 30 gg f.m.", "rb", 1, 1, 30 },
    { "Ric. bancaria 60 gg f.m.", "rb", 1, 2, 30 },
};

// Creates an installation archive and writes its records in one unit of work.
template <class F> QString archivio(const Archivio& a, F&& scrivi)
{
    // Returns an empty text on success. `scrivi` gets the open handle and returns nothing, so the
    // outcome of the writing is judged by the code that ends the transaction.
    const QString nome = nomeArchivio(a);
    if (const int c = VmxCreate(nome, a.lunghezzaChiave, 0, 0, 0, QLatin1String(a.spec)))
        return QStringLiteral("creazione di %1 non riuscita (%2)").arg(nome).arg(c);
    qint32 h = 0;
    if (const int c = VmxOpen(nome, 0, 3, h))
        return QStringLiteral("apertura di %1 non riuscita (%2)").arg(nome).arg(c);
    vmx::InizioTransazione();
    scrivi(h);
    // The code is kept while the handle is closed, so that a failed commit does not leave the
    // archive open.
    const int esito = vmx::FineTransazione();
    VmxClose(h);
    if (esito) return QStringLiteral("scrittura di %1 non riuscita (%2)").arg(nome).arg(esito);
    return QString();
}

} // namespace

// 19 first letters by 20 second letters give the 380 codes, from "AB" to "ZZ". Both strings are in
// alphabetical order, which makes the list come out sorted.
QStringList CodiciAzienda()
{
    QStringList codici;
    for (const QChar p : QStringLiteral("ABCDEFGHILMNPQRSTUZ"))
        for (const QChar s : QStringLiteral("BCDEFGHILMNOPQRSTUVZ")) codici << QString(p) + s;
    return codici;
}

QString CreaInstallazione(const QString& cartella)
{
    if (!QDir().mkpath(cartella)) return QStringLiteral("impossibile creare %1").arg(cartella);
    // The closing slash is needed because file names are appended directly to this path, as with
    // www below.
    gPercorsoDati = QDir(cartella).absolutePath() + QLatin1Char('/');
    // Tested before anything is created. dataz is also the first archive made, so its presence
    // marks the folder as taken. A refusal leaves gPercorsoDati on that folder.
    if (vmx::Esiste(nomeArchivio(catalogo::dataz)))
        return QStringLiteral("%1 contiene già un'installazione").arg(gPercorsoDati);

    QString errore = archivio(catalogo::dataz, [](qint32 h) {
        for (const QString& codice : CodiciAzienda()) {
            RecDataz r;
            if (codice == QLatin1String("AB")) r.ragsoc = QStringLiteral("Azienda di prova");
            if (codice == QLatin1String("AC")) r.ragsoc = QStringLiteral("Azienda AAAAAAAAA");
            // A record is written for every code, with or without a company. The empty name
            // decides the flags: AB and AC get 1, the other 378 slots 0.
            r.usato = r.attivo = r.ragsoc.isEmpty() ? 0 : 1;
            VmxPut(h, codice, r, 1);
        }
    });
    if (errore.isEmpty()) {
        errore = archivio(catalogo::param, [](qint32 h) {
            RecParam p;
            p.toolbar = 1;
            p.barrastato = 1;
            p.carattere = QStringLiteral("Courier New");
            p.dimensione = 10;
            p.righe = 65;
            p.maxricerca = 30;
            p.cambio = 1936.27;
            p.zoom = QStringLiteral("100");
            p.colore = 0xC0C0C0; // light grey, as &H00BBGGRR
            VmxPut(h, QStringLiteral("1"), p, 1);
        });
    }
    if (errore.isEmpty()) {
        errore = archivio(catalogo::civa, [](qint32 h) {
            // 25 records are always written: the nine rows of kIva fill 0 to 8, and rows 9 to 24
            // keep the record's default values.
            for (int riga = 0; riga <= 24; ++riga) {
                RecCiva r;
                if (riga < int(std::size(kIva))) {
                    r.codiva = QString::fromUtf8(kIva[riga].codice);
                    r.aliquota = kIva[riga].aliquota;
                    r.indetraibile = kIva[riga].indetraibile;
                    r.descrizione = QString::fromUtf8(kIva[riga].descrizione);
                }
                // Row 0 has the one-character key "0"; the others have two digits, such as "01"
                // and "24".
                VmxPut(
                    h, riga == 0 ? QStringLiteral("0") : Format(riga, QStringLiteral("00")), r, 1);
            }
        });
    }
    if (errore.isEmpty()) {
        errore = archivio(catalogo::cpag, [](qint32 h) {
            int n = 0;
            for (const Pagamento& p : kPagamenti) {
                RecCpag r;
                r.descrizione = QString::fromUtf8(p.descrizione);
                r.tipo = QString::fromUtf8(p.tipo);
                r.rate = p.rate;
                r.salto = p.salto;
                r.giorno = p.giorno;
                VmxPut(h, chiaveCpag(++n), r, 1);
            }
        });
    }
    // gg needs no records, so its function does nothing and the archive is left empty.
    if (errore.isEmpty()) errore = archivio(catalogo::gg, [](qint32) {});
    if (!errore.isEmpty()) return errore;

    const QString anno = QString::number(orologio::Oggi().year());
    // The seeding is passed as a function because it has to run after the year's archives exist
    // and before ct is made. `true` adds the company's own archives, as this is its first year.
    if (!CreaAnnoAzienda(QStringLiteral("AB"), anno, true,
            [&anno] { return SeminaNuovaAzienda(QStringLiteral("AB"), anno); }))
        return QStringLiteral("creazione dell'anno %1 dell'azienda di prova non riuscita")
            .arg(anno);

    QFile www(gPercorsoDati + QStringLiteral("www"));
    if (!www.open(QIODevice::WriteOnly) || www.write("Azienda di prova\r\n") < 0)
        return QStringLiteral("impossibile scrivere %1").arg(www.fileName());
    return QString();
}
