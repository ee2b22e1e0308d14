/*
 * Builds a minimal xlsx workbook by hand: the caller's XML fragments are wrapped in their root
 * elements and packed as deflated entries of a zip archive. Until the archive is closed the
 * entries are only registered, so a failed assertion on the way ends the function before that
 * final write.
 */
#include "support/cartellaprova.h"

#include <QFile>
#include <gtest/gtest.h>
#include <utility>
#include <zip.h>

void scriviCartellaProva(const QString& file, const QByteArray& righe, const QByteArray& stringhe)
{
    const QByteArray cartella = "<workbook xmlns=\"http://schemas.openxmlformats.org/"
                                "spreadsheetml/2006/main\"><sheets><sheet name=\"Foglio1\" "
                                "sheetId=\"1\"/></sheets></workbook>";
    const QByteArray foglio = "<worksheet xmlns=\"http://schemas.openxmlformats.org/"
                              "spreadsheetml/2006/main\"><sheetData>"
        + righe + "</sheetData></worksheet>";
    const QByteArray tabella = "<sst xmlns=\"http://schemas.openxmlformats.org/"
                               "spreadsheetml/2006/main\">"
        + stringhe + "</sst>";
    int errore = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    ASSERT_NE(z, nullptr);
    // The buffers are read at zip_close, and live until then.
    for (const auto& [nome, dati] : { std::pair { "xl/workbook.xml", &cartella },
             std::pair { "xl/worksheets/sheet1.xml", &foglio },
             std::pair { "xl/sharedStrings.xml", &tabella } }) {
        // The test is on the pointer, since the wrapped table is never empty itself: without
        // shared strings the workbook gets two entries instead of three.
        if (dati == &tabella && stringhe.isEmpty()) continue;
        zip_source_t* sorgente = zip_source_buffer(z, dati->constData(), dati->size(), 0);
        ASSERT_NE(sorgente, nullptr);
        const zip_int64_t indice = zip_file_add(z, nome, sorgente, ZIP_FL_OVERWRITE);
        ASSERT_GE(indice, 0);
        ASSERT_EQ(zip_set_file_compression(z, zip_uint64_t(indice), ZIP_CM_DEFLATE, 9), 0);
    }
    // Closing is what compresses and writes the entries, so a full disk or an unwritable path
    // shows here.
    ASSERT_EQ(zip_close(z), 0);
}
