// The main menu's PRINT: the printer file the charts wrote, LNACLE.PRN, made
// into LNACLE.PDF beside it, for a printer of today.
#pragma once

namespace lin {

struct State;

// Renders LNACLE.PRN of the current folder as LNACLE.PDF (fanfold paper),
// with lineacle-print from the folder of this program, and a blinking message on row 10 while it runs; then a notice on row 25
// with the page count and the file's name, or that there is nothing to
// print (no LNACLE.PRN, or an empty one), or that it was not printed with
// the reason on row 7, until Esc. LNACLE.PRN is left as it is, and so is an
// earlier LNACLE.PDF when printing fails. Leaves rows 7, 10 and 25 blank.
void print_from_menu(State& s);

}  // namespace lin
