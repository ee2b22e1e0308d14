/*
 * Checks the pattern match Like with a table of text, pattern and expected result, and the error
 * it raises when a bracket is left open.
 */
#include "piattaforma/like.h"
#include "piattaforma/runtime.h"

#include <gtest/gtest.h>

TEST(Like, Modelli)
{
    struct Caso {
        const char* testo;
        const char* modello;
        bool esito;
    };
    // The pattern has to cover the whole text: "ROSSI SPA" fails on "ROSSI" and passes on
    // "ROSSI*". "ABCAB" fails on "*A*B*C" because, whatever the stars take, C must still be the
    // last character.
    const Caso casi[] = {
        { "ROSSI", "ROSSI", true },
        { "ROSSI SPA", "ROSSI", false },
        { "ROSSI SPA", "ROSSI*", true },
        { "DEI ROSSI SPA", "*ROSSI*", true },
        { "ROSSI", "*ROSSI*", true },
        { "", "*", true },
        { "", "", true },
        { "A", "", false },
        { "ROSSI", "R?SSI", true },
        { "RSSI", "R?SSI", false },
        { "VIA ROMA 12", "VIA ROMA ##", true },
        { "VIA ROMA 1A", "VIA ROMA ##", false },
        { "MILANO", "[L-N]ILANO", true },
        { "PILANO", "[L-N]ILANO", false },
        { "PILANO", "[!L-N]ILANO", true },
        { "BARI", "[ABC]ARI", true },
        { "A*B", "A[*]B", true },
        { "AXB", "A[*]B", false },
        { "rossi", "ROSSI", false }, // the caller puts both in upper case
        { "ABCABC", "*ABC", true },
        { "ABCAB", "*A*B*C", false },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.testo) + " / " + c.modello);
        EXPECT_EQ(Like(QString::fromUtf8(c.testo), QString::fromUtf8(c.modello)), c.esito);
    }
}

TEST(Like, ParentesiNonChiusa)
{
    try {
        Like(QStringLiteral("ROSSI"), QStringLiteral("[ROSSI"));
        // Reached only when the call returns: without it a Like that accepted the open bracket
        // would pass the test.
        ADD_FAILURE() << "no error";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), 93);
    }
}
