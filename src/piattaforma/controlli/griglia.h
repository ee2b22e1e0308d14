#pragma once
// The spreadsheet grid: a table view over a model of its own (ModelloGriglia, which keeps a
// DatiFoglio) with the operations the windows call by name. Rows and columns count from 1;
// the formatting operations act on the selection, which SelezionaCella or CellaAttiva make a
// single cell. Formulas are evaluated on demand and shown again whenever a cell changes, so a
// formula always shows what the cells it reads hold now; a formula that reads itself, directly
// or through other cells, shows "#CICLO!".
//
// Sizes: row heights in twips, column widths in 1/256 of the width of a digit of the sheet's
// font. Colours as whole numbers with red in the low byte, then green and blue (colori.h).
//
// The grid tells its owner through modificataDallUtente() when the user changed the sheet
// with the keyboard (typing into a cell, Delete, the clipboard keys); what a window does
// through the operations below raises nothing.

#include "piattaforma/controlli/modale.h"
#include "piattaforma/file/cartella.h"
#include "piattaforma/file/celle.h"
#include "piattaforma/file/formule.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <optional>

class ModelloGriglia : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModelloGriglia(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& i, int ruolo) const override;
    bool setData(const QModelIndex& i, const QVariant& valore, int ruolo) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override;

    const DatiFoglio& dati() const { return m_dati; }
    // Replaces the whole sheet; the selection stays.
    void impostaDati(DatiFoglio dati);

    // The cell, an empty one where nothing is stored.
    Cella cella(int riga, int colonna) const;
    void impostaCella(int riga, int colonna, const Cella& c);
    // Changes a cell in place (made when missing); a cell left empty and unstyled is dropped.
    template <class F> void modifica(int riga, int colonna, F f)
    {
        m_valori.dimentica();
        Cella& c = m_dati.celle[{ riga, colonna }];
        f(c);
        if (c.inutile()) m_dati.celle.erase({ riga, colonna });
    }

    // What a typed text becomes: a formula after "=", a number when it reads as one the
    // Italian way, otherwise text; "" empties the cell and keeps its style.
    static void immetti(Cella& c, const QString& testo);
    // As immetti, but in a text-only sheet every text stays text, exactly as given.
    void scrivi(Cella& c, const QString& testo) const;

    // A sheet smaller than the standard one: the rows and columns beyond do not exist.
    void impostaDimensioni(int righe, int colonne);
    void impostaSoloTesto(bool si) { m_soloTesto = si; }

    formule::Valore valore(int riga, int colonna) const;
    // The text the cell shows.
    QString testoMostrato(int riga, int colonna) const;

    // Moves the cells of a band (see formule::Sposta) and rewrites every formula. An insertion
    // that would push a cell off the sheet is refused (false, nothing changed).
    bool sposta(formule::Asse asse, int inizio, int n, int altroDa, int altroA);

    // The sheet changed: formulas are evaluated again and the views repaint.
    void cambiato();
    // While suspended the views are told nothing; the end of the suspension tells them once.
    void sospendi(bool si);

    // Font of a style, at the sheet's zoom when scala is set.
    QFont carattere(const StileCella& s, double scala = 1) const;

signals:
    // A cell was typed into through the view.
    void immesso();

private:
    DatiFoglio m_dati;
    int m_righe;
    int m_colonne;
    bool m_soloTesto = false;
    bool m_sospeso = false;
    mutable formule::ValoriFoglio m_valori { m_dati.celle };
};

class Griglia : public QTableView {
    Q_OBJECT
public:
    explicit Griglia(QWidget* parent = nullptr);

    ModelloGriglia* modello() const { return m_modello; }

