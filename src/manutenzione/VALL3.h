#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class CampoTesto;
class QLabel;
class QListWidget;
class QPushButton;

// Repair of one archive file: "&Sfoglia" verifies the chosen file and lists its report,
// "&Ripara" repairs the group the selected line names.
class VALL3 : public QDialog {
    Q_OBJECT
public:
    explicit VALL3(QWidget* parent = nullptr);

    QLabel* Label1;
    CampoTesto* text1;
    QPushButton* Command1;
    QListWidget* List1;
    QPushButton* Command2;
    QPushButton* Command3;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    // The items of a report: the text before each comma; what follows the last one is dropped.
    static QStringList RigheRapporto(const QString& report);
    // The group a line names after "Grp=" (any case): the number within the five characters
    // that follow, as Val reads it, rounded half to even; nothing without "Grp=".
    static std::optional<qint32> GruppoDellaRiga(const QString& riga);
};
