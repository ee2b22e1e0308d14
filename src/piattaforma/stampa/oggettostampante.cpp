/*
 * Collects a report's lines in m_pagine and, at EndDoc, replays them on a fresh VsPrinter that
 * does the printing. Print and NewPage go through inizia, which clears the old pages only when no
 * document is open, so they stay readable after EndDoc or KillDoc. Font name and size carry over
 * between documents.
 */
#include "piattaforma/stampa/oggettostampante.h"

#include <algorithm>

void OggettoStampante::FontName(const QString& famiglia)
{
    m_carattere = famiglia.trimmed().isEmpty() ? QStringLiteral("Courier New") : famiglia;
}

void OggettoStampante::FontSize(int punti)
{
    if (punti >= 1) m_dimensione = punti;
}

void OggettoStampante::inizia()
{
    if (m_aperto) return;
    m_pagine.Svuota();
    m_pagine.NuovaPagina();
    m_aperto = true;
    m_stampato = false;
}

void OggettoStampante::Print(const QString& riga)
{
    inizia();
    m_pagine.Aggiungi(riga, m_carattere, m_dimensione);
}

void OggettoStampante::NewPage()
{
    inizia();
    m_pagine.NuovaPagina();
}

bool OggettoStampante::EndDoc()
{
    if (!m_aperto) return false;
    m_aperto = false;
    // The surface prints what the preview shows; given a page as long as the longest one here,
    // it lays the pages out exactly as they were printed.
    int piuLunga = 1;
    for (qsizetype n = 0; n < m_pagine.size(); ++n)
        piuLunga = std::max(piuLunga, m_pagine.Righe(n));
    VsPrinter vs;
    // Must come before InizioDoc, which fixes the page capacity as max(this value, 1) +
    // kRigheInPiu: short pages get room to spare, longer ones exactly piuLunga lines.
    vs.RighePagina(piuLunga - VsPrinter::kRigheInPiu);
    vs.Azione(VsPrinter::InizioDoc);
    // InizioDoc resets the name, so it is set after it.
    vs.NomeDocumento(m_documento);
    for (qsizetype n = 0; n < m_pagine.size(); ++n) {
        // InizioDoc has already made the first page.
        if (n > 0) vs.Azione(VsPrinter::NuovaPagina);
        for (const PagineStampa::Tratto& t : m_pagine.Tratti(n)) {
            vs.Carattere(t.carattere);
            vs.Dimensione(t.dimensione);
            for (int r = t.prima; r < t.prima + t.righe; ++r) vs.RigaTesto(m_pagine.Testo(n, r));
        }
    }
    vs.Azione(VsPrinter::FineDoc);
    m_stampato = vs.Stampato();
    return m_stampato;
}

void OggettoStampante::KillDoc()
{
    m_aperto = false;
    m_stampato = false;
}

OggettoStampante& Printer()
{
    static OggettoStampante stampante;
    return stampante;
}
