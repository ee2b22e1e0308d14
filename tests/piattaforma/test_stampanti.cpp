/*
 * Checks whether a printer is found and whether a font counts as present, either on the machine as
 * it is or with settings forced by the test. The forced settings outlive the test that makes them,
 * so the fixture takes them back after each one.
 */
#include "piattaforma/stampanti.h"

#include <gtest/gtest.h>

class Stampanti : public ::testing::Test {
protected:
    // Runs after a failed test too, so a forced setting cannot change the outcome of the next one.
    void TearDown() override
    {
        stampanti::ImpostaNessunaStampante(false);
        stampanti::ImpostaCaratteri(std::nullopt);
    }
};

TEST_F(Stampanti, LaStampantePdfCeSempre)
{
    EXPECT_TRUE(stampanti::Presenti());
    stampanti::ImpostaNessunaStampante(true);
    EXPECT_FALSE(stampanti::Presenti());
}

TEST_F(Stampanti, CaratteriInstallatiEGemelliLiberation)
{
    // No font list is forced here, so the machine running the test must have these fonts, or their
    // Liberation twins, installed.
    EXPECT_TRUE(stampanti::HaCarattere(QStringLiteral("Liberation Mono")));
    EXPECT_TRUE(stampanti::HaCarattere(QStringLiteral("Courier New")));
    EXPECT_TRUE(stampanti::HaCarattere(QStringLiteral("Arial")));
    EXPECT_TRUE(stampanti::HaCarattere(QStringLiteral("Times New Roman")));
    EXPECT_FALSE(stampanti::HaCarattere(QStringLiteral("Carattere Inesistente")))
        << "a fallback to another font does not count";
    EXPECT_FALSE(stampanti::HaCarattere(QString()));
}

TEST_F(Stampanti, IlGemelloContaSoloSeInstallato)
{
    struct Caso {
        const char* carattere;
        QStringList famiglie;
        bool presente;
    };
    // Each font has one twin only: "Courier New" is satisfied by Liberation Mono but not by Sans
    // or Serif. The twin is looked up by exact case, so "courier new" does not find it.
    const Caso casi[] = {
        { "Courier New", { "Liberation Mono" }, true },
        { "Courier New", { "Liberation Sans", "Liberation Serif" }, false },
        { "Arial", { "Liberation Sans" }, true },
        { "Arial", { "Liberation Mono" }, false },
        { "Times New Roman", { "Liberation Serif" }, true },
        { "Courier New", { "Courier New" }, true },
        { "courier new", { "Liberation Mono" }, false },
        { "Verdana", { "Liberation Sans" }, false },
        { "Verdana", { "Verdana" }, true },
    };
    for (const Caso& c : casi) {
        stampanti::ImpostaCaratteri(c.famiglie);
        EXPECT_EQ(stampanti::HaCarattere(QString::fromLatin1(c.carattere)), c.presente)
            << c.carattere << " with " << c.famiglie.join(QLatin1Char(',')).toStdString();
    }
}
