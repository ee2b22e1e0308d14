#include "manutenzione/BACK1.h"
#include "manutenzione/ambiente.h"
#include "piattaforma/controlli/campi.h"
#include "support/uscitarifiutata.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace {

class NomeBackup : public ProvaManutenzione { };

} // namespace

// A backup file name that holds a character a name may not hold, and Enter on OK: its box, and the
// name stays refused as its box is left, with nothing saved, until it is typed over; then the
// backup is made under that name.
TEST_F(NomeBackup, UnNomeDiBackupRifiutatoNonSiLasciaFinCheNonECorretto)
{
    BACK1 f;
    mostraAttiva(&f);
    QTest::mouseClick(f.text1, Qt::LeftButton, {}, QPoint(4, f.text1->height() / 2));
    ASSERT_EQ(tastiera::fuoco(), f.text1);
    uscita::riscrivi(QStringLiteral("copia?prima"));

    std::vector<tastiera::Pressione> vie { { "Invio", [] { tastiera::invio(); } } };
    for (const tastiera::Pressione& via : uscita::vie(nullptr)) vie.push_back(via);
    const QStringList vietati { RisponditoreProva::kBeep,
        QStringLiteral("Nel nome del file di backup non è possibile utilizzare i seguenti "
                       "caratteri:  . * ? < > / | \"") };
    uscita::rifiutatoOgniVolta(vie, risposte, f.text1, vietati, [&] {
        EXPECT_EQ(f.text1->text(), QStringLiteral("copia?prima"));
        EXPECT_TRUE(QDir(home.path()).entryList({ QStringLiteral("*.zip") }).isEmpty());
    });

    uscita::riscrivi(QStringLiteral("copia prima"));
    tastiera::invio();
    EXPECT_EQ(risposte.sequenza().mid(2 * qsizetype(vie.size())),
        (QStringList { RisponditoreProva::kBeep, QStringLiteral("Operazione effettuata") }))
        << risposte.sequenza().join(u" / ").toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("copia prima.zip"))));
}
