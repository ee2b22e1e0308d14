#include "iva/registri/registroiva.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/stampati.h"
#include "iva/tabellaiva.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/ANTEP.h"
#include "shell/stampa.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QShowEvent>

#include <optional>

namespace {

// Offsets from the first report position, after the 25 table rows.
enum Scostamento {
    PosParte = TabellaIva::kRighe,
    PosCodice,
    PosMemorizza,
    PosCaricamento,
    PosRegistro,
};

const QString kImportoRiga = QStringLiteral("##########");
const QString kImportoTotale = QStringLiteral("##,###,###,###");
const int kRegolaTotali = 50;
const int kRegolaCorrispettivi = 65;
// Receipts: past this many lines the totals start on a page of their own.
const int kRigheTotaliCorrispettivi = 50;

// One register line, whichever register it comes from. `numero` orders the register and tells
// its documents apart: the document number of a sale, the protocol of a purchase.
struct RigaRegistro {
    QString mese;
    QString numero;
    QString numdoc;
    QString datadoc;
    QString parte;
    double imponibile = 0;
    QString codiva;
    QString aliquota;
    double importoiva = 0;
    QString registro;
    QString datareg;
};

using Tipo = StampaRegistroIva::Tipo;

// Receipts are read by document date, the others by document or protocol number.
int leggi(Tipo tipo, int modo, const QString& chiave, RigaRegistro& r, QString& primaria)
{
    QString valore;
    if (tipo == StampaRegistroIva::Corrispettivi) {
        const int esito = VmxGet(hIc, 3, modo, chiave, valore, primaria, rIc);
        if (esito == vmx::OK)
            r = { rIc.mese, rIc.numdoc, rIc.numdoc, DataConBarre(DataDaArchivio(rIc.datadoc)),
                QString(), rIc.imponibile, rIc.codiva, rIc.aliquota, rIc.importoiva, rIc.registro,
                QString() };
        return esito;
    }
    if (tipo == StampaRegistroIva::Acquisti) {
        const int esito = VmxGet(hIa, 2, modo, chiave, valore, primaria, rIa);
        if (esito == vmx::OK)
            r = { rIa.mese, rIa.protocollo, rIa.numdoc, rIa.datadoc, rIa.fornitore, rIa.imponibile,
                rIa.codiva, rIa.aliquota, rIa.importoiva, rIa.registro, rIa.datareg };
        return esito;
    }
    const int esito = VmxGet(hIv, 2, modo, chiave, valore, primaria, rIv);
    if (esito == vmx::OK)
        r = { rIv.mese, rIv.numdoc, rIv.numdoc, rIv.datadoc, rIv.cliente, rIv.imponibile,
            rIv.codiva, rIv.aliquota, rIv.importoiva, rIv.registro, rIv.datareg };
    return esito;
}

const Archivio& archivioDi(Tipo tipo)
{
    return tipo == StampaRegistroIva::Acquisti
        ? catalogo::ia
        : (tipo == StampaRegistroIva::Vendite ? catalogo::iv : catalogo::ic);
}

void apriRegistro(Tipo tipo)
{
    if (tipo == StampaRegistroIva::Acquisti)
        ApriIa();
    else if (tipo == StampaRegistroIva::Vendite)
        ApriIv();
    else
        ApriIc();
}

void chiudiRegistro(Tipo tipo)
{
    if (tipo == StampaRegistroIva::Acquisti)
        ChiudiIa();
    else if (tipo == StampaRegistroIva::Vendite)
        ChiudiIv();
    else
        ChiudiIc();
}

// The lines of register `registro` and month `testoMese` in the register's order, each added to
// `impronta` (when given) and then handed to `riga`, which returns false to stop. Returns the code
// that ended the reading (OK when `riga` stopped it).
int righeMese(Tipo tipo, const QString& registro, const QString& testoMese,
    ImprontaStampa* impronta, const std::function<bool(const RigaRegistro&)>& riga)
{
    RigaRegistro r;
    QString primaria;
    gEsitoArchivio = leggi(tipo, 1,
        tipo == StampaRegistroIva::Corrispettivi ? QStringLiteral("0") : QStringLiteral("00000"), r,
        primaria);
    int esito;
    while ((esito = leggi(tipo, 2, QString(), r, primaria)) == vmx::OK) {
        if (r.registro != registro || r.mese != testoMese) continue;
        if (impronta)
            impronta->Aggiungi(archivioDi(tipo).codice, primaria, r.mese, r.numero, r.numdoc,
                r.datadoc, r.parte, r.imponibile, r.codiva, r.aliquota, r.importoiva, r.registro,
                r.datareg);
        if (!riga(r)) break;
    }
    return esito;
}

// What a final print of the month read, as the register holds it now; false when the register
// did not open or a read failed (reported at `posizione`).
bool improntaMese(Tipo tipo, const QString& registro, const QString& testoMese,
    ImprontaStampa& impronta, int posizione)
{
    apriRegistro(tipo);
    if (gEsitoArchivio != vmx::OK) return false;
    const int esito
        = righeMese(tipo, registro, testoMese, &impronta, [](const RigaRegistro&) { return true; });
    chiudiRegistro(tipo);
    return ScansioneCompleta(esito, archivioDi(tipo).numero, posizione);
}

// A text in its column: cut where wider, padded where narrower.
QString colonna(const QString& testo, int larghezza)
{
    return Left(testo, larghezza).leftJustified(larghezza);
}

// A number right-aligned in its column; one wider than the column keeps every digit.
QString aDestra(const QString& testo, int larghezza)
{
    return testo.rightJustified(larghezza);
}

QString numero(const QString& testo)
{
    return Trim(Str(Val(testo)));
}

QString aliquota(double valore)
{
    return Trim(Str(valore));
}

// The party's name; a party the chart does not hold is told and has none. Nothing when the read
// failed: the register is not printed without it.
std::optional<QString> nomeParte(LettureRapporto& letture, const QString& conto, int posizione)
{
    QString valore, chiave;
    switch (letture.Esito(
        VmxGet(hPc, 0, 1, conto, valore, chiave, rPc), catalogo::pc.numero, posizione)) {
    case EsitoChiave::Trovata:
        return rPc.descrizione;
    case EsitoChiave::Assente:
        SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, posizione);
        return QString();
    case EsitoChiave::Fallita:
        break;
    }
    return std::nullopt;
}

