/*
 * Puts a data directory in the state an interrupted restore leaves, and builds the messages
 * expected while it lasts. Each listed archive is snapshotted to a temporary copy, given one more
 * record and placed at the path sostituzione::Copia gives; the replacement then runs over the
 * whole list until its callback throws. The extra record is what ConCopia later looks for.
 */
#include "support/ripristinosospeso.h"

#include "piattaforma/vmx/istantanea.h"
#include "piattaforma/vmx/sostituzione.h"
#include "piattaforma/vmx/vmx.h"
#include "support/risponditore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

void RipristinoUcciso(
    const QString& cartella, const QStringList& file, const std::function<void(qint32)>& ritocco)
{
    QTemporaryDir copie;
    ASSERT_TRUE(copie.isValid());
    for (const QString& f : file) {
        // Drops the four characters of ".isd", since VmxOpen takes the path without them. Below,
        // `cartella` is joined to the name as it is, so it must end with a separator.
        const QString copia = copie.filePath(f.chopped(4));
        ASSERT_EQ(
            vmx::CopiaIstantanea({ { cartella + f, copia + QStringLiteral(".isd") } }).codice, 0);
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(copia, 0, 3, h), 0);
        QString v, k;
        vmx::Valori r;
        ASSERT_EQ(VmxGet(h, 0, 2, QString(), v, k, r), 0);
        ASSERT_EQ(VmxPut(h, QStringLiteral("Z"), r, 1), 0);
        if (ritocco) ritocco(h);
        VmxClose(h);
        ASSERT_EQ(vmx::CopiaIstantanea(
                      { { copia + QStringLiteral(".isd"), sostituzione::Copia(cartella + f) } })
                      .codice,
            0);
    }
    // The exception stands in for the kill: with two files the first call returns and the second
    // throws 2.
    qsizetype fatti = 0;
    EXPECT_THROW(sostituzione::Sostituisci(cartella, file,
                     [&] {
                         if (++fatti == file.size()) throw fatti;
                     }),
        qsizetype);
}

// An archive that cannot be opened also gives false, so false alone does not prove that the
// original is there.
bool ConCopia(const QString& archivio)
{
    qint32 h = 0;
    if (VmxOpen(archivio, 0, 3, h) != 0) return false;
    QString v, k;
    vmx::Valori r;
    const bool trovato = VmxGet(h, 0, 1, QStringLiteral("Z"), v, k, r) == 0;
    VmxClose(h);
    return trovato;
}

namespace {

QStringList rifiutoPerche(const QString& rifiuto, const QString& motivo)
{
    return { RisponditoreProva::kBeep,
        rifiuto
            + QStringLiteral(": alcuni archivi originali, messi da parte da un ripristino non "
                             "riuscito, non sono ancora stati rimessi al loro posto. ")
            + motivo };
}

} // namespace

QStringList RifiutoPerOriginale(const QString& rifiuto, const QString& archivio)
{
    return rifiutoPerche(rifiuto,
        QStringLiteral("Il file ") + archivio
            + QStringLiteral(".originale non può essere rimesso al posto di ") + archivio
            + QLatin1Char('.'));
}

QStringList RifiutoPerArchivioInUso(const QString& rifiuto, const QString& archivio)
{
    return rifiutoPerche(rifiuto,
        QStringLiteral("L'archivio ") + archivio
            + QStringLiteral(" è in uso su un'altra postazione."));
}

QStringList RifiutoPerDiscoPieno(const QString& rifiuto)
{
    return rifiutoPerche(rifiuto, QStringLiteral("Lo spazio libero sul disco non basta."));
}
