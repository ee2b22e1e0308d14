#pragma once
// Copies of a read buffer into its write buffer before a record that was read is written
// back. Each copies only its own share of the fields; the others keep what the write buffer
// held.

// rPc → wPc: every single field, and elements 1 to 30 of the three arrays.
void CopiaRecPc();
// rPr → wPr: numero only.
void CopiaRecPr();
// rSd → wSd: fields nfatt to contoscad.
void CopiaRecSd();
// rSf → wSf: fields nfatt to tipo.
void CopiaRecSf();
// rParam → wParam: elements 1 to 50 of the three leading arrays, colore, carattere and the
// four texts after it, the thirteen doubles, the integers riserva20 to descrprec, zoom and
// cambio, elements 1 to 20 of riserva39.
void CopiaRecParam();
