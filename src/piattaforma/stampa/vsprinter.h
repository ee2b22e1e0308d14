#pragma once
// The print and preview surface every report draws on, one text line at a time. The document
// is kept as pages of text lines with their font and size (what tests read); the same pages
// are painted in the preview and on the printer, so page numbers always agree.
//
// A page holds Capacita() lines: the lines-per-page setting plus 4, room for a report's
// heading, closing rule and the blank lines a break may carry. A line beyond that starts the
// next page by itself. A page is painted with small margins at the size of its font; where
// its lines (at least 98 characters wide) or its Capacita() lines do not fit the paper, the
// whole document is painted scaled down, so no line is ever cut.

#include "piattaforma/stampa/paginestampa.h"

#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>

#include <vector>

class QPrinter;

class VsPrinter : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Action codes for Azione.
    enum : int {
        InizioDoc = 3, // a new document at page 1; the earlier pages are dropped
        NuovaPagina = 4, // ends the page and starts the next
        AnnullaDoc = 5, // drops the document begun: nothing of it is printed or shown
        FineDoc = 6, // ends the document: printed at once unless Anteprima
        StampaDoc = 11, // prints the finished document
        ScegliStampante = 12, // the user chooses a printer; the document is printed on it
    };
    // Lines a page holds beyond the lines-per-page setting.
    static constexpr int kRigheInPiu = 4;
    static constexpr int kZoomMinimo = 10;
    static constexpr int kZoomMassimo = 400;

    explicit VsPrinter(QWidget* parent = nullptr);

    // One line of the current page, in the current font and size.
    void RigaTesto(const QString& testo);
    void Anteprima(bool anteprima);
    bool Anteprima() const { return m_anteprima; }
    // A font the machine lacks is drawn with its metric twin (see stampanti.h); an empty name
    // means "Courier New".
    void Carattere(const QString& famiglia);
    QString Carattere() const { return m_carattere; }
    // Points; a size below 1 keeps the current one.
    void Dimensione(int punti);
    int Dimensione() const { return m_dimensione; }
    void Azione(int azione);
    int NumeroPagine() const { return int(m_pagine.size()); }
    // The page shown in the preview; one outside the document shows the nearest page.
    void Pagina(int n);
    int Pagina() const { return m_pagina; }
    // Preview magnification in percent, kept within kZoomMinimo and kZoomMassimo.
    void Zoom(int percento);
    int Zoom() const { return m_zoom; }

    // The report's name: the print job's name and the PDF printer's file name. InizioDoc
    // sets it back to "Stampa".
    void NomeDocumento(const QString& nome);
    QString NomeDocumento() const { return m_documento; }
    // The lines-per-page setting; it takes effect at the next InizioDoc.
    void RighePagina(int righe);
    int Capacita() const { return m_capacita; }

    // Whether the document begun by the last InizioDoc reached a printer: printed at FineDoc,
    // by StampaDoc or by ScegliStampante, without a failure. A cancelled choice of printer or
    // file, a failed print and a document only previewed leave it false.
    bool Stampato() const { return m_stampato; }

    const PagineStampa& Pagine() const { return m_pagine; }
    // 1-based; empty outside the document
    QStringList TestoPagina(int n) const { return m_pagine.TestoPagina(n); }

    // Paints the document (or the pages the printer's range asks for) on a printer that is
    // set up, a PDF file appearing under its name only whole (see stampanti::StampaIntera); false
    // when the printer could not be opened or the range holds no page of the document.
    bool StampaSu(QPrinter& stampante);
    // The size in points the pages need at their own font size: at least 98 characters and
    // Capacita() lines, more where a line or a page is longer. The paint scale is the area's
    // size over this, at most 1.
    QSizeF Ingombro() const;

signals:
    // The user changed the zoom with the mouse (Ctrl + wheel).
    void MouseZoom();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    bool dipingi(QPrinter& stampante) const;
    bool stampa(const QString& stampante, const QString& file);
    bool stampaPreparata(QPrinter& stampante, const QString& nome);
    bool scegliEStampa();
    void disegnaPagina(QPainter& p, int indice, const QRectF& area, double pixelPerPunto) const;
    QSizeF foglioAnteprima(double pixelPerPunto) const;
    void aggiornaBarre();
    void cambiato();

    void nuovoDocumento();

    // The line of most characters of a font and size, among the lines whose width follows from
    // their number of characters.
    struct PiuLunga {
        QString carattere;
        int dimensione;
        qsizetype pagina;
        int riga;
        qsizetype lunghezza;
    };

    PagineStampa m_pagine;
    std::vector<PiuLunga> m_piuLunghe;
    double m_larghezzaMisurata = 0; // the widest of the other lines
    bool m_anteprima = false;
    QString m_carattere;
    int m_dimensione;
    int m_pagina = 1;
    int m_zoom = 100;
    QString m_documento;
    int m_righePagina = 65;
    int m_capacita;
    bool m_stampato = false;
    mutable QSizeF m_ingombro; // empty until computed
};
