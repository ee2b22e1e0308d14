#pragma once
// The notes editor of the customer and supplier windows: a rich-text box and the buttons that
// set the font and colour of the selection and the alignment of its paragraphs. The note is kept
// as rich text, formatting included; a note read back never fetches anything from outside it
// (images or style sheets named in it stay unloaded).

#include "piattaforma/controlli/modale.h"

#include <QString>
#include <QTextEdit>
#include <QWidget>

class QPushButton;

class EditorNote : public QWidget {
    Q_OBJECT
public:
    explicit EditorNote(QWidget* parent = nullptr);

    QTextEdit* RichTextBox1;
    QPushButton* CSCmdBtn1; // "Caratteri e colori"
    QPushButton* CSCmdBtn2; // "Allinea a sinistra"
    QPushButton* CSCmdBtn3; // "Centra"
    QPushButton* CSCmdBtn4; // "Allinea a destra"

    void CSCmdBtn1_Click();

    // The note as stored: "" for an empty box.
    QString Testo() const;
    void Carica(const QString& testo);
    void Svuota();

private:
    // What the font dialog showed last: it keeps an attribute the selection mixes.
    FontColore m_dialogo;
};

// A box that shows notes in their font and never fetches what a note names.
void PreparaNote(QTextEdit* box);
// Shows a note as stored ("" empties the box).
void CaricaNote(QTextEdit* box, const QString& testo);
