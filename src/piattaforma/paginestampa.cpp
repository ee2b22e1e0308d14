#include "piattaforma/paginestampa.h"

#include <algorithm>

namespace {

// In a Latin-1 page a run of at least kSerieMinima of one character (the blanks that align the
// columns, the rules) is kept as kSerie, its length and the character.
constexpr char16_t kSerie = 0;
constexpr qsizetype kSerieMinima = 4;

} // namespace

void PagineStampa::Svuota()
{
    m_pagine.clear();
    m_riserva = Pagina();
    m_caratteri.clear();
}

void PagineStampa::chiudiUltima()
{
    if (m_pagine.empty()) return;
    // A closed page takes no more lines: it keeps copies of its buffers at their size, and the
    // grown ones serve the next page, so that millions of lines leave no slack and no holes.
    Pagina& p = m_pagine.back();
    QByteArray testo(p.testo.constData(), p.testo.size());
    std::vector<int> fine(p.fine.begin(), p.fine.end());
    std::vector<Cambio> cambi(p.cambi.begin(), p.cambi.end());
    std::swap(p.testo, testo);
    std::swap(p.fine, fine);
    std::swap(p.cambi, cambi);
    m_riserva.testo = std::move(testo);
    m_riserva.testo.truncate(0);
    m_riserva.fine = std::move(fine);
    m_riserva.fine.clear();
    m_riserva.cambi = std::move(cambi);
    m_riserva.cambi.clear();
}

void PagineStampa::NuovaPagina()
{
    chiudiUltima();
    m_pagine.push_back(std::move(m_riserva));
    m_riserva = Pagina();
    m_pagine.back().ampia = false;
}

int PagineStampa::indiceCarattere(const QString& carattere)
{
    // A document uses a few fonts, mostly one: the last is looked at first.
    for (qsizetype i = m_caratteri.size() - 1; i >= 0; --i)
        if (m_caratteri.at(i) == carattere) return int(i);
    m_caratteri.append(carattere);
    return int(m_caratteri.size() - 1);
}

void PagineStampa::Aggiungi(QStringView testo, const QString& carattere, int dimensione)
{
    if (m_pagine.empty()) m_pagine.emplace_back();
    Pagina& p = m_pagine.back();
    const int riga = int(p.fine.size());
    if (p.cambi.empty() || m_caratteri.at(p.cambi.back().carattere) != carattere
        || p.cambi.back().dimensione != dimensione)
        p.cambi.push_back(Cambio { riga, indiceCarattere(carattere), dimensione });
    const char16_t* da = testo.utf16();
    const qsizetype n = testo.size();
    if (!p.ampia) {
        const qsizetype prima = p.testo.size();
        // A shortened run is never longer than the characters it stands for.
        p.testo.resize(prima + n);
        char* a = p.testo.data() + prima;
        qsizetype scritti = 0;
        qsizetype i = 0;
        while (i < n && da[i] <= 0xff && da[i] != kSerie) {
            const char16_t c = da[i];
            qsizetype j = i + 1;
            while (j < n && da[j] == c && j - i < 255) ++j;
            if (j - i >= kSerieMinima) {
                a[scritti++] = kSerie;
                a[scritti++] = char(j - i);
                a[scritti++] = char(c);
            } else {
                for (qsizetype k = i; k < j; ++k) a[scritti++] = char(c);
            }
            i = j;
        }
        if (i == n) {
            p.testo.truncate(prima + scritti);
            p.fine.push_back(int(prima + scritti));
            return;
        }
        // A character beyond Latin-1 (or the mark of a run): the page goes on in UTF-16, what it
        // holds included.
        p.testo.truncate(prima);
        QString finora;
        std::vector<int> fine;
        for (int r = 0; r < riga; ++r) {
            finora += Testo(size() - 1, r);
            fine.push_back(int(finora.size() * qsizetype(sizeof(char16_t))));
        }
        p.testo = QByteArray(reinterpret_cast<const char*>(finora.utf16()),
            finora.size() * qsizetype(sizeof(char16_t)));
        p.fine = std::move(fine);
        p.ampia = true;
    }
    p.testo.append(reinterpret_cast<const char*>(da), n * qsizetype(sizeof(char16_t)));
    p.fine.push_back(int(p.testo.size()));
}

int PagineStampa::Righe(qsizetype indice) const
{
    if (indice < 0 || indice >= size()) return 0;
    return int(m_pagine[size_t(indice)].fine.size());
}

QString PagineStampa::Testo(qsizetype indice, int riga) const
{
    if (riga < 0 || riga >= Righe(indice)) return QString();
    const Pagina& p = m_pagine[size_t(indice)];
    const int inizio = riga == 0 ? 0 : p.fine[size_t(riga) - 1];
    const int fine = p.fine[size_t(riga)];
    if (p.ampia)
        return QString(reinterpret_cast<const QChar*>(p.testo.constData() + inizio),
            (fine - inizio) / qsizetype(sizeof(char16_t)));
    const auto* da = reinterpret_cast<const uchar*>(p.testo.constData() + inizio);
    const auto* a = reinterpret_cast<const uchar*>(p.testo.constData() + fine);
    qsizetype lunghezza = 0;
    for (const uchar* c = da; c < a;) {
        if (*c == kSerie) {
            lunghezza += c[1];
            c += 3;
        } else {
            ++lunghezza;
            ++c;
        }
    }
    QString testo(lunghezza, Qt::Uninitialized);
    char16_t* t = reinterpret_cast<char16_t*>(testo.data());
    for (const uchar* c = da; c < a;) {
        if (*c == kSerie) {
            t = std::fill_n(t, c[1], char16_t(c[2]));
            c += 3;
        } else {
            *t++ = *c++;
        }
    }
    return testo;
}

QList<PagineStampa::Tratto> PagineStampa::Tratti(qsizetype indice) const
{
    QList<Tratto> tratti;
    const int righe = Righe(indice);
    if (righe == 0) return tratti;
    const std::vector<Cambio>& cambi = m_pagine[size_t(indice)].cambi;
    for (size_t i = 0; i < cambi.size(); ++i) {
        const int fine = i + 1 < cambi.size() ? cambi[i + 1].riga : righe;
        tratti.append(Tratto { m_caratteri.at(cambi[i].carattere), cambi[i].dimensione,
            cambi[i].riga, fine - cambi[i].riga });
    }
    return tratti;
}

PaginaStampa PagineStampa::at(qsizetype indice) const
{
    PaginaStampa pagina;
    pagina.reserve(Righe(indice));
    for (const Tratto& t : Tratti(indice))
        for (int r = t.prima; r < t.prima + t.righe; ++r)
            pagina.append(RigaStampa { Testo(indice, r), t.carattere, t.dimensione });
    return pagina;
}

QStringList PagineStampa::TestoPagina(int n) const
{
    QStringList testi;
    const int righe = Righe(n - 1);
    testi.reserve(righe);
    for (int r = 0; r < righe; ++r) testi.append(Testo(n - 1, r));
    return testi;
}
