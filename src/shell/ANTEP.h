#pragma once
// The print preview window. There is one, created and loaded the first time a report refers to
// its surface; a direct print leaves it loaded and hidden, a preview unloads it when it closes,
// so the next report gets a freshly loaded window with the zoom of the parameters.
//
// A report draws on Istanza().vsPrinter: Anteprima(true) when previewing, Azione(InizioDoc),
// NomeDocumento (its name, for the PDF file), Carattere, Dimensione, its lines with RigaTesto
// and Azione(NuovaPagina), Azione(FineDoc). On the direct road the document is printed at
// FineDoc and vsPrinter->Stampato() tells whether it reached the printer; then
// Anteprima(false). On the preview road ANTEP::Mostra() shows the window modally and, once it
// has closed, tells whether "&Stampa" or "S&tampante" got the document to a printer.

#include <QWidget>

#include <functional>

class PulsanteSpin;
class QLabel;
class QPushButton;
class VsPrinter;

class ANTEP : public QWidget {
    Q_OBJECT
public:
    // The loaded window, loading it when it is not. Hands the lines-per-page setting to its
    // surface.
    static ANTEP& Istanza();
    // The loaded window, or nullptr (nothing is loaded).
    static ANTEP* Caricata();
    // Shows the window modally until it unloads; true when the document reached a printer.
    static bool Mostra();
    // A whole report, with the hourglass while it is drawn: the document `nome` begun in the
    // print font, drawn by `disegna`, then printed at once or shown in the preview. A drawing
    // that returns false (what it read failed) is dropped: nothing of it is printed or shown.
    // `righeMassime`: the longest page of a report that breaks its pages itself, which only this
    // document takes. True when the document reached a printer.
    static bool Stampa(const QString& nome, bool anteprima,
        const std::function<bool(VsPrinter&)>& disegna, int righeMassime = 0);
    // As Stampa, telling instead whether the report was read whole: false after a failed read
    // (reported), whatever became of the print, so that the window asking for it can stay.
    static bool StampaLetta(const QString& nome, bool anteprima,
        const std::function<bool(VsPrinter&)>& disegna, int righeMassime = 0);

    VsPrinter* vsPrinter;
    QPushButton* Command1; // "&Stampa"
    QPushButton* Command2; // "S&tampante"
    QPushButton* Command3; // "&Annulla"
    QLabel* Label2; // "Zoom"
    QLabel* Label3; // the zoom
    PulsanteSpin* Spin2;
    QLabel* Label4; // "Pagina"
    QLabel* Label1; // the page
    PulsanteSpin* Spin;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Spin_Change();
    void Spin2_SpinDown();
    void Spin2_SpinUp();
    void vsPrinter_MouseZoom();

    ~ANTEP() override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    ANTEP();
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void mostraZoom();
};
