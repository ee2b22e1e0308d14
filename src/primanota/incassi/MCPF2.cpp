/*
 * Opens the MCIF2 revision window for payments by passing kRevisionePagamento.
 */
#include "primanota/incassi/MCPF2.h"

MCPF2::MCPF2()
    : MCIF2(incassi::kRevisionePagamento)
{
}
