#pragma once
// The journal lists of a period (revision list, journal browse, deletion of one registration):
// the journal lines of the period in the order of the date-and-number index, of every kind or of
// one, a blank line before each registration, at most 500 journal lines a page. The caller keeps
// the journal open while it wants to go on with the next page of the same reading, and gives the
// text of each line.

#include "archivio/record.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace giornale {

// The nine kinds the lists choose from, in the order of their option buttons: the caption and
// the value compared with RecMc.tipo ("tt" every kind, closing and opening entries included).
struct TipoElenco {
    const char* didascalia;
    const char* valore;
};
inline constexpr std::array<TipoElenco, 9> kTipi = { {
    { "Tutti", "tt" },
    { "Fattura vendita", "fv" },
    { "Fattura acquisto", "fa" },
    { "Nota credito forn.", "ca" },
    { "Nota cred. cliente", "cv" },
    { "Incasso fattura", "if" },
    { "Pagamento fattura", "pf" },
    { "Corrispettivo", "co" },
    { "Mov. generico", "mg" },
} };

// The account of a journal line as its look-up found it: both empty when the look-up failed.
struct ContoRiga {
    QString descrizione;
    QString chiave;
};

// The text of the list line of a journal line.
using FormatoRiga = std::function<QString(const RecMc& riga, const ContoRiga& conto)>;

// The separator line before each registration: it carries no registration and no account.
inline const QString kSeparatore = QStringLiteral(" ");

class ElencoGiornale {
public:
    static constexpr int kRighePagina = 500;
    static constexpr int kPosizioneContoIlleggibile = 419;

    // handle: the journal, open for as long as pages are read from it.
    ElencoGiornale(const qint32& handle, FormatoRiga formato);

    // The first page from the start date ("yyyymmdd") on. posizioneConto: where an account
    // look-up that finds nothing is reported (operation 5, archive 1); 0 keeps it silent. A
    // look-up that fails is reported once a page, there or at kPosizioneContoIlleggibile.
    QStringList Prima(
        const QString& inizio, const QString& fine, const QString& filtro, int posizioneConto);
    // The next page of the same reading, from where the last page stopped.
    QStringList Seguente(const QString& fine, const QString& filtro, int posizioneConto);

    // The code of the journal read that ended the last page: 0 when it was full or reached the
    // end date, 1 at the end of the journal, any other a failed read (also of the first page's
    // positioning, which then lists nothing).
    int esito() const { return m_esito; }

private:
    // Lists `riga` when its kind passes the filter; true when it did.
    bool elenca(const RecMc& riga, const QString& filtro, int posizioneConto, QStringList& righe,
        QString& ultima) const;
    QStringList pagina(
        const QString& fine, const QString& filtro, int posizioneConto, const RecMc* primaRiga);

    const qint32& m_handle;
    FormatoRiga m_formato;
    int m_esito = 0;
    mutable bool m_contoFallito = false; // an account look-up of this page failed and was told
};

} // namespace giornale
