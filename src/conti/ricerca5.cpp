/*
 * Sets FinestraRicerca to class "s", handing back the whole description.
 */
#include "conti/ricerca5.h"

ricerca5::ricerca5()
    : FinestraRicerca({ 58, QStringLiteral("s"), Scorrimento::Classe, Riga::Descrizione, 0, 1109 })
{
}
