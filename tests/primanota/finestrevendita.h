#pragma once
// The sales windows on the sample company: a customer Rossi (00050) paying at sight, a customer
// Neri (00051) without payment terms, and VAT codes "20" at 20 % and "12" at 12 % beside the
// installation's ("10", "4", the exempt "N4", the non-deductible "I2").

#include "fatturaprova.h"

#include "piattaforma/controlli/campi.h"
#include "primanota/righedocumento.h"
#include "primanota/vendite/finestravendita.h"
#include "shell/globali_shell.h"
#include "support/azienda.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

class FinestreVendita : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        if (HasFatalFailure()) return;
        gOggi = QStringLiteral("15/06/2001");
        gMascheraData = QStringLiteral("__/__/2001");
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
        codiceProva(QStringLiteral("20"), 20);
        codiceProva(QStringLiteral("12"), 12);
        clienteProva(QStringLiteral("00050"), QStringLiteral("Rossi"),
            QStringLiteral("Rimessa diretta a vista"));
        clienteProva(QStringLiteral("00051"), QStringLiteral("Neri"), QString());
    }
    void TearDown() override
    {
        delete w.data();
        vmx::prova::Azzera();
        VmxClose(hCiva);
        AziendaScelta::TearDown();
    }

    template <class Finestra> void apri()
    {
        w = new Finestra;
        mostraAttiva(w);
    }

    // Puts the focus in the box from the keyboard (running the leave handler of the box that
    // had it) and types the text over what it held.
    static void digita(QLineEdit* campo, const QString& testo)
    {
        campo->setFocus(Qt::TabFocusReason);
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Backspace);
        if (!testo.isEmpty()) QTest::keyClicks(campo, testo);
    }
    static void importo(QLineEdit* campo, double valore)
    {
        digita(campo, valore == 0 ? QString() : QString::number(qint64(valore)));
    }
    // Leaves the box that has the focus for the description, which checks nothing.
    void lascia() { w->text4->setFocus(Qt::TabFocusReason); }
    QWidget* fuoco() const { return QApplication::focusWidget(); }
    // Lets a window closed with WA_DeleteOnClose go.
    static void chiudiEventi()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The chart of accounts with its progressives.
    static QList<RecPc> piano()
    {
        QList<RecPc> out;
        for (const auto& [k, r] : records<RecPc>(catalogo::pc)) out << r;
        return out;
    }

    QPointer<FinestraVendita> w;
};