std::optional<QString> descrizioneCodice(
    LettureRapporto& letture, const QString& codice, int posizione)
{
    QString valore, chiave;
    const EsitoChiave esito = letture.Esito(
        VmxGet(hCiva, 1, 1, codice, valore, chiave, rCiva), catalogo::civa.numero, posizione);
    if (esito == EsitoChiave::Fallita) return std::nullopt;
    if (esito == EsitoChiave::Trovata) {
        gEsitoArchivio = vmx::OK;
        return rCiva.descrizione;
    }
    SegnalaErroreArchivio(OpLettura, catalogo::civa.numero, posizione);
    gEsitoArchivio = vmx::OK;
    MsgBox(QStringLiteral("Il codice iva ") + codice
            + QStringLiteral(" non risulta più registrato nella tabella iva. Il registro "
                             "non sarà stampato correttamente."),
        vbExclamation, QStringLiteral("Errore"));
    return QString();
}

// The pages of one print: headings, the line count and the page breaks.
class Pagine {
public:
    Pagine(VsPrinter& vs, const StampaRegistroIva::Registro& r, const QString& registro, int mese,
        bool intestazione, int salto)
        : m_vs(vs)
        , m_r(r)
        , m_regola(String(r.larghezzaRegola, Chr(175)))
        , m_titolo(Space(r.rientroTitolo) + QString::fromUtf8(r.intestazione) + registro
              + QString::fromUtf8(r.mese) + gMesi[mese] + QStringLiteral("  Anno: ") + gAnnoLavoro)
        , m_salto(salto)
    {
        if (intestazione)
            m_azienda = { rDataz.ragsoc, rDataz.indirizzo, rDataz.citta,
                QStringLiteral("P.IVA ") + rDataz.partitaiva };
        else
            m_azienda = { QString(), QString(), QString(), QString() };
        testa();
    }

