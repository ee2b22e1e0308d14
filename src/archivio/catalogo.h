#pragma once
// The catalogue of the archives: where each file lies, its key and create spec, the number
// the error reporter names it by, the handle and buffers the program reaches it through and
// the procedures that open and close the per-operation archives.

#include "archivio/record.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <initializer_list>

// Which of the three path values make up an archive's file name.
enum class FormaNome {
    Installazione, // data directory & code
    Azienda, // data directory & company & code
    AziendaAnno, // data directory & year & company & code
};

// The operations the error reporter names.
enum OperazioneArchivio : int {
    OpCreazione = 1,
    OpApertura = 2,
    OpChiusura = 3,
    OpScrittura = 4,
    OpLettura = 5,
    OpCancellazione = 6,
    OpCancellazioneArchivi = 7,
};

struct Archivio {
    const char* codice;
    FormaNome forma;
    int lunghezzaChiave; // of the primary key
    const char* spec; // create spec, passed as written
    int numero; // the error reporter's archive number
};

namespace catalogo {

inline constexpr Archivio dataz { "dataz", FormaNome::Installazione, 2, "x40$,$,$,$,%,%,$", 3 };
inline constexpr Archivio param { "param", FormaNome::Installazione, 1,
    "A51$,A51$,A51$,&,$,$,$,$,$,#,#,#,#,#,#,#,#,#,#,#,#,#,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,"
    "%,%,%,%,%,%,$,#,$,$,A21$,$,$,$,$,$,$,$,$,$,$,$,$,$",
    22 };
inline constexpr Archivio civa { "civa", FormaNome::Installazione, 2, "x2$,#,%,$", 9 };
inline constexpr Archivio cpag { "cpag", FormaNome::Installazione, 4, "x30$,$,%,%,%,%,%", 20 };
inline constexpr Archivio gg { "gg", FormaNome::Installazione, 30, "$,$", 21 };
inline constexpr Archivio ax { "ax", FormaNome::Azienda, 30,
    "$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$", 10 };
inline constexpr Archivio ce { "ce", FormaNome::Azienda, 3, "$,$,$", 27 };
inline constexpr Archivio ct { "ct", FormaNome::AziendaAnno, 1, "$,$,$,$,$,$", 2 };
inline constexpr Archivio pc { "pc", FormaNome::AziendaAnno, 5,
    "x30$,$,$,X16$,$,$,x2$,$,#,#,#,#,$,$,X10$,X5$,$,X15$,$,x2$,$,$,$,$,$,$,$,$,#,%,%,%,%,%,%,%,"
    "$,#,$,$,#,%,$,#,#,%,$,#,%,$,$,%,$,$,$,#,#,x31$,x32$,A31$,A31$,A31$",
    1 };
inline constexpr Archivio pr { "pr", FormaNome::AziendaAnno, 10, "&,$", 4 };
inline constexpr Archivio mc { "mc", FormaNome::AziendaAnno, 8,
    "x8$,$,$,$,$,#,#,x8$,$,x19$,x13$,x14$,$,$,%,$", 8 };
inline constexpr Archivio tt { "tt", FormaNome::AziendaAnno, 8, "x8$,$,$,$,$", 25 };
inline constexpr Archivio ff { "ff", FormaNome::AziendaAnno, 5, "$,$,#", 33 };
inline constexpr Archivio iv { "iv", FormaNome::AziendaAnno, 8, "$,x5$,$,x5$,#,$,$,#,$,x6$,$", 5 };
inline constexpr Archivio ia { "ia", FormaNome::AziendaAnno, 8, "$,x5$,$,$,x5$,#,$,$,#,$,x6$,$,$",
    6 };
inline constexpr Archivio ic { "ic", FormaNome::AziendaAnno, 8, "$,x5$,x8$,#,$,$,#,$,$,x6$,$,#",
    7 };
inline constexpr Archivio si { "si", FormaNome::AziendaAnno, 1, "#############", 11 };
inline constexpr Archivio sd { "sd", FormaNome::AziendaAnno, 8, "$,$,x5$,#,x8$,$,x13$,$,$,$,$,#,#",
    17 };
inline constexpr Archivio st { "st", FormaNome::AziendaAnno, 8, "$,$,x5$,#,x8$,$,$,$", 18 };
inline constexpr Archivio sf { "sf", FormaNome::AziendaAnno, 8, "$,$,x5$,#,x8$,$,x13$,$,$", 19 };

// Every archive, in catalogue order.
const QList<const Archivio*>& tutti();
// The three sets: what an installation supplies (dataz, param, civa, cpag, gg), what a
// company keeps for all its years (ax, ce) and what each of its years has (ct, pc, ff, pr,
// mc, tt, ia, iv, ic, si, sd, st, sf).
const QList<const Archivio*>& installazione();
const QList<const Archivio*>& azienda();
const QList<const Archivio*>& aziendaAnno();
// nullptr for an unknown code.
const Archivio* trova(const QString& codice);
// The archive a file name (without folder and extension) stands for, by its code and form;
// nullptr for none.
const Archivio* daNomeFile(const QString& nome);

} // namespace catalogo

