#include "piattaforma/stampa/vsprinter.h"

#include "piattaforma/controlli/barrastato.h"

#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/stampa/stampanti.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <map>

namespace {

const QString kCarattereIniziale = QStringLiteral("Courier New");
constexpr int kDimensioneIniziale = 10;
const QString kDocumentoIniziale = QStringLiteral("Stampa");
constexpr int kLarghezzaMinima = 98; // characters
constexpr double kMarginiMm = 5;
constexpr double kPuntiPerMm = 72.0 / 25.4;
constexpr int kPassoZoomMouse = 10;
constexpr int kBordoAnteprima = 12; // pixels of grey around the sheet

// Fonts are measured once at this pixel size; at 72 dots per inch a pixel is a point, so a
// measure divided by it is the measure of a 1-point font.
constexpr int kCampione = 1000;

// What a fixed-pitch font is known to draw at its pitch, per character of the basic plane.
enum class Passo : quint8 { Ignoto, Si, No };

struct Misure {
    QFont font; // at the sample size
    double ascesa = 0; // per point of font size
    double interlinea = 0;
    double larghezzaMinima = 0;
    // A fixed-pitch font, where a line's width follows from its number of characters as long as
    // the font draws each of them as wide as '0'.
    bool passoFisso = false;
    double passo = 0; // at the sample size
    QRawFont proprio; // the font alone, without those that stand in for the characters it lacks
    // Learnt at each character's first sight, so that a line is looked up, not measured.
    mutable std::vector<Passo> aPasso;
};

// A character is drawn at the pitch when the font itself holds it, its advance is the pitch and
// it takes the same room whatever stands around it: not a control, a format character (the soft
// hyphen), a mark, half of a pair, the object placeholder, nor a letter of a script whose shapes
// join or reorder.
bool disegnatoAPasso(const Misure& m, char16_t c)
{
    const QChar q(c);
    if (q.isSurrogate() || q == QChar::ObjectReplacementCharacter) return false;
    switch (q.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return false;
    default:
        break;
    }
    switch (q.script()) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
        break;
    default:
        return false;
    }
    return m.proprio.supportsCharacter(q) && QFontMetricsF(m.font).horizontalAdvance(q) == m.passo;
}

const Misure& misure(const QString& famiglia)
{
    // Node-based, so that a font measured stays where it is while others are added.
    static std::map<QString, Misure> gia;
    static const QString* ultima = nullptr;
    static const Misure* misureUltima = nullptr;
    if (ultima && *ultima == famiglia) return *misureUltima;
    auto it = gia.find(famiglia);
    if (it == gia.end()) {
        Misure m;
        m.font = QFont(stampanti::FamigliaDaDisegnare(famiglia));
        m.font.setPixelSize(kCampione);
        const QFontMetricsF fm(m.font);
        m.ascesa = fm.ascent() / kCampione;
        m.interlinea = fm.lineSpacing() / kCampione;
        m.larghezzaMinima
            = fm.horizontalAdvance(QString(kLarghezzaMinima, QLatin1Char('0'))) / kCampione;
        m.passo = fm.horizontalAdvance(QLatin1Char('0'));
        m.proprio = QRawFont::fromFont(m.font);
        m.passoFisso = true;
        for (char16_t c = 0x20; c < 0x7f && m.passoFisso; ++c) m.passoFisso = disegnatoAPasso(m, c);
        if (m.passoFisso) m.aPasso.assign(0x10000, Passo::Ignoto);
        it = gia.emplace(famiglia, std::move(m)).first;
    }
    ultima = &it->first;
    misureUltima = &it->second;
    return it->second;
}

bool aPasso(const Misure& m, QStringView testo)
{
    if (!m.passoFisso) return false;
    Passo* noti = m.aPasso.data();
    const char16_t* c = testo.utf16();
    for (qsizetype i = 0, n = testo.size(); i < n; ++i) {
        Passo& p = noti[c[i]];
        if (p == Passo::Ignoto) p = disegnatoAPasso(m, c[i]) ? Passo::Si : Passo::No;
        if (p == Passo::No) return false;
    }
    return true;
}

