#pragma once
// The search windows that the account fields open with F5 (ricerca1, ricerca2, ricerca3,
// ricerca5, ricerca6, ricerca7). Each lists the chart entries of its kind around the text the
// field handed over (gChiaveRicerca), in description order, with the first entry at or after that
// text selected; Enter or a double click hands the chosen line back (gRisultatoRicerca), Esc
// and the close box hand back an empty text. How many entries are listed in each direction,
// and whether those before the text are listed at all, come from the parameters
// (rParam.maxricerca, rParam.descrprec). The windows differ only in the Genere below.

#include <QDialog>
#include <QString>
#include <QStringList>

class ListaOrdinata;
struct RecPc;

class FinestraRicerca : public QDialog {
    Q_OBJECT
public:
    // How the reads around the start key go on.
    enum class Scorrimento {
        Conteggio, // exactly N + 1 reads each way, failed reads included
        Classe, // up to N lines; stops at a failed read or at an index value not beginning
                // with the class
        Livello, // up to N lines; stops at a failed read, passes over the levels not admitted
    };
    enum class Riga {
        ValoreIndice, // the index value as the read returns it
        Descrizione, // the description
        DescrizioneCitta, // the description padded to 31, then the city
    };
    struct Genere {
        int indice; // of pc: 1 the description, 58 the class letter and the description, 59 the
                    // group ("cf" customers and suppliers) and the description
        QString classe; // put in front of the start key; how the index values of the kind begin
        Scorrimento scorrimento;
        Riga riga;
        int lunghezzaScelta; // the characters of the line handed back; 0 = the whole line
        int posizione; // of the error report of the positioning
    };

    ListaOrdinata* List1;

    void List1_DblClick();
    void List1_KeyPress(int KeyAscii);

protected:
    explicit FinestraRicerca(const Genere& genere);
    bool eventFilter(QObject* oggetto, QEvent* e) override;
    // Esc and the close box: nothing chosen.
    void reject() override;

private:
    void Form_Load();
    bool ammesso(const RecPc& r, const QString& valoreIndice) const;
    QString rigaDi(const RecPc& r, const QString& valoreIndice) const;
    // Reads on in one direction (mode 2 or 4), appending the lines in reading order; false when
    // a read failed (reported).
    bool scorri(int modo, int massimo, QStringList& righe);

    Genere m_genere;
};
