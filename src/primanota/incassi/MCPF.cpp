/*
 * Opens the MCIF window for payments by passing kPagamento and no revision.
 */
#include "primanota/incassi/MCPF.h"

MCPF::MCPF()
    : MCIF(incassi::kPagamento)
{
}
