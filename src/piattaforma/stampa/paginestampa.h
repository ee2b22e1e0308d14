#pragma once
// The pages of a printed document: text lines with their font and size. A year's journal runs
// to millions of lines, so a page keeps its lines in one buffer (Latin-1 with runs of a character
// shortened, the characters beyond it in UTF-16 where they stand) with the end of each line, and
// its changes of font and size beside them; a line is made into a string only when it is read.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

struct RigaStampa {
    QString testo;
    QString carattere;
    int dimensione = 0;
    bool operator==(const RigaStampa&) const = default;
};
using PaginaStampa = QList<RigaStampa>;

class PagineStampa {
public:
    // Lines of one font and size that follow each other on a page.
    struct Tratto {
        QString carattere;
        int dimensione = 0;
        int prima = 0; // the first line's index on the page
        int righe = 0;
    };

    // No pages.
    void Svuota();
    // A new empty page at the end.
    void NuovaPagina();
    // A line at the end of the last page; a first page when there is none.
    void Aggiungi(QStringView testo, const QString& carattere, int dimensione);

    qsizetype size() const { return qsizetype(m_pagine.size()); }
    bool isEmpty() const { return m_pagine.empty(); }
    // Lines on page `indice` (0-based).
    int Righe(qsizetype indice) const;
    QString Testo(qsizetype indice, int riga) const;
    QList<Tratto> Tratti(qsizetype indice) const;
    // Page `indice` (0-based) as lines, built on demand.
    PaginaStampa at(qsizetype indice) const;
    // The texts of page n (1-based); empty outside the document.
    QStringList TestoPagina(int n) const;

private:
    struct Cambio {
        int riga; // from this line on
        int carattere; // in m_caratteri
        int dimensione;
    };
    struct Pagina {
        QByteArray testo;
        std::vector<int> fine; // where each line ends in `testo`
        std::vector<Cambio> cambi;
    };
    int indiceCarattere(const QString& carattere);
    void chiudiUltima();

    std::vector<Pagina> m_pagine;
    Pagina m_riserva; // the buffers of the last page closed, emptied for the next one
    QStringList m_caratteri; // each family used, once
};
