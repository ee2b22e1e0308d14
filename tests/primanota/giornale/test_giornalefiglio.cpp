// The other workstation of the journal tests: writes the lines it is given into the company's
// journal (see AltraPostazione).

#include "giornale_prova.h"

#include <gtest/gtest.h>

TEST(GiornaleFiglio, ScriveRighe)
{
    const QString cartella = qEnvironmentVariable("ZELVO_FIGLIO_DATI");
    if (cartella.isEmpty()) GTEST_SKIP() << "runs only as another workstation of a journal test";
    gPercorsoDati = cartella;
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = qEnvironmentVariable("ZELVO_FIGLIO_ANNO");
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::mc), 0, 3, h), 0);
    // The lines are parted by semicolons and the six fields of each by single blanks, so no field
    // may hold either character. With nothing to write, split still yields one empty piece, which
    // fails the count of six below.
    const QStringList righe = qEnvironmentVariable("ZELVO_FIGLIO_RIGHE").split(QLatin1Char(';'));
    for (const QString& riga : righe) {
        const QStringList c = riga.split(QLatin1Char(' '));
        ASSERT_EQ(c.size(), 6) << riga.toStdString();
        RigaProva p;
        p.datareg = c[1];
        p.conto = c[2];
        p.dare = c[3].toDouble();
        p.avere = c[4].toDouble();
        p.numreg = c[5];
        // A refused write is reported and the loop goes on, so the lines after it are still
        // written.
        EXPECT_EQ(VmxPut(h, chiaveMc(c[0].toInt()), RecordProva(p), 1), 0);
    }
    vmx::ChiudiTutto();
}