    void riga(const QString& testo)
    {
        m_vs.RigaTesto(testo);
        ++m_righe;
    }
    void provaPagina()
    {
        if (m_righe <= gRighePagina) return;
        m_vs.RigaTesto(m_regola);
        m_vs.Azione(VsPrinter::NuovaPagina);
        testa();
    }
    int righe() const { return m_righe; }

    // The page rule after the last line; then the heading of the totals on a new page.
    void chiudiRighe(bool nuovaPagina)
    {
        m_vs.RigaTesto(m_regola);
        if (!nuovaPagina) return;
        m_vs.Azione(VsPrinter::NuovaPagina);
        righeVuote();
        m_vs.RigaTesto(m_regola);
        m_vs.RigaTesto(m_titolo);
        for (const QString& a : m_azienda) m_vs.RigaTesto(a);
        m_vs.RigaTesto(m_regola);
    }

private:
    void righeVuote()
    {
        for (int n = 1; n <= m_salto; ++n) m_vs.RigaTesto(QString());
    }
    void testa()
    {
        righeVuote();
        m_vs.RigaTesto(m_regola);
        m_vs.RigaTesto(m_titolo);
        for (const QString& a : m_azienda) m_vs.RigaTesto(a);
        m_vs.RigaTesto(m_regola);
        m_vs.RigaTesto(QString::fromUtf8(m_r.colonne1));
        m_righe = m_salto + 8;
        if (!m_r.colonne2) return;
        m_vs.RigaTesto(QString::fromUtf8(m_r.colonne2));
        ++m_righe;
    }

    VsPrinter& m_vs;
    const StampaRegistroIva::Registro& m_r;
    const QString m_regola;
    const QString m_titolo;
    const int m_salto;
    QStringList m_azienda;
    int m_righe = 0;
};

QString rigaDocumento(Tipo tipo, const RigaRegistro& r)
{
    if (tipo == StampaRegistroIva::Acquisti)
        return aDestra(numero(r.numero), 6) + QLatin1Char(' ') + r.datareg
            + aDestra(numero(r.numdoc), 8) + QLatin1Char(' ') + r.datadoc;
    return (r.datareg.isEmpty() ? Space(8) : r.datareg) + Space(2) + aDestra(numero(r.numdoc), 5)
        + QLatin1Char(' ') + r.datadoc;
}

// Columns from the taxable amount on, the same on an amount line and on a continuation line.
QString importi(const StampaRegistroIva::Registro& p, const RigaRegistro& r, const QString& nota)
{
    const QString testoAliquota = numero(r.aliquota);
    return aDestra(Format(r.imponibile, kImportoRiga), p.larghezzaImponibile) + QLatin1Char(' ')
        + (p.tipo == StampaRegistroIva::Acquisti ? testoAliquota.leftJustified(4)
                                                 : aDestra(testoAliquota, 4))
        + aDestra(Format(r.importoiva, kImportoRiga), 10)
        + aDestra(Format(r.imponibile + r.importoiva, kImportoRiga), 11) + QLatin1Char(' ') + nota;
}

QString totale(double valore)
{
    return aDestra(Format(valore, kImportoTotale), 14);
}

// One receipts line: date, amounts, the rate stored with it and its code's description.
QString rigaCorrispettivo(const RigaRegistro& r, const QString& nota)
{
    return r.datadoc + QLatin1Char(' ') + aDestra(Format(r.imponibile, kImportoRiga), 11) + Space(3)
        + numero(r.aliquota).leftJustified(4) + Space(2)
        + aDestra(Format(r.importoiva, kImportoRiga), 11)
        + aDestra(Format(r.imponibile + r.importoiva, kImportoRiga), 11) + QLatin1Char(' ') + nota;
}

