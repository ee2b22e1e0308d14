/*
 * Runs a job while five archives are closed, then reopens them from the destructor of a local
 * object, so the reopening follows both a normal return and an exception.
 */
#include "manutenzione/archiviaperti.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"

namespace {

// Opens them again on destruction, so that no way out of the job leaves them closed.
class Riapertura {
public:
    explicit Riapertura(const std::array<int, 5>& posizioni)
        : m_posizioni(posizioni)
    {
    }
    Riapertura(const Riapertura&) = delete;
    Riapertura& operator=(const Riapertura&) = delete;
    ~Riapertura()
    {
        struct Apertura {
            const Archivio& archivio;
            qint32& handle;
        };
        // Index i picks both the archive and its position, so this order must match that of the
        // opening positions: entry 0 is civa here, dataz in the closes.
        const Apertura aperture[] = { { catalogo::civa, hCiva }, { catalogo::dataz, hDataz },
            { catalogo::ct, hCt }, { catalogo::pc, hPc }, { catalogo::pr, hPr } };
        for (size_t i = 0; i < std::size(aperture); ++i) {
            const Apertura& a = aperture[i];
            gEsitoArchivio = VmxOpen(nomeArchivio(a.archivio), 0, 3, a.handle);
            SegnalaErroreArchivio(OpApertura, a.archivio.numero, m_posizioni[i]);
        }
    }

private:
    std::array<int, 5> m_posizioni;
};

} // namespace

void ConArchiviChiusi(const PosizioniArchiviAperti& posizioni, const std::function<void()>& lavoro)
{
    const auto& c = posizioni.chiusura;
    ChiudiArchivi({ { catalogo::dataz, hDataz, c[0] }, { catalogo::civa, hCiva, c[1] },
        { catalogo::ct, hCt, c[2] }, { catalogo::pc, hPc, c[3] }, { catalogo::pr, hPr, c[4] } });
    // Built after the closes and before the job, so leaving this scope is what reopens.
    Riapertura riapertura(posizioni.apertura);
    lavoro();
}
