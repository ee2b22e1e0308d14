#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

class BarraStato;
class QCloseEvent;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

// The main window: every child window lives in its MDI area. Its load handler is the program's
// start-up, its close the shut-down.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The main window of the program, nullptr when there is none.
    static MDIForm1* Principale();

    QMdiArea* area() const { return m_area; }

    // The start-up, once the window exists: data directory, installation archives, parameters,
    // printer, then the company choice and the agenda. Ends the program when it cannot go on.
    void MDIForm_Load();

    // The parameter record rParam put to work: the bars, the background, the print font, size
    // and lines per page, the euro rate. The parameters window calls it after a save.
    void ApplicaParametri();

    // rParam put to work as start-up does: ApplicaParametri, then the print font settled against
    // the fonts installed. Start-up calls it, and so does every later reading of the parameters
    // (an original put back, a restore).
    void UsaParametri();

    // The shut-down shared by the menu item, the toolbar button and the window's close box:
    // asks when other windows are open, then closes the session and ends the program. Returns
    // only when the user declines.
    void Esci();

    // The status-bar panels, numbered 1 to 8.
    QString Pannello(int n) const;
    void ImpostaPannello(int n, const QString& testo);

    QToolBar* const Toolbar1;
    BarraStato* const StatusBar1;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void MDIForm_QueryUnload(QCloseEvent* e);
    void mostraAgenda();

    QMdiArea* m_area;
};