// The totals by code under the table's present rate, or the description of a rate-0 code. The
// receipts add a total column, list only rows with a taxable total and keep a description whole
// should it be wider than its column.
void totaliPerCodice(VsPrinter& vs, const TabellaIva& tabella, bool corrispettivi)
{
    const QString colonne = QStringLiteral("Aliquota             Imponibile       Imposta");
    vs.RigaTesto(QStringLiteral("T O T A L I"));
    vs.RigaTesto(corrispettivi ? colonne + QStringLiteral("        Totale") : colonne);
    const auto importi = [corrispettivi](double imponibile, double imposta) {
        return totale(imponibile) + totale(imposta)
            + (corrispettivi ? totale(imponibile + imposta) : QString());
    };
    double imponibile = 0, imposta = 0;
    for (int n = 0; n < TabellaIva::kRighe; ++n) {
        const RigaIva& riga = tabella[n];
        if (riga.imponibile == 0 && (corrispettivi || riga.imposta == 0)) continue;
        const QString voce = riga.aliquota != 0
            ? aliquota(riga.aliquota).leftJustified(4) + Space(13)
            : corrispettivi ? riga.descrizione.leftJustified(17)
                            : colonna(riga.descrizione, 17);
        vs.RigaTesto(voce + importi(riga.imponibile, riga.imposta));
        imponibile += riga.imponibile;
        imposta += riga.imposta;
    }
    const QString regola = String(corrispettivi ? kRegolaCorrispettivi : kRegolaTotali, Chr(175));
    vs.RigaTesto(regola);
    vs.RigaTesto(Space(17) + importi(imponibile, imposta));
    vs.RigaTesto(regola);
}

void totaliAcquisti(VsPrinter& vs, const TabellaIva& tabella)
{
    const QString regola = String(kRegolaTotali, Chr(175));
    const QString colonne = QStringLiteral("Aliquota             Imponibile       Imposta");
    const auto sezione = [&](const QStringList& prima, bool indetraibile) {
        for (const QString& r : prima) vs.RigaTesto(r);
        double imponibile = 0, imposta = 0;
        for (int n = 0; n < TabellaIva::kRighe; ++n) {
            const RigaIva& riga = tabella[n];
            if ((riga.imponibile == 0 && riga.imposta == 0) || riga.aliquota == 0
                || (riga.indetraibile > 0) != indetraibile)
                continue;
            vs.RigaTesto(aliquota(riga.aliquota).leftJustified(4) + Space(13)
                + totale(riga.imponibile) + totale(riga.imposta));
            imponibile += riga.imponibile;
            imposta += riga.imposta;
        }
        vs.RigaTesto(regola);
        vs.RigaTesto(Space(17) + totale(imponibile) + totale(imposta));
        vs.RigaTesto(regola);
    };
    sezione({ QStringLiteral("  "), QStringLiteral("IVA NORMALE"), colonne }, false);
    sezione(
        { QStringLiteral("  "), QStringLiteral("  "), QStringLiteral("IVA INDETRAIBILE"), colonne },
        true);
    for (const QString& r :
        { QStringLiteral("  "), QStringLiteral("  "), QStringLiteral("ESENTE - NON SOGGETTO"),
            QStringLiteral("Articolo           Imponibile  ") })
        vs.RigaTesto(r);
    double esente = 0;
    for (int n = 0; n < TabellaIva::kRighe; ++n) {
        const RigaIva& riga = tabella[n];
        if (riga.imponibile == 0 || riga.aliquota != 0) continue;
        vs.RigaTesto(colonna(riga.descrizione, 15) + totale(riga.imponibile));
        esente += riga.imponibile;
    }
    vs.RigaTesto(regola);
    vs.RigaTesto(Space(15) + totale(esente));
    vs.RigaTesto(regola);
}

} // namespace

