#pragma once

#include <QMainWindow>

class QMdiArea;

// The main window: every child window lives in its MDI area.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);

    QMdiArea* area() const { return m_area; }

private:
    QMdiArea* m_area;
};
