#pragma once
// A seeded installation for the tests of the main window and the company choice: the clock
// stands on 7 March 2025 (the seeded year), the program's folder is the data folder, the end of
// the program throws FineProgramma, F1 records its address, and boxes and modal windows go to
// the scripted user.

#include "archivio/catalogo.h"
#include "archivio/creazione.h"
#include "archivio/globali.h"
#include "archivio/parametri.h"
#include "piattaforma/aiuto.h"
#include "piattaforma/programma.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/stampanti.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/globali_shell.h"
#include "support/figlio.h"
#include "support/installazione.h"
#include "support/ripristinosospeso.h"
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

    // A session on the seeded company AB, as its choice leaves it: the registry and the VAT
    // table open, the parameters read.
    void sessioneAB()
    {
        gPercorsoDati = inst.cartella();
        gCodAzienda = QStringLiteral("AB");
        gAnnoLavoro = kAnno;
        gUtente = QStringLiteral("amministratore");
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::dataz), 0, 3, hDataz), 0);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
        LeggiParametri();
    }

    // A restore of the data directory killed once it had replaced the archives `file` (names
    // with their extension); see RipristinoUcciso.
    void ripristinoUcciso(const QStringList& file, const std::function<void(qint32)>& ritocco = {})
    {
        RipristinoUcciso(inst.cartella(), file, ritocco);
    }
    // Another workstation that keeps the archive of the data directory (a name without its
    // extension) open; it prints "APERTO" once it does.
    std::unique_ptr<QProcess> tieneAperto(const QString& archivio) const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_ARCHIVIO"), inst.cartella() + archivio);
        return avviaFiglio(QStringLiteral("UtilitaFiglio.TieneAperto"), env);
    }
    // True when the archive of the data directory (a name without its extension) holds the
    // record the copies of ripristinoUcciso add.
    bool conCopia(const QString& archivio) const { return ConCopia(inst.cartella() + archivio); }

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