StampaRegistroIva::Esito StampaRegistroIva::Stampa(VsPrinter& vs, const Registro& p,
    const QString& registro, int mese, bool intestazione, int salto, ImprontaStampa* impronta)
{
    const int pos = p.primaPosizione;
    const bool corrispettivi = p.tipo == Corrispettivi;
    // Receipts name no party, so their code lookup takes the party's place.
    const int posCodice = pos + (corrispettivi ? PosParte : PosCodice);
    TabellaIva tabella;
    // A register whose VAT table could not be read is not printed (reported).
    if (tabella.Carica(pos) == EsitoChiave::Fallita) return { false };
    Pagine pagine(vs, p, registro, mese, intestazione, salto);

    apriRegistro(p.tipo);
    const bool aperto = gEsitoArchivio == vmx::OK;
    const QString testoMese = QStringLiteral("%1").arg(mese, 2, 10, QLatin1Char('0'));
    QString precedente = QStringLiteral("0");
    LettureRapporto letture;
    const int esito = righeMese(p.tipo, registro, testoMese, impronta, [&](const RigaRegistro& r) {
        if (corrispettivi) {
            const std::optional<QString> nota = descrizioneCodice(letture, r.codiva, posCodice);
            if (!nota) return false;
            tabella.Aggiungi(r.codiva, r.imponibile, r.importoiva);
            pagine.riga(rigaCorrispettivo(r, *nota));
            pagine.provaPagina();
            return true;
        }
        const std::optional<QString> nome = nomeParte(letture, r.parte, pos + PosParte);
        if (!nome) return false;
        const std::optional<QString> nota = descrizioneCodice(letture, r.codiva, posCodice);
        if (!nota) return false;
        tabella.Aggiungi(r.codiva, r.imponibile, r.importoiva);
        if (r.numero == precedente) {
            pagine.riga(Space(p.rientro + 30) + importi(p, r, *nota));
        } else {
            pagine.riga(rigaDocumento(p.tipo, r));
            pagine.riga(Space(p.rientro) + colonna(*nome, 30) + importi(p, r, *nota));
        }
        const double prima = Val(precedente);
        const double questo = Val(r.numero);
        if (prima > 0 && r.numero != precedente && prima + 1 - questo != 0)
            MsgBox(QString::fromUtf8(p.salto) + QLatin1Char(' ') + numero(precedente)
                    + QStringLiteral("- ") + numero(r.numero),
                vbInformation, QStringLiteral("Zelvo"));
        precedente = r.numero;
        pagine.provaPagina();
        return true;
    });
    chiudiRegistro(p.tipo);
    gEsitoArchivio = esito;
    // Reported by the look-up: the register stops there, without totals.
    if (letture.Fallita()) return { false };

    if (p.tipo == Acquisti) {
        pagine.chiudiRighe(true);
        totaliAcquisti(vs, tabella);
    } else if (p.tipo == Vendite) {
        const bool nuovaPagina = pagine.righe() > gRighePagina - 15;
        pagine.chiudiRighe(nuovaPagina);
        if (nuovaPagina) vs.RigaTesto(QString());
        totaliPerCodice(vs, tabella, false);
    } else {
        pagine.chiudiRighe(pagine.righe() > kRigheTotaliCorrispettivi);
        totaliPerCodice(vs, tabella, true);
    }
    // A register that did not open was reported by the open.
    return { aperto && ScansioneCompleta(esito, archivioDi(p.tipo).numero, pos) };
}

