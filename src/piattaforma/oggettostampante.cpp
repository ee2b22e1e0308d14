/*
 * Collects printed lines into pages in memory and sends them to a VsPrinter only when the document
 * ends. Print and NewPage open a document themselves through inizia, which discards the pages of
 * the one before; EndDoc then replays them. Printer hands out one shared object, so font and size
 * carry over from one document to the next.
 */
#include "piattaforma/oggettostampante.h"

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
    m_pagine = { PaginaStampa() };
    m_aperto = true;
    m_stampato = false;
}

void OggettoStampante::Print(const QString& riga)
{
    inizia();
    // Each line keeps the font and size in force now; a later change touches only the lines after
    // it.
    m_pagine.last().append(RigaStampa { riga, m_carattere, m_dimensione });
}

void OggettoStampante::NewPage()
{
    inizia();
    m_pagine.append(PaginaStampa());
}

bool OggettoStampante::EndDoc()
{
    if (!m_aperto) return false;
    m_aperto = false;
    // The surface prints what the preview shows; given a page as long as the longest one here,
    // it lays the pages out exactly as they were printed.
    qsizetype piuLunga = 1;
    for (const PaginaStampa& p : m_pagine) piuLunga = std::max(piuLunga, p.size());
    VsPrinter vs;
    vs.RighePagina(static_cast<int>(piuLunga) - VsPrinter::kRigheInPiu);
    vs.Azione(VsPrinter::InizioDoc);
    vs.NomeDocumento(m_documento);
    for (qsizetype n = 0; n < m_pagine.size(); ++n) {
        if (n > 0) vs.Azione(VsPrinter::NuovaPagina);
        for (const RigaStampa& r : m_pagine.at(n)) {
            vs.Carattere(r.carattere);
            vs.Dimensione(r.dimensione);
            vs.RigaTesto(r.testo);
        }
    }
    vs.Azione(VsPrinter::FineDoc);
    m_stampato = vs.Stampato();
    return m_stampato;
}

// The pages stay in place: TestoPagina can still read them until the next document opens.
void OggettoStampante::KillDoc()
{
    m_aperto = false;
    m_stampato = false;
}

QStringList OggettoStampante::TestoPagina(int n) const
{
    return ::TestoPagina(m_pagine, n);
}

OggettoStampante& Printer()
{
    static OggettoStampante stampante;
    return stampante;
}
