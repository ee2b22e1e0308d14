#pragma once
// The printer object of the toolkit, for the reports that go straight to the printer without
// the preview: font name and size, one line at a time, new page, end of the document. A
// document begins with its first line or page; its pages are kept as text lines with their
// font and size (what tests read) until the next document begins, and EndDoc sends them to the
// printer in use (the PDF printer when there is no other). A page holds whatever the report
// puts on it before NewPage: it never breaks by itself.

#include "piattaforma/stampa/vsprinter.h"

#include <QString>
#include <QStringList>

class OggettoStampante {
public:
    void FontName(const QString& famiglia);
    QString FontName() const { return m_carattere; }
    // Points; a size below 1 keeps the current one.
    void FontSize(int punti);
    int FontSize() const { return m_dimensione; }
    // One line of the current page.
    void Print(const QString& riga);
    void NewPage();
    // Sends the document to the printer; true when it got there. A failure has been told to
    // the user by the print surface.
    bool EndDoc();
    // Drops the document begun: nothing goes to the printer.
    void KillDoc();

    // The report's name, for the print job and the PDF printer's file; kept for the documents
    // that follow.
    void NomeDocumento(const QString& nome) { m_documento = nome; }

    // The pages of the document in progress, or of the last one ended or dropped.
    const PagineStampa& Pagine() const { return m_pagine; }
    int NumeroPagine() const { return int(m_pagine.size()); }
    // 1-based; empty outside the document
    QStringList TestoPagina(int n) const { return m_pagine.TestoPagina(n); }
    // Whether the last document ended reached the printer.
    bool Stampato() const { return m_stampato; }

private:
    void inizia();

    PagineStampa m_pagine;
    bool m_aperto = false;
    bool m_stampato = false;
    QString m_carattere = QStringLiteral("Courier New");
    int m_dimensione = 10;
    QString m_documento = QStringLiteral("Stampa");
};

// The one printer object of the program.
OggettoStampante& Printer();