StampaRegistroIva::StampaRegistroIva(const Registro& registro)
    : Label3(new QLabel(QStringLiteral("Registro:"), this))
    , Text1(new QLineEdit(this))
    , Label1(new QLabel(QStringLiteral("Ultimo mese stampato:"), this))
    , Label2(new QLabel(this))
    , Frame1(new QGroupBox(QStringLiteral("Stampa mese"), this))
    , Check1(new QCheckBox(QStringLiteral("Stampa definitiva"), this))
    , Check2(new QCheckBox(QStringLiteral("Anteprima di stampa"), this))
    , Check3(new QCheckBox(QStringLiteral("Intestazione azienda"), this))
    , Label4(new QLabel(QStringLiteral("Salto righe iniziali:"), this))
    , text40(new CampoNumero(this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
    , m_registro(registro)
{
    setObjectName(QLatin1String(registro.nome));
    setWindowTitle(QString::fromUtf8(registro.titolo));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsInPixel(6135), TwipsInPixel(3660));
    CollocaTwips(Label3, 240, 270, 855, 255);
    CollocaTwips(Text1, 1140, 240, 375, 285);
    CollocaTwips(Label1, 1800, 270, 2295, 255);
    CollocaTwips(Label2, 4140, 270, 1815, 255);
    CollocaTwips(Frame1, 240, 720, 3255, 2055);
    for (int m = 1; m <= 12; ++m) {
        mese[m] = new QRadioButton(gMesi[m], Frame1);
        mese[m]->setObjectName(QStringLiteral("mese%1").arg(m));
        CollocaTwips(mese[m], m <= 6 ? 120 : 1680, 300 + ((m - 1) % 6) * 285, 1455, 255);
    }
    CollocaTwips(Check1, 3720, 840, 2295, 255);
    CollocaTwips(Check2, 3720, 1200, 2295, 255);
    CollocaTwips(Check3, 3720, 1560, 2295, 255);
    CollocaTwips(Label4, 3720, 2070, 1695, 255);
    CollocaTwips(text40, 5460, 2040, 495, 285);
    CollocaTwips(Line1, 120, 2940, 5895, 15);
    CollocaTwips(Line2, 120, 2955, 5895, 15);
    CollocaTwips(Command1, 3600, 3120, 1095, 375);
    CollocaTwips(Command2, 4860, 3120, 1095, 375);
    SeparatoreInciso(Line1, Line2);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));

    // Registers go from 1 to 9: one digit, and no other character.
    Text1->setMaxLength(1);
    campi::SoloCaratteri(Text1, QStringLiteral("123456789"));
    Text1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9]?")), Text1));
    campi::OffriMenuModifica(Text1);
    text40->impostaIntervallo(0, 99);
    text40->impostaMigliaia(false);
    text40->setValue(0);
    Check3->setChecked(true);

    setTabOrder(Text1, mese[1]);
    for (int m = 1; m < 12; ++m) setTabOrder(mese[m], mese[m + 1]);
    if (registro.contatore) {
        setTabOrder(mese[12], Check1);
        setTabOrder(Check1, Check2);
        setTabOrder(Check2, Check3);
        setTabOrder(Check3, text40);
    } else {
        // Nothing to store: no last month, no final print; the company heading comes first.
        Label1->hide();
        Label2->hide();
        Check1->hide();
        CollocaTwips(Check3, 3720, 840, 2295, 255);
        setTabOrder(mese[12], Check3);
        setTabOrder(Check3, Check2);
        setTabOrder(Check2, text40);
    }
    setTabOrder(text40, Command1);
    setTabOrder(Command1, Command2);
    Text1->setFocus();

    focus::SuEntrata(Text1, [this] { TEXT1_GotFocus(); });
    focus::SuUscita(Text1, [this] { TEXT1_LostFocus(); });
    focus::ImpostaPulsanti(this, Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &StampaRegistroIva::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &StampaRegistroIva::Command2_Click);
}

void StampaRegistroIva::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_caricata) {
        m_caricata = true;
        Form_Load();
    }
}

void StampaRegistroIva::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
    Text1->setText(QStringLiteral("1"));
    // The box took the focus as the window was opened, before its register was put there: a
    // register typed now must replace it.
    if (Text1->hasFocus()) TEXT1_GotFocus();
    mostraUltimoMese(m_registro.primaPosizione + PosCaricamento);
    mese[orologio::Oggi().month()]->setChecked(true);
}

