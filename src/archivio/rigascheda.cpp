#include "archivio/rigascheda.h"

#include "archivio/catalogo.h"
#include "archivio/colonne.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/record.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

namespace {

const QString kImporto = QStringLiteral("#,###,###,###");
constexpr int kPosizioneLettura = 2242;

} // namespace

QString DataScheda(const QString& data)
{
    QString testo;
    testo.reserve(10);
    AccodaDataScheda(testo, data);
    return testo;
}

void AccodaDataScheda(QString& riga, const QString& data)
{
    if (data.size() != 8) {
        riga += DataConBarre(DataDaArchivio(data));
        return;
    }
    // The same as the two conversions, without the compact form in between.
    const QStringView d(data);
    riga += d.mid(6, 2);
    riga += QLatin1Char('/');
    riga += d.mid(4, 2);
    riga += QLatin1Char('/');
    riga += d.left(4);
}

QString DocumentoScheda(const RecMc& r)
{
    QString testo;
    testo.reserve(18);
    AccodaDocumentoScheda(testo, r);
    return testo;
}

void AccodaDocumentoScheda(QString& riga, const RecMc& r)
{
    AccodaAllineato(riga, Str(Val(r.numdoc)), 7);
    riga += QLatin1Char(' ');
    AccodaDataScheda(riga, r.datadoc);
}

QString ProtocolloScheda(const RecMc& r)
{
    const double p = Val(r.protocollo);
    const QString testo = p == 0 ? QString() : Str(p);
    return testo.leftJustified(6, QLatin1Char(' '));
}

QString RigaScheda(const RecMc& r)
{
    QString riga = r.datareg.mid(6, 2) + QLatin1Char('/') + r.datareg.mid(4, 2) + DocumentoScheda(r)
        + ProtocolloScheda(r) + QLatin1Char(' ') + Colonna(r.descrizione, 36);
    AccodaADestra(riga, Format(r.dare, kImporto), 14);
    AccodaADestra(riga, Format(r.avere, kImporto), 14);
    return riga;
}

QString FineRigheConto(const QString& conto)
{
    // What follows the account in a line's key is a date or a document: every character of it
    // stands before the greatest there is.
    static const QString ultimo = QString::fromUcs4(U"\U0010FFFF", 1);
    return conto + ultimo;
}

QStringList RigheScheda(
    qint32 handle, const QString& conto, const QString& chiave, const QString& inizio, int massimo)
{
    QStringList righe;
    RecMc riga;
    QString valore, primaria;
    // A journal whose open failed was reported by the open; reads on its handle find nothing.
    int esito = VmxGet(handle, 11, 1, chiave, valore, primaria, riga);
    if (esito == 0 && riga.conto == conto && riga.datareg >= inizio) righe << RigaScheda(riga);
    if (esito == 0 || esito == vmx::NON_TROVATO) {
        // A damaged page among other accounts' lines does not stop this one's.
        const vmx::Limite limite(handle, 11, FineRigheConto(conto));
        for (int contate = 0; contate < massimo;) {
            esito = VmxGet(handle, 11, 2, QString(), valore, primaria, riga);
            if (esito != 0) break;
            if (riga.datareg < inizio) continue;
            righe << RigaScheda(riga);
            ++contate;
        }
    }
    if (!ScansioneCompleta(esito, catalogo::mc.numero, kPosizioneLettura)) righe.clear();
    return righe;
}