    // The sheet's size: a form that shows a fixed table has exactly its rows and columns.
    void Dimensioni(int righe, int colonne);
    // Texts typed or set stay texts: a "12" or a "=x" is not taken for a number or a formula.
    void SoloTesto(bool si) { m_modello->impostaSoloTesto(si); }
    // Sees every typed character before a cell takes it, also while a cell is being edited;
    // a false answer throws the character away.
    void FiltroCaratteri(std::function<bool(const QString&)> filtro)
    {
        m_filtro = std::move(filtro);
    }
    // Puts what is being typed into its cell and ends the editing, so the cell reads it.
    void ConfermaModifica();
    // A long build of the sheet: no repaint until it ends, then one.
    void SospendiAggiornamento(bool si);

    // Cells.
    QString TestoCella(int riga, int colonna) const;
    void TestoCella(int riga, int colonna, const QString& testo);
    double NumeroCella(int riga, int colonna) const;
    void NumeroCella(int riga, int colonna, double numero);
    QString FormulaCella(int riga, int colonna) const;
    // False, nothing changed, for a text that is no formula ("=" in front is allowed).
    bool FormulaCella(int riga, int colonna, const QString& formula);

    // Selection and active cell.
    struct Zona {
        int riga1, colonna1, riga2, colonna2;
    };
    // The n-th selected range (0 the first); the active cell when nothing is selected.
    Zona LeggiSelezione(int n = 0) const;
    void LeggiSelezione(int n, int& riga1, int& colonna1, int& riga2, int& colonna2) const;
    // The first selected range as a formula writes it ("B2:B7", "C4").
    QString TestoSelezione() const;
    void SelezionaArea(int riga1, int colonna1, int riga2, int colonna2);
    void SelezionaCella(int riga, int colonna);
    void CellaAttiva(int riga, int colonna) { SelezionaCella(riga, colonna); }
    void ImpostaCellaAttiva(int riga, int colonna) { SelezionaCella(riga, colonna); }
    void LeggiCellaAttiva(int& riga, int& colonna) const;
    // Scrolls the view until the cell is in sight; the selection stays as it is.
    void MostraCella(int riga, int colonna);

    // Insertion and deletion at the selection: 1 cells to the right (left), 2 cells down (up),
    // 3 whole rows, 4 whole columns. False, nothing changed, when refused.
    bool InserisciCelle(int tipo);
    bool EliminaCelle(int tipo);
    // The last row and column that hold something; 0 on an empty sheet.
    int UltimaRiga() const;
    int UltimaColonna() const;
    // Clears a range (-1 for all four bounds: the whole sheet): 1 everything, 2 the styles,
    // 3 the contents.
    void CancellaZona(int riga1, int colonna1, int riga2, int colonna2, int tipo);

    // Formats of the selection.
    QString FormatoNumero() const; // of the active cell
    void FormatoNumero(const QString& formato);
    void ImpostaAllineamento(
        int orizzontale, bool aCapo = false, int verticale = 2, int rotazione = 0);
    void ImpostaRiempimento(int motivo, qint64 colore, qint64 colore2);
    void ImpostaSfondo(int motivo, qint64 colore, qint64 colore2)
    {
        ImpostaRiempimento(motivo, colore, colore2);
    }
    // Of the active cell; 0, 0, 0 when it has no fill.
    void LeggiSfondo(int& motivo, qint64& colore, qint64& colore2) const;
    // Styles and colours of -1 leave that line as it is; the outline draws around the range,
    // the four sides on every cell of it.
    void ImpostaBordi(int contorno, int sinistra, int destra, int sopra, int sotto, int ombra,
        qint64 coloreContorno, qint64 coloreSinistra, qint64 coloreDestra, qint64 coloreSopra,
        qint64 coloreSotto);
    // An empty name and a size of 0 keep those; colour -1 keeps it.
    void ImpostaCarattere(const QString& nome, double dimensione, bool grassetto, bool corsivo,
        bool sottolineato, bool barrato, qint64 colore, bool contorno = false, bool ombra = false);
    // The font dialog for the selection; false, nothing changed, when cancelled.
    bool DialogoCaratteri();

