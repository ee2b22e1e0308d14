#pragma once
// What the end of a session needs: the count of the windows open and the closing of what the
// session kept open.

// The program's windows the user sees: the visible top-level windows (the main window among
// them) and the visible windows of the main window's MDI area. A window hidden or not yet
// shown does not count; a minimised one does.
int FinestreVisibili();

// Closes dataz, civa, ct, pc and pr, reporting each failure and going on, and writes the
// current company's name (rDataz) into www for the next start.
void ChiudiSessione();
