#pragma once
// What the print tests share: a home directory of their own, where direct prints on the PDF
// printer land, with the PDF printer as the only printer (so no test ever reaches a real
// queue); and the text of a PDF as pdftotext reads it.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

class VsPrinter;

class CasaProvvisoria {
public:
    CasaProvvisoria();
    ~CasaProvvisoria();
    CasaProvvisoria(const CasaProvvisoria&) = delete;
    CasaProvvisoria& operator=(const CasaProvvisoria&) = delete;

    QString percorso() const { return m_casa.path(); }
    // The PDF files in the home directory, by name.
    QStringList pdf() const;

private:
    QTemporaryDir m_casa;
    QByteArray m_precedente;
};

// The text of each page of the PDF, laid out as on the page (pdftotext -layout); empty when
// the file cannot be read.
QStringList paginePdf(const QString& file);

// Lines as one text, one to a line, for comparisons whose failures show the lines.
std::string righe(const QStringList& righe);

// Pages as one text for a comparison with a whole print: each line closed by "|", so that its
// trailing blanks show, each page after a line "@@ pagina n".
std::string testoPagine(const QList<QStringList>& pagine);

// Whether the surface's Ingombro() is, to the last bit, the size found by measuring every line of
// the document with the font engine, as the surface once did.
::testing::AssertionResult IngombroComeMisurandoOgniRiga(const VsPrinter& vs);