    // Sizes.
    int AltezzaRiga(int riga) const;
    int LarghezzaColonna(int colonna) const;
    void ImpostaAltezzaRighe(int riga1, int riga2, int altezza, bool predefinita = false);
    void ImpostaLarghezzaColonne(
        int colonna1, int colonna2, int larghezza, bool predefinita = false);
    void LarghezzaColonne(int colonna1, int colonna2, int larghezza, bool predefinita = false)
    {
        ImpostaLarghezzaColonne(colonna1, colonna2, larghezza, predefinita);
    }
    // Each column as wide as its widest text in the rows given; with soloPiene, columns with
    // no text there keep their width.
    void AdattaLarghezzaColonne(
        int riga1, int colonna1, int riga2, int colonna2, bool soloPiene = true);

    // Sorts the range by rows (the key a sheet column) or by columns (the key a sheet row),
    // ascending, or descending for a negative key; numbers before texts, empty cells last.
    // False, nothing changed, for a key outside the range.
    bool Ordina(int riga1, int colonna1, int riga2, int colonna2, bool perRighe, int chiave);

    // Clipboard: the selection as tab-separated text, and the cells with their styles for a
    // paste in this grid.
    void CopiaSelezione();
    void TagliaSelezione();
    void IncollaSelezione();

    // View.
    QString TitoloFoglio() const { return m_titolo; }
    void TitoloFoglio(const QString& titolo) { m_titolo = titolo; }
    QString NomeFoglio(int foglio) const;
    void NomeFoglio(int foglio, const QString& nome);
    int ScalaVista() const { return m_modello->dati().zoom; }
    void ScalaVista(int percento);
    bool MostraGriglia() const { return m_griglia; }
    void MostraGriglia(bool si);
    bool MostraGriglia2() const { return m_grigliaStampa; }
    void MostraGriglia2(bool si) { m_grigliaStampa = si; }

    // Printing on the printer in use (the printer dialog first when asked); false when
    // cancelled or failed.
    bool StampaFoglio(bool dialogo);
    // Draws the used part of the sheet on a printer already set up, a PDF file appearing under its
    // name only whole (see stampanti::StampaIntera).
    bool StampaSu(class QPrinter& stampante);

    // Files: .csv as text divided by ";" (also "," or tabs when read), anything else as an
    // xlsx workbook. The dialogs return the path chosen, nothing when cancelled.
    std::optional<QString> DialogoApri(const QString& titolo);
    // The name chosen and the type picked in the dialog's list (cartella::Tipo).
    std::optional<modale::FileScelto> DialogoSalva(const QString& titolo, const QString& proposta);
    // False when the file was not read: `errore`, when given, says why.
    bool LeggiFile(const QString& percorso, cartella::Errore* errore = nullptr);
    bool ScriviFile(const QString& percorso);

signals:
    void modificataDallUtente();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool dipingi(class QPrinter& stampante);
    template <class F> void perSelezione(F f);
    bool spostaSelezione(int tipo, int segno);
    void impostaMisure(std::map<int, int> DatiFoglio::*misure, int da, int a, int massimo,
        int valore, int predefinito);
    void applicaDimensioni();
    void aggiornaCampate();
    int larghezzaCifra() const;
    int pixelColonna(int larghezza) const;
    int pixelRiga(int altezza) const;
    bool carattereAmmesso(const QKeyEvent* e) const;

    ModelloGriglia* m_modello;
    std::function<bool(const QString&)> m_filtro;
    QPointer<QWidget> m_editor; // the editor of the cell being typed into
    QString m_titolo;
    bool m_griglia = true;
    bool m_grigliaStampa = true;
    bool m_sospeso = false; // SospendiAggiornamento
    bool m_campate = false; // spans are set for centred-across cells
    std::map<int, int> m_righeAltezza; // the row heights last applied to the view
    // The cells last copied, with the text put on the clipboard then.
    struct Appunti {
        QString testo;
        int righe = 0;
        int colonne = 0;
        int riga = 0;
        int colonna = 0;
        std::map<Posto, Cella> celle; // relative to the copied range's corner, from (0, 0)
    } m_appunti;
};
