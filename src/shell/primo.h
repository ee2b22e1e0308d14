/*
 * An about box that places itself when first shown and closes on its OK button.
 */
#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

// The about box: the product's name and version.
class primo : public QWidget {
    Q_OBJECT
public:
    explicit primo(QWidget* parent = nullptr);

    QLabel* Picture1;
    QLabel* Label1;
    QLabel* Label12;
    QLabel* Label2;
    QFrame* Line1;
    QPushButton* Command1;

    void Form_Load();
    void Command1_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Set by the first showEvent, so Form_Load runs once.
    bool m_caricata = false;
};
