#include "shell/MDIForm1.h"

#include <gtest/gtest.h>

TEST(MDIForm1, TitoloDellaFinestraPrincipale)
{
    MDIForm1 f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Zelvo III - Contabilità Dezidizud"));
}