// File name from gPercorsoDati, gAnnoLavoro and gCodAzienda.
QString nomeArchivio(const Archivio& a);
// File name of another company or year, in the same data directory.
QString nomeArchivio(const Archivio& a, const QString& azienda, const QString& anno);

// Keys. Zero-padded numbers: pictures "000" (ce), "0000" (cpag), "00000" (pc, ff),
// "00000000" (mc, sd, st, sf).
QString chiaveCifre(qint64 n, int cifre);
inline QString chiavePc(qint64 n)
{
    return chiaveCifre(n, 5);
}
inline QString chiaveMc(qint64 n)
{
    return chiaveCifre(n, 8);
}
inline QString chiaveSd(qint64 n)
{
    return chiaveCifre(n, 8);
}
inline QString chiaveSt(qint64 n)
{
    return chiaveCifre(n, 8);
}
inline QString chiaveSf(qint64 n)
{
    return chiaveCifre(n, 8);
}
inline QString chiaveCe(qint64 n)
{
    return chiaveCifre(n, 3);
}
inline QString chiaveCpag(qint64 n)
{
    return chiaveCifre(n, 4);
}
// The Str form with the blank that holds the place of the sign (tt, iv, ia, ic): " 17".
QString chiaveStr(qint64 n);
// Agenda: the day in eight digits followed by the user.
QString chiaveGg(qint64 giorno, const QString& utente);

// Handles and buffers, one set per archive, for the whole run.
extern qint32 hDataz, hParam, hCiva, hCpag, hGg, hAx, hCe, hCt, hPc, hPr, hMc, hTt, hFf, hIv, hIa,
    hIc, hSi, hSd, hSt, hSf;
extern RecDataz rDataz, wDataz;
extern RecParam rParam, wParam;
extern RecCiva rCiva, wCiva;
extern RecCpag rCpag, wCpag;
extern RecGg rGg, wGg;
extern RecAx rAx, wAx;
extern RecCe rCe, wCe;
extern RecCt rCt, wCt;
extern RecPc rPc, wPc;
extern RecPr rPr, wPr;
extern RecMc rMc, wMc;
extern RecTt rTt, wTt;
extern RecFf rFf, wFf;
extern RecIv rIv, wIv;
extern RecIa rIa, wIa;
extern RecIc rIc, wIc;
extern RecSi rSi, wSi;
extern RecSd rSd, wSd;
extern RecSt rSt, wSt;
extern RecSf rSf, wSf;
// The previous year's journal lines during the transfer of open items.
extern RecMc rMcPrec;

// Closes each archive of the list in order on its handle, reporting every failed close at its
// own position; the next close follows whatever happened.
struct ChiusuraArchivio {
    const Archivio& archivio;
    qint32 handle;
    int posizione;
};
void ChiudiArchivi(std::initializer_list<ChiusuraArchivio> elenco);

// Open and close procedures of the per-operation archives: each stores the code in
// gEsitoArchivio and reports a failure with its own position.
void ApriAx();
void ChiudiAx();
void ApriCe();
void ChiudiCe();
void ApriCpag();
void ChiudiCpag();
void ApriParam();
void ChiudiParam();
void ApriFf();
void ChiudiFf();
void ApriIa();
void ChiudiIa();
void ApriIc();
void ChiudiIc();
void ApriIv();
void ChiudiIv();
void ApriMc();
void ChiudiMc();
void ApriSd();
void ChiudiSd();
void ApriSf();
void ChiudiSf();
void ApriSi();
void ChiudiSi();
void ApriSt();
void ChiudiSt();
void ApriTt();
void ChiudiTt();
