/*
 * Checks that the C++ record types and the creation specs of their archives describe the same
 * fields, and that a record survives a write and a read. Caso ties a record type to its catalogue
 * entry at compile time, and the typed suite runs both tests on each pair.
 */
#include "ambiente.h"

#include "archivio/catalogo.h"
#include "archivio/record.h"
#include "piattaforma/vmx/vmx.h"
#include "piattaforma/vmx/tracciato.h"

namespace {

// The type letters of a create spec, one per value, arrays expanded.
QString lettereDellaSpec(const QString& testo)
{
    vmx::Spec spec;
    if (!vmx::AnalizzaSpec(testo, spec)) return QStringLiteral("malformed: ") + testo;
    QString lettere;
    // A field with several elements repeats its letter, so 3 elements of type # give "###" and
    // line up with the single values that the record visits.
    for (const vmx::CampoSpec& c : spec.campi) lettere += QString(c.elementi, c.tipo);
    return lettere;
}

// The record is taken by value so that campi visits non-const fields; a const QString would not
// match the is_same tests below.
template <class R> QString lettereDelRecord(R r)
{
    QString lettere;
    r.campi([&lettere](auto& f) {
        using T = std::remove_reference_t<decltype(f)>;
        if constexpr (std::is_same_v<T, QString>)
            lettere += QLatin1Char('$');
        else if constexpr (std::is_same_v<T, double>)
            lettere += QLatin1Char('#');
        else if constexpr (std::is_same_v<T, qint16>)
            lettere += QLatin1Char('%');
        else if constexpr (std::is_same_v<T, qint32>)
            lettere += QLatin1Char('&');
        else
            static_assert(sizeof(T) == 0, "field type outside the create-spec letters");
    });
    return lettere;
}

template <class R, const Archivio* A> struct Caso {
    using Record = R;
    static const Archivio& archivio() { return *A; }
};

template <class C> class RecordArchivio : public CartellaDati {
};

using Casi = ::testing::Types<Caso<RecDataz, &catalogo::dataz>, Caso<RecParam, &catalogo::param>,
    Caso<RecCiva, &catalogo::civa>, Caso<RecCpag, &catalogo::cpag>, Caso<RecGg, &catalogo::gg>,
    Caso<RecAx, &catalogo::ax>, Caso<RecCe, &catalogo::ce>, Caso<RecCt, &catalogo::ct>,
    Caso<RecPc, &catalogo::pc>, Caso<RecPr, &catalogo::pr>, Caso<RecMc, &catalogo::mc>,
    Caso<RecTt, &catalogo::tt>, Caso<RecFf, &catalogo::ff>, Caso<RecIv, &catalogo::iv>,
    Caso<RecIa, &catalogo::ia>, Caso<RecIc, &catalogo::ic>, Caso<RecSi, &catalogo::si>,
    Caso<RecSd, &catalogo::sd>, Caso<RecSt, &catalogo::st>, Caso<RecSf, &catalogo::sf>>;

// Names each typed test after the archive code instead of a bare index, so a failure tells which
// pair broke.
class NomeCaso {
public:
    template <class C> static std::string GetName(int) { return C::archivio().codice; }
};
TYPED_TEST_SUITE(RecordArchivio, Casi, NomeCaso);

TYPED_TEST(RecordArchivio, IlRecordHaITipiDellaSpecDiCreazione)
{
    using R = typename TypeParam::Record;
    const Archivio& a = TypeParam::archivio();
    EXPECT_EQ(lettereDelRecord(R {}), lettereDellaSpec(QLatin1String(a.spec)));
}

TYPED_TEST(RecordArchivio, OgniCampoTornaComeScritto)
{
    using R = typename TypeParam::Record;
    const Archivio& a = TypeParam::archivio();
    ASSERT_EQ(this->crea(a), 0);
    qint32 h = this->apri(a);
    const QString chiave = QStringLiteral("1");
    // Distinct values make two swapped fields of the same type show up, which equal values would
    // hide.
    const R scritto = valoriDistinti<R>(0);
    ASSERT_EQ(VmxPut(h, chiave, scritto, 1), 0);
    // The archive is closed and opened again so that the read uses a new handle and not the one
    // that wrote the record.
    ASSERT_EQ(VmxClose(h), 0);

    h = this->apri(a);
    R letto;
    QString valore, primaria;
    ASSERT_EQ(VmxGet(h, 0, 1, chiave, valore, primaria, letto), 0);
    EXPECT_EQ(primaria, chiave);
    EXPECT_EQ(campiDi(letto), campiDi(scritto));
}

} // namespace
