#pragma once
// A seeded installation for the maintenance windows: company AB, renamed "ALFA SRL", with the
// years 1998 and 1999, chosen for 1999 as the company choice leaves it (dataz, civa, ct, pc and
// pr open, rDataz holding its record). The clock stands on 10 January 2002, a year no company
// has. The home directory is a folder of the test's own. Boxes, beeps and modal windows go to
// the scripted user.

#include "archivio/catalogo.h"
#include "archivio/creazione.h"
#include "archivio/globali.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/attesa.h"
#include "piattaforma/vmx/vmx.h"
#include "support/installazione.h"
#include "support/risponditore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <utility>

class ProvaManutenzione : public ::testing::Test {
protected:
    static inline const QString kNome = QStringLiteral("ALFA SRL");

    void SetUp() override
    {
        m_homePrima = qgetenv("HOME");
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", QFile::encodeName(home.path()));
        orologio::Imposta(QDateTime(QDate(1999, 6, 15), QTime(10, 0)));
        installazione.emplace();
        gPercorsoDati = installazione->cartella();
        creaAnno(QStringLiteral("AB"), QStringLiteral("1998"));
        orologio::Imposta(QDateTime(QDate(2002, 1, 10), QTime(10, 0)));
        gCodAzienda = QStringLiteral("AB");
        gAnnoLavoro = QStringLiteral("1999");
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::dataz), 0, 3, hDataz), 0);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr), 0);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::ct), 0, 3, hCt), 0);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
        rinomina(QStringLiteral("AB"), kNome);
        QString valore, codice;
        ASSERT_EQ(VmxGet(hDataz, 0, 1, gCodAzienda, valore, codice, rDataz), 0);
    }
    void TearDown() override
    {
        installazione.reset();
        orologio::Ripristina();
        qputenv("HOME", m_homePrima);
    }

    QString cartella() const { return installazione->cartella(); }

    static void creaAnno(const QString& azienda, const QString& anno)
    {
        ASSERT_TRUE(CreaAnnoAzienda(
            azienda, anno, false, [&] { return SeminaNuovaAzienda(azienda, anno); }));
    }

    static void rinomina(const QString& codice, const QString& nome)
    {
        RecDataz r;
        QString v, k;
        ASSERT_EQ(VmxGet(hDataz, 0, 1, codice, v, k, r), 0);
        r.ragsoc = nome;
        ASSERT_EQ(VmxPut(hDataz, codice, r, 2), 0);
    }

    // Shows the window and, from the keyboard, chooses in its lists the company one line below
    // the one shown and then the year one line below, which must be `nome` and `anno`.
    template <class Finestra>
    static void scegliDaTastiera(Finestra& f, const QString& nome, const QString& anno)
    {
        mostraAttiva(&f);
        ASSERT_EQ(QApplication::focusWidget(), f.Combo1);
        QTest::keyClick(f.Combo1, Qt::Key_Down);
        ASSERT_EQ(f.Combo1->currentText(), nome);
        QTest::keyClick(f.Combo1, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), f.Combo2);
        QTest::keyClick(f.Combo2, Qt::Key_Down);
        ASSERT_EQ(f.Combo2->currentText(), anno);
    }

    // With a year of the company `nome` held by another workstation: the company chosen from the
    // keyboard, its years are waited for and told once, in real boxes, which run the event loop
    // as they wait for their answer; Tab out of the company list, back and out again, waits for
    // nothing, says nothing and reaches the year list.
    template <class Finestra> void annoTenutoUnaVolta(Finestra& f, const QString& nome)
    {
        mostraAttiva(&f);
        ASSERT_EQ(QApplication::focusWidget(), f.Combo1);
        const int primaDellaScelta = vmx::prova::PauseFatte();
        {
            BoxVeri veri;
            for (int i = 0; i < 2; ++i)
                modali.quandoAperta([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
            QTest::keyClick(f.Combo1, Qt::Key_Down);
        }
        ASSERT_EQ(f.Combo1->currentText(), nome);
        EXPECT_GT(vmx::prova::PauseFatte(), primaDellaScelta) << "the held year is waited for";
        EXPECT_EQ(modali.finestre(),
            (QStringList { QStringLiteral("Errore"),
                QStringLiteral("Errore durante operazione sugli archivi") }))
            << "one report";
        // The window system gives the window back its activation as the box closes.
        mostraAttiva(&f);
        ASSERT_EQ(QApplication::focusWidget(), f.Combo1);
        const int pause = vmx::prova::PauseFatte();
        for (int volta = 0; volta < 3; ++volta) {
            if (volta > 0) {
                QTest::keyClick(f.Combo2, Qt::Key_Tab, Qt::ShiftModifier);
                ASSERT_EQ(QApplication::focusWidget(), f.Combo1) << volta;
            }
            QTest::keyClick(f.Combo1, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), f.Combo2) << volta;
        }
        EXPECT_EQ(vmx::prova::PauseFatte(), pause);
        EXPECT_TRUE(risposte.boxes().isEmpty());
        EXPECT_EQ(modali.finestre().size(), 2);
    }

    // True when the five archives a chosen company keeps are open.
    static bool cinqueAperti()
    {
        for (const qint32 h : { hDataz, hCiva, hCt, hPc, hPr })
            if (VmxBOF(h, 0) != 0) return false;
        return true;
    }

    // Every record of an archive (a name without its extension), with its primary key, in key
    // order; nothing when it does not open.
    static QList<std::pair<QString, vmx::Valori>> record(const QString& nome)
    {
        QList<std::pair<QString, vmx::Valori>> out;
        qint32 h = 0;
        if (VmxOpen(nome, 0, 3, h) != 0) return out;
        QString valore, chiave;
        vmx::Valori r;
        while (VmxGet(h, 0, 2, QString(), valore, chiave, r) == 0) out.append({ chiave, r });
        VmxClose(h);
        return out;
    }

    // What SQLite's integrity check says of a file ("ok" when whole). Opened read-write, so a
    // journal a killed process left beside it is rolled back first, as the record manager does.
    static QString integrita(const QString& file)
    {
        sqlite3* db = nullptr;
        QString esito;
        if (sqlite3_open_v2(
                QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
            == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK
                && sqlite3_step(s) == SQLITE_ROW)
                esito = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return esito;
    }

    QTemporaryDir home;
    RisponditoreProva risposte;
    ModaleProva modali;
    std::optional<Installazione> installazione;

private:
    QByteArray m_homePrima;
};
