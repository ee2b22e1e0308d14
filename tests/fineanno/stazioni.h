#pragma once
// The child's side of the year-end tests that run another workstation in a process of its own.

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "primanota/registrazione.h"
#include "shell/globali_shell.h"
#include "support/azienda.h"

#include <QFile>
#include <QThread>

#include <cstdio>

// The year 2001 of AB in the parent's data directory, chosen as the company choice does; then
// the wait for the parent's start signal, when it gives one. False outside a child.
inline bool apriStazioneFiglia()
{
    const QString cartella = qEnvironmentVariable("ZELVO_FIGLIO_DATI");
    if (cartella.isEmpty()) return false;
    gPercorsoDati = cartella;
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("2001");
    gMascheraData = QStringLiteral("__/__/2001");
    gOggi = QStringLiteral("15/06/2001");
    apriAnnoScelto();
    const QString via = qEnvironmentVariable("ZELVO_FIGLIO_VIA");
    while (!via.isEmpty() && !QFile::exists(via)) QThread::msleep(2);
    return true;
}

// A line the parent waits for.
inline void segnala(const char* riga)
{
    std::printf("%s\n", riga);
    std::fflush(stdout);
}

// Saves a registration of `importo` debited to one account and credited to another, both named
// by description; true when it is in the archives.
inline bool registraGiroconto(const char* dare, const char* avere, double importo)
{
    primanota::Registrazione r;
    r.testata.datareg = QStringLiteral("20010610");
    r.testata.numdoc = QStringLiteral("000001");
    r.testata.datadoc = r.testata.datareg;
    r.testata.tipo = QStringLiteral("mg");
    primanota::Movimento d;
    d.conto = QString::fromUtf8(dare);
    d.dare = importo;
    d.contatore = { 1, 2 };
    primanota::Movimento a = d;
    a.conto = QString::fromUtf8(avere);
    a.dare = 0;
    a.avere = importo;
    r.movimenti = { d, a };
    return primanota::Registra(r).riuscita;
}
