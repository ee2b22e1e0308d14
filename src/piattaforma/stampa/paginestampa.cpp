#include "piattaforma/stampa/paginestampa.h"

#include <algorithm>
#include <cstring>

namespace {

// A page's buffer holds a line's Latin-1 characters as bytes but for kSegno, which opens
//   kSegno, n (1 to 255), c: a run of n of Latin-1 character c, kept for runs of kSerieMinima or
//     more (the blanks that align the columns, the rules);
//   kSegno, 0, n (1 to 255), then n UTF-16 code units as they are: characters beyond Latin-1 (and
//     kSegno itself), so that a few of them cost a few bytes, not the whole page in UTF-16.
constexpr char16_t kSegno = 0;
constexpr qsizetype kSerieMinima = 4;
constexpr qsizetype kSerieMassima = 255;
// The most bytes a code unit takes: one beyond Latin-1 standing alone.
constexpr qsizetype kMassimoPerUnita = 3 + qsizetype(sizeof(char16_t));

bool fuoriLatino1(char16_t c)
{
    return c > 0xff || c == kSegno;
}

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
    const qsizetype prima = p.testo.size();
    p.testo.resize(prima + n * kMassimoPerUnita);
    char* a = p.testo.data() + prima;
    qsizetype scritti = 0;
    for (qsizetype i = 0; i < n;) {
        const char16_t c = da[i];
        qsizetype j = i + 1;
        if (fuoriLatino1(c)) {
            while (j < n && fuoriLatino1(da[j]) && j - i < kSerieMassima) ++j;
            a[scritti++] = char(kSegno);
            a[scritti++] = 0;
            a[scritti++] = char(j - i);
            const auto byte = (j - i) * qsizetype(sizeof(char16_t));
            std::memcpy(a + scritti, da + i, size_t(byte));
            scritti += byte;
        } else {
            while (j < n && da[j] == c && j - i < kSerieMassima) ++j;
            if (j - i >= kSerieMinima) {
                a[scritti++] = char(kSegno);
                a[scritti++] = char(j - i);
                a[scritti++] = char(c);
            } else {
                for (qsizetype k = i; k < j; ++k) a[scritti++] = char(c);
            }
        }
        i = j;
    }
    p.testo.truncate(prima + scritti);
    p.fine.push_back(int(prima + scritti));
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
    const auto* da = reinterpret_cast<const uchar*>(p.testo.constData() + inizio);
    const auto* a = reinterpret_cast<const uchar*>(p.testo.constData() + fine);
    qsizetype lunghezza = 0;
    for (const uchar* c = da; c < a;) {
        if (*c != kSegno) {
            ++lunghezza;
            ++c;
        } else if (c[1] != 0) {
            lunghezza += c[1];
            c += 3;
        } else {
            lunghezza += c[2];
            c += 3 + c[2] * sizeof(char16_t);
        }
    }
    QString testo(lunghezza, Qt::Uninitialized);
    char16_t* t = reinterpret_cast<char16_t*>(testo.data());
    for (const uchar* c = da; c < a;) {
        if (*c != kSegno) {
            *t++ = *c++;
        } else if (c[1] != 0) {
            t = std::fill_n(t, c[1], char16_t(c[2]));
            c += 3;
        } else {
            std::memcpy(t, c + 3, c[2] * sizeof(char16_t));
            t += c[2];
            c += 3 + c[2] * sizeof(char16_t);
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
