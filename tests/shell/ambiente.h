#pragma once
// A seeded installation for the tests of the main window and the company choice: the clock
// stands on 7 March 2025 (the seeded year), the program's folder is the data folder, the end of
// the program throws FineProgramma, F1 records its address, and boxes and modal windows go to
// the scripted user.

#include "archivio/catalogo.h"
#include "archivio/creazione.h"
#include "archivio/globali.h"
#include "piattaforma/aiuto.h"
#include "piattaforma/istantanea.h"
#include "piattaforma/programma.h"
#include "piattaforma/runtime.h"
#include "piattaforma/sostituzione.h"
#include "piattaforma/stampanti.h"
#include "piattaforma/vmx.h"
#include "support/installazione.h"
#include "support/risponditore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

struct FineProgramma {
    int codice;
};

class OrologioFermo {
public:
    OrologioFermo() { orologio::Imposta(QDateTime(QDate(2025, 3, 7), QTime(10, 0))); }
    ~OrologioFermo() { orologio::Ripristina(); }
};

class ProvaShell : public ::testing::Test {
protected:
    static inline const QString kAnno = QStringLiteral("2025");
    static inline const QString kProva = QStringLiteral("Azienda di prova");
    static inline const QString kAltra = QStringLiteral("Azienda AAAAAAAAA");

    void SetUp() override
    {
        programma::ImpostaCartella(inst.cartella());
        programma::ImpostaTermina([](int codice) { throw FineProgramma { codice }; });
        aiuto::ImpostaApertura([this](const QUrl& u) { aperture.append(u); });
    }
    void TearDown() override
    {
        programma::ImpostaCartella(QString());
        programma::ImpostaTermina({});
        aiuto::ImpostaApertura({});
        aiuto::ImpostaFile(QString());
        stampanti::prova::Ripristina();
        vmx::prova::Azzera();
        vmx::ChiudiTutto();
    }

    // A further year of a company, complete with its counters.
    static void creaAnno(const QString& azienda, const QString& anno)
    {
        ASSERT_TRUE(CreaAnnoAzienda(
            azienda, anno, false, [&] { return SeminaNuovaAzienda(azienda, anno); }));
    }

    static QByteArray leggiFile(const QString& percorso)
    {
        QFile f(percorso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void scriviFile(const QString& percorso, const QByteArray& contenuto)
    {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenuto);
    }

    // True when the handle holds an open archive.
    static bool aperto(qint32 handle) { return VmxBOF(handle, 0) == 0; }

    // A restore of the data directory killed once it had replaced the archives `file` (names
    // with their extension), each with a copy that holds one record more, under the key "Z".
    void ripristinoUcciso(const QStringList& file)
    {
        const QString cartella = inst.cartella();
        for (const QString& f : file) {
            const QString copia = copie.filePath(f.chopped(4));
            ASSERT_EQ(
                vmx::CopiaIstantanea({ { cartella + f, copia + QStringLiteral(".isd") } }).codice,
                0);
            qint32 h = 0;
            ASSERT_EQ(VmxOpen(copia, 0, 3, h), 0);
            QString v, k;
            vmx::Valori r;
            ASSERT_EQ(VmxGet(h, 0, 2, QString(), v, k, r), 0);
            ASSERT_EQ(VmxPut(h, QStringLiteral("Z"), r, 1), 0);
            VmxClose(h);
            ASSERT_EQ(vmx::CopiaIstantanea(
                          { { copia + QStringLiteral(".isd"), sostituzione::Copia(cartella + f) } })
                          .codice,
                0);
        }
        qsizetype fatti = 0;
        EXPECT_THROW(sostituzione::Sostituisci(cartella, file,
                         [&] {
                             if (++fatti == file.size()) throw fatti;
                         }),
            qsizetype);
    }
    // True when the archive of the data directory (a name without its extension) holds the
    // record the copies of ripristinoUcciso add.
    bool conCopia(const QString& archivio) const
    {
        qint32 h = 0;
        if (VmxOpen(inst.cartella() + archivio, 0, 3, h) != 0) return false;
        QString v, k;
        vmx::Valori r;
        const bool trovato = VmxGet(h, 0, 1, QStringLiteral("Z"), v, k, r) == 0;
        VmxClose(h);
        return trovato;
    }

    // The reporter's boxes as "operation/archive/position" of their prompt's last three lines.
    QStringList segnalazioni() const { return segnalazioni(risposte); }
    static QStringList segnalazioni(const RisponditoreProva& r)
    {
        QStringList out;
        for (const BoxRegistrato& b : r.boxes()) {
            if (b.titolo != QLatin1String("Errore durante operazione sugli archivi")) continue;
            QStringList parti;
            for (const QString& riga : b.prompt.split(QChar(13)).mid(1))
                parti << riga.section(QLatin1Char(':'), 1).trimmed();
            out << parti.join(QLatin1Char('/'));
        }
        return out;
    }

    OrologioFermo orologioFermo;
    Installazione inst;
    QTemporaryDir copie;
    RisponditoreProva risposte;
    ModaleProva modali;
    QList<QUrl> aperture;
};