QString StampaRegistroIva::chiave() const
{
    return QString::fromLatin1(m_registro.contatore) + Text1->text();
}

int StampaRegistroIva::meseScelto() const
{
    for (int m = 1; m <= 12; ++m)
        if (mese[m]->isChecked()) return m;
    return 0;
}

// The month of the register's last final print, blank for a register never printed. False when the
// counter could not be read (reported): the label is blank then too.
bool StampaRegistroIva::mostraUltimoMese(int posizione)
{
    Label2->clear();
    if (!m_registro.contatore) return true;
    QString valore, primaria;
    const EsitoChiave esito = LetturaChiave(
        VmxGet(hPr, 0, 1, chiave(), valore, primaria, rPr), catalogo::pr.numero, posizione);
    const int m = esito == EsitoChiave::Trovata ? int(Val(rPr.testo)) : 0;
    if (m >= 1 && m <= 12) Label2->setText(gMesi[m]);
    return esito != EsitoChiave::Fallita;
}

void StampaRegistroIva::TEXT1_GotFocus()
{
    Text1->setSelection(0, 100);
}

void StampaRegistroIva::TEXT1_LostFocus()
{
    if (Text1->text().isEmpty()) Text1->setText(QStringLiteral("1"));
    // A mark that could not be read is read again at the next leave.
    if (!mostraUltimoMese(m_registro.primaPosizione + PosRegistro)) Text1->setFocus();
}

void StampaRegistroIva::Command1_Click()
{
    const int m = meseScelto();
    if (m == 0) return;
    const QString testoMese = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    // An emptied register field (Enter presses OK without leaving it) prints no line, and names
    // no counter for a final print to store its month under.
    const bool definitiva = m_registro.contatore && Check1->isChecked() && !Text1->text().isEmpty();
    const int posMemorizza = m_registro.primaPosizione + PosMemorizza;
    if (definitiva) {
        // A final print never takes the register's mark backwards: refused before printing.
        QString valore, primaria;
        gEsitoArchivio = VmxGet(hPr, 0, 1, chiave(), valore, primaria, rPr);
        SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, posMemorizza);
        if (gEsitoArchivio != vmx::OK) return;
        if (!rPr.testo.isEmpty() && rPr.testo > testoMese) {
            const int stampato = int(Val(rPr.testo));
            Beep();
            MsgBox(QStringLiteral("Il registro è già stato stampato in definitiva fino al mese di ")
                    + (stampato >= 1 && stampato <= 12 ? gMesi[stampato] : rPr.testo),
                vbExclamation, QStringLiteral("Errore"));
            return;
        }
    }

    Esito esito;
    VerificaStampa verifica;
    const bool stampato = ANTEP::Stampa(
        QString::fromUtf8(m_registro.documento), Check2->isChecked(), [&](VsPrinter& vs) {
            esito = Stampa(vs, m_registro, Text1->text(), m, Check3->isChecked(),
                int(text40->Value()), definitiva ? &verifica.stampata : nullptr);
            return esito.completo;
        });
    if (!esito.completo) {
        // Part of a register is no register: nothing is printed or shown, and the window stays
        // with what was typed for another try.
        if (definitiva) SegnalaStampaNonMemorizzata();
        return;
    }

    if (definitiva && stampato) {
        const Tipo tipo = m_registro.tipo;
        const QString registro = Text1->text();
        const int posLettura = m_registro.primaPosizione;
        verifica.rileggi = [&](ImprontaStampa& ora) {
            return improntaMese(tipo, registro, testoMese, ora, posLettura);
        };
        MemorizzaStampaDefinitiva(
            chiave(), SegnoStampa { testoMese, 0 },
            [&testoMese](const SegnoStampa& memorizzato) { return memorizzato.testo <= testoMese; },
            { posMemorizza, posMemorizza }, verifica);
    }
    ChiudiFinestra(this);
}

void StampaRegistroIva::Command2_Click()
{
    ChiudiFinestra(this);
}
