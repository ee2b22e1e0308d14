#include "conti/ivaprova.h"
#include "iva/registri/RIEPCORR.h"
#include "iva/registri/RMIVA.h"
#include "piattaforma/controlli/campi.h"
#include "shell/globali_shell.h"
#include "support/azienda.h"
#include "support/uscitarifiutata.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// A register's windows on the year 2001: the VAT code 20, a supplier, and a receipt of March.
class ValoriRifiutati : public TabellaIvaProva {
protected:
    void SetUp() override
    {
        TabellaIvaProva::SetUp();
        if (HasFatalFailure()) return;
        RecCiva venti;
        venti.codiva = QStringLiteral("20");
        venti.aliquota = 20;
        riga(0, venti);
        RecPc fornitore;
        fornitore.descrizione = QStringLiteral("Fornitore Alfa");
        fornitore.livello = QStringLiteral("f");
        ASSERT_EQ(VmxPut(hPc, QStringLiteral("00100"), fornitore, 1), 0);
        RecIc r;
        r.mese = QStringLiteral("03");
        r.datadoc = QStringLiteral("20010305");
        r.aliquota = venti.codiva;
        r.imponibile = 100;
        r.importoiva = 20;
        r.registro = QStringLiteral("1");
        ApriIc();
        EXPECT_EQ(VmxPut(hIc, chiaveStr(1), r, 1), 0);
        ChiudiIc();
        gOggi = QStringLiteral("15/06/2001");
        gMascheraData = QStringLiteral("__/__/2001");
    }
    void TearDown() override
    {
        delete finestra.data();
        TabellaIvaProva::TearDown();
    }
    template <class W> W* apri()
    {
        auto* w = new W;
        finestra = w;
        mostraAttiva(w);
        return w;
    }
    // The purchase lines of the register.
    static QStringList scritte() { return chiavi<RecIa>(catalogo::ia, gCodAzienda, gAnnoLavoro); }

    QPointer<QWidget> finestra;
};

} // namespace

// A last date that is none, or not of the working year, and Enter on OK: its box, and the date
// stays refused as the field is left, every way, with nothing summed, until it is typed over; then
// OK sums the period.
TEST_F(ValoriRifiutati, LaDataFinaleRifiutataNonSiLasciaFinCheNonECorretta)
{
    const QStringList nonValida { RisponditoreProva::kBeep,
        QStringLiteral("La data inserita non è valida") };
    for (const char* al : { "31132001", "31032002" }) {
        SCOPED_TRACE(al);
        RIEPCORR* w = apri<RIEPCORR>();
        ASSERT_EQ(tastiera::fuoco(), w->TEXT1);
        uscita::riscrivi(QStringLiteral("01032001"));
        tastiera::tab();
        ASSERT_EQ(tastiera::fuoco(), w->text2);
        uscita::riscrivi(QLatin1String(al));
        ASSERT_EQ(w->text2->Text().remove(QLatin1Char('/')), QLatin1String(al));

        std::vector<tastiera::Pressione> vie { { "Invio", [] { tastiera::invio(); } } };
        for (const tastiera::Pressione& via : uscita::vie(w->TEXT1)) vie.push_back(via);
        uscita::rifiutatoOgniVolta(vie, risponditore, w->text2, nonValida, [&] {
            EXPECT_EQ(w->text2->Text().remove(QLatin1Char('/')), QLatin1String(al));
            EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("01/03/2001"));
            EXPECT_TRUE(w->Label3->text().isEmpty()) << "nothing summed";
        });

        uscita::riscrivi(QStringLiteral("31032001"));
        const QStringList prima = risponditore.sequenza();
        tastiera::invio();
        EXPECT_EQ(risponditore.sequenza(), prima);
        EXPECT_EQ(w->riga(1),
            (QStringList { QStringLiteral("20"), QStringLiteral("120"), QStringLiteral("100"),
                QStringLiteral("20") }));
        EXPECT_EQ(w->Label3->text(), QStringLiteral("120"));
        delete w;
    }
}

// A purchase protocol wider than the register's keys, and "&Registra": its box, and the number
// stays refused as the field is left, every way, with nothing written, until it is typed over;
// then the line is written with it.
TEST_F(ValoriRifiutati, UnProtocolloTroppoGrandeNonSiLasciaFinCheNonECorretto)
{
    RMIVA* w = apri<RMIVA>();
    tastiera::tabFino(w->text1);
    for (const char* campo :
        { "2", "15032001", "345", "10032001", "100000", "Fornitore Alfa", "1000000", "20" })
        tastiera::campo(QLatin1String(campo));
    const QStringList troppoGrande { RisponditoreProva::kBeep,
        QStringLiteral("Il numero non può superare 99999") };

    std::vector<tastiera::Pressione> vie { { "Alt+R", [] { tastiera::alt(Qt::Key_R); } } };
    for (const tastiera::Pressione& via : uscita::vie(w->text2)) vie.push_back(via);
    // Alt+R leaves "Codice iva" for the button; the refusal takes the focus to the protocol.
    uscita::rifiutatoOgniVolta(vie, risponditore, w->text4, troppoGrande, [&] {
        EXPECT_EQ(w->text4->text(), QStringLiteral("100000"));
        EXPECT_TRUE(scritte().isEmpty()) << "nothing written";
    });

    uscita::riscrivi(QStringLiteral("99999"));
    tastiera::alt(Qt::Key_R);
    EXPECT_EQ(risponditore.sequenza().size(), 2 * qsizetype(vie.size()));
    ASSERT_EQ(scritte().size(), 1);
    QString valore, chiave;
    RecIa scritta;
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::ia), 0, 3, h), 0);
    EXPECT_EQ(VmxGet(h, 0, 1, scritte().first(), valore, chiave, scritta), 0);
    VmxClose(h);
    EXPECT_EQ(scritta.regprot, QStringLiteral("299999"));
}
