#pragma once
// What a menu item or a toolbar button opens while its window is not built yet: an empty window
// with the window's name and caption, opened and guarded as the window itself would be. A
// purchase entry window's placeholder disables and enables the main window's items as the
// window does.

#include <QString>
#include <QWidget>

class QCloseEvent;

class Segnaposto : public QWidget {
    Q_OBJECT
public:
    Segnaposto(const QString& nome, const QString& titolo, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* e) override;
};