double larghezza(QStringView testo, const QString& carattere, int dimensione)
{
    const QFontMetricsF fm(misure(carattere).font);
    return fm.horizontalAdvance(testo.toString()) / kCampione * dimensione;
}

int capacita(int righePagina)
{
    return std::max(righePagina, 1) + VsPrinter::kRigheInPiu;
}

} // namespace

VsPrinter::VsPrinter(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_carattere(kCarattereIniziale)
    , m_dimensione(kDimensioneIniziale)
    , m_documento(kDocumentoIniziale)
    , m_capacita(capacita(m_righePagina))
{
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
        qOverload<>(&QWidget::update));
    connect(
        verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

void VsPrinter::RigaTesto(const QString& testo)
{
    if (m_pagine.isEmpty() || m_pagine.Righe(m_pagine.size() - 1) >= m_capacita)
        m_pagine.NuovaPagina();
    const qsizetype pagina = m_pagine.size() - 1;
    const int riga = m_pagine.Righe(pagina);
    m_pagine.Aggiungi(testo, m_carattere, m_dimensione);
    m_ingombro = QSizeF();
    // Measuring every line of a long document would keep its first page waiting: of the lines
    // whose width follows from their length, only the longest of each font and size is measured,
    // when the size is asked for.
    if (!aPasso(misure(m_carattere), testo)) {
        m_larghezzaMisurata
            = std::max(m_larghezzaMisurata, larghezza(testo, m_carattere, m_dimensione));
        return;
    }
    // Most documents have one font and size: the last group is looked at first.
    auto piuLunga = m_piuLunghe.rbegin();
    while (piuLunga != m_piuLunghe.rend()
        && (piuLunga->dimensione != m_dimensione || piuLunga->carattere != m_carattere))
        ++piuLunga;
    if (piuLunga == m_piuLunghe.rend())
        m_piuLunghe.push_back(PiuLunga { m_carattere, m_dimensione, pagina, riga, testo.size() });
    else if (testo.size() > piuLunga->lunghezza)
        *piuLunga = PiuLunga { m_carattere, m_dimensione, pagina, riga, testo.size() };
}

void VsPrinter::Anteprima(bool anteprima)
{
    m_anteprima = anteprima;
}

void VsPrinter::Carattere(const QString& famiglia)
{
    m_carattere = famiglia.trimmed().isEmpty() ? kCarattereIniziale : famiglia;
}

void VsPrinter::Dimensione(int punti)
{
    if (punti >= 1) m_dimensione = punti;
}

void VsPrinter::Azione(int azione)
{
    switch (azione) {
    case InizioDoc:
        nuovoDocumento();
        m_pagina = 1;
        m_stampato = false;
        m_documento = kDocumentoIniziale;
        m_capacita = capacita(m_righePagina);
        cambiato();
        break;
    case NuovaPagina:
        if (m_pagine.isEmpty()) m_pagine.NuovaPagina();
        m_pagine.NuovaPagina();
        m_ingombro = QSizeF();
        break;
    case AnnullaDoc:
        nuovoDocumento();
        m_pagina = 1;
        m_stampato = false;
        cambiato();
        break;
    case FineDoc:
        if (m_pagine.isEmpty()) m_pagine.NuovaPagina();
        cambiato();
        if (!m_anteprima) m_stampato = stampa(stampanti::InUso(), QString());
        break;
    case StampaDoc:
        if (stampa(stampanti::InUso(), QString())) m_stampato = true;
        break;
    case ScegliStampante:
        if (scegliEStampa()) m_stampato = true;
        break;
    default:
        break;
    }
}

void VsPrinter::Pagina(int n)
{
    m_pagina = n;
    viewport()->update();
}

void VsPrinter::Zoom(int percento)
{
    m_zoom = std::clamp(percento, kZoomMinimo, kZoomMassimo);
    cambiato();
}

void VsPrinter::NomeDocumento(const QString& nome)
{
    m_documento = nome;
}

void VsPrinter::RighePagina(int righe)
{
    m_righePagina = righe;
}

void VsPrinter::nuovoDocumento()
{
    m_pagine.Svuota();
    m_pagine.NuovaPagina();
    m_piuLunghe.clear();
    m_larghezzaMisurata = 0;
}

QSizeF VsPrinter::Ingombro() const
{
    if (!m_ingombro.isEmpty()) return m_ingombro;
    QString famiglia = m_carattere;
    int dimensione = m_dimensione;
    for (qsizetype n = 0; n < m_pagine.size(); ++n) {
        const QList<PagineStampa::Tratto> tratti = m_pagine.Tratti(n);
        if (tratti.isEmpty()) continue;
        famiglia = tratti.constFirst().carattere;
        dimensione = tratti.constFirst().dimensione;
        break;
    }
    const Misure& m = misure(famiglia);
    double l = m.larghezzaMinima * dimensione;
    double a = m.interlinea * dimensione * m_capacita;
    for (qsizetype n = 0; n < m_pagine.size(); ++n) {
        double altezzaPagina = 0;
        for (const PagineStampa::Tratto& t : m_pagine.Tratti(n)) {
            const Misure& mt = misure(t.carattere);
            const double interlinea = mt.interlinea * t.dimensione;
            // Line by line, as the page is painted: the same sum to the last bit.
            for (int r = 0; r < t.righe; ++r) altezzaPagina += interlinea;
            l = std::max(l, mt.larghezzaMinima * t.dimensione);
        }
        a = std::max(a, altezzaPagina);
    }
    l = std::max(l, m_larghezzaMisurata);
    for (const PiuLunga& p : m_piuLunghe)
        l = std::max(l, larghezza(m_pagine.Testo(p.pagina, p.riga), p.carattere, p.dimensione));
    m_ingombro = QSizeF(l, a);
    return m_ingombro;
}

void VsPrinter::disegnaPagina(
    QPainter& p, int indice, const QRectF& area, double pixelPerPunto) const
{
    if (indice < 0 || indice >= NumeroPagine()) return;
    const QSizeF ingombro = Ingombro();
    const double scala = std::min({ 1.0, area.width() / pixelPerPunto / ingombro.width(),
        area.height() / pixelPerPunto / ingombro.height() });
    const double f = pixelPerPunto * scala;
    // A font's point size becomes pixels at the device's resolution.
    const double puntiFont = f * 72.0 / p.device()->logicalDpiY();
    double y = area.top();
    p.setPen(Qt::black);
    for (const PagineStampa::Tratto& t : m_pagine.Tratti(indice)) {
        const Misure& m = misure(t.carattere);
        QFont font = m.font;
        font.setPointSizeF(t.dimensione * puntiFont);
        p.setFont(font);
        for (int r = t.prima; r < t.prima + t.righe; ++r) {
            p.drawText(
                QPointF(area.left(), y + m.ascesa * t.dimensione * f), m_pagine.Testo(indice, r));
            y += m.interlinea * t.dimensione * f;
        }
    }
}

bool VsPrinter::StampaSu(QPrinter& stampante)
{
    return stampanti::StampaIntera(stampante, [this](QPrinter& s) { return dipingi(s); });
}

bool VsPrinter::dipingi(QPrinter& stampante) const
{
    int da = 1;
    int a = std::max(NumeroPagine(), 1);
    if (stampante.printRange() == QPrinter::PageRange && stampante.fromPage() > 0) {
        da = std::max(da, stampante.fromPage());
        a = std::min(a, stampante.toPage());
    }
    // A range past the document's end would give a blank sheet that looks like a print.
    if (da > a) return false;
    QPainter p;
    if (!p.begin(&stampante)) return false;
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area(
        QPointF(0, 0), stampante.pageLayout().paintRectPixels(stampante.resolution()).size());
    const double pixelPerPunto = stampante.resolution() / 72.0;
    for (int n = da; n <= a; ++n) {
        if (n > da && !stampante.newPage()) return false;
        disegnaPagina(p, n - 1, area, pixelPerPunto);
    }
    return p.end();
}

bool VsPrinter::stampa(const QString& nome, const QString& file)
{
    QPrinter stampante(QPrinter::HighResolution);
    stampanti::Prepara(stampante, nome, m_documento, file);
    return stampaPreparata(stampante, nome);
}

bool VsPrinter::stampaPreparata(QPrinter& stampante, const QString& nome)
{
    if (StampaSu(stampante)) {
        // A file written without a dialog would be lost to the user: say where it is.
        if (stampante.outputFormat() == QPrinter::PdfFormat)
            BarraStato::Avvisa(
                QStringLiteral("Stampa salvata nel file ") + stampante.outputFileName());
        return true;
    }
    MsgBox(nome == stampanti::kStampantePdf
            ? QStringLiteral("Impossibile scrivere il file ") + stampante.outputFileName()
            : QStringLiteral("Impossibile stampare su ") + nome,
        vbExclamation, QStringLiteral("Errore"));
    return false;
}

bool VsPrinter::scegliEStampa()
{
    QPrinter stampante(QPrinter::HighResolution);
    stampanti::Prepara(stampante, stampanti::InUso(), m_documento);
    if (!::ScegliStampante(window(), &stampante)) return false;
    if (stampante.outputFormat() != QPrinter::PdfFormat) {
        stampanti::ImpostaInUso(stampante.printerName());
        return stampaPreparata(stampante, stampante.printerName());
    }
    if (stampante.outputFileName().isEmpty()) {
        const auto file = ScegliFileDaSalvare(window(), QStringLiteral("Stampa su file"),
            stampanti::FilePdf(m_documento), QStringLiteral("PDF (*.pdf)|*.pdf"));
        if (!file) return false;
        stampante.setOutputFileName(*file);
    }
    stampanti::ImpostaInUso(stampanti::kStampantePdf);
    return stampaPreparata(stampante, stampanti::kStampantePdf);
}

QSizeF VsPrinter::foglioAnteprima(double pixelPerPunto) const
{
    return QPageSize(QPageSize::A4).size(QPageSize::Point) * pixelPerPunto;
}

void VsPrinter::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::gray);
    const double pixelPerPunto = viewport()->logicalDpiY() / 72.0 * m_zoom / 100.0;
    const QSizeF foglio = foglioAnteprima(pixelPerPunto);
    const double x = std::max<double>(kBordoAnteprima, (viewport()->width() - foglio.width()) / 2)
        - horizontalScrollBar()->value();
    const double y = kBordoAnteprima - verticalScrollBar()->value();
    const QRectF pagina(QPointF(x, y), foglio);
    p.fillRect(pagina, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(pagina);
    const double margine = kMarginiMm * kPuntiPerMm * pixelPerPunto;
    p.setRenderHint(QPainter::TextAntialiasing);
    const int n = std::clamp(m_pagina, 1, std::max(NumeroPagine(), 1));
    disegnaPagina(p, n - 1, pagina.adjusted(margine, margine, -margine, -margine), pixelPerPunto);
}

void VsPrinter::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    aggiornaBarre();
}

void VsPrinter::wheelEvent(QWheelEvent* e)
{
    if (!(e->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(e);
        return;
    }
    const int passi = e->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (passi == 0) return;
    Zoom(m_zoom + passi * kPassoZoomMouse);
    e->accept();
    emit MouseZoom();
}

void VsPrinter::aggiornaBarre()
{
    const double pixelPerPunto = viewport()->logicalDpiY() / 72.0 * m_zoom / 100.0;
    const QSize contenuto
        = (foglioAnteprima(pixelPerPunto) + QSizeF(2 * kBordoAnteprima, 2 * kBordoAnteprima))
              .toSize();
    const QSize vista = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, contenuto.width() - vista.width()));
    horizontalScrollBar()->setPageStep(vista.width());
    verticalScrollBar()->setRange(0, std::max(0, contenuto.height() - vista.height()));
    verticalScrollBar()->setPageStep(vista.height());
}

void VsPrinter::cambiato()
{
    m_ingombro = QSizeF();
    aggiornaBarre();
    viewport()->update();
}
