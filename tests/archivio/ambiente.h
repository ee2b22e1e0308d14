#pragma once
// A fresh data directory for each test of the archive layer, with the company AB and the
// year 1999 chosen and the error reporter's boxes answered and recorded; and records filled
// with values that differ field by field.

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"
#include "support/risponditore.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <vector>

class CartellaDati : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cartella.isValid());
        gPercorsoDati = cartella.path() + QLatin1Char('/');
        gCodAzienda = QStringLiteral("AB");
        gAnnoLavoro = QStringLiteral("1999");
        gEsitoArchivio = 0;
    }
    void TearDown() override
    {
        vmx::prova::Azzera();
        vmx::ChiudiTutto();
    }

    static int crea(const Archivio& a)
    {
        return VmxCreate(nomeArchivio(a), a.lunghezzaChiave, 0, 0, 0, QLatin1String(a.spec));
    }
    static qint32 apri(const Archivio& a)
    {
        qint32 h = 0;
        EXPECT_EQ(VmxOpen(nomeArchivio(a), 0, 3, h), 0) << a.codice;
        return h;
    }

    // The (operation, archive, position) of each box of the error reporter, in order, as
    // texts the reporter shows them.
    std::vector<std::vector<std::string>> terne() const
    {
        std::vector<std::vector<std::string>> tutte;
        for (const BoxRegistrato& box : risponditore.boxes()) {
            if (box.titolo != QLatin1String("Errore durante operazione sugli archivi")) continue;
            std::vector<std::string> terna;
            for (const QString& riga : box.prompt.split(QChar(13)).mid(1))
                terna.push_back(riga.section(QLatin1Char(':'), 1).trimmed().toStdString());
            tutte.push_back(terna);
        }
        return tutte;
    }
    std::vector<std::string> ultimaTerna() const
    {
        const auto tutte = terne();
        return tutte.empty() ? std::vector<std::string> {} : tutte.back();
    }
    static std::vector<std::string> terna(int operazione, int archivio, int posizione)
    {
        return { TestoOperazioneArchivio(operazione).toStdString(),
            NomeArchivioErrore(archivio).toStdString(), std::to_string(posizione) };
    }

    QTemporaryDir cartella;
    RisponditoreProva risponditore;
};

// Every text, number and integer of the record different from the others and from those
// of a record filled with another base.
template <class R> R valoriDistinti(int base)
{
    R r;
    int i = base;
    r.campi([&i](auto& f) {
        using T = std::remove_reference_t<decltype(f)>;
        ++i;
        if constexpr (std::is_same_v<T, QString>)
            f = QStringLiteral("v%1à").arg(i);
        else if constexpr (std::is_same_v<T, double>)
            f = i + 0.25;
        else
            f = static_cast<T>(i);
    });
    return r;
}

// A record's values as printable texts, field by field, for comparisons that show the field.
template <class R> std::vector<std::string> campiDi(const R& r)
{
    std::vector<std::string> testi;
    for (const QVariant& v : vmx::inValori(r)) testi.push_back(v.toString().toStdString());
    return testi;
}
