// The main menu's PRINT: the printer file the charts wrote, LNACLE.PRN, made
// into LNACLE.PDF beside it, for a printer of today.
#pragma once

namespace lin {

struct State;

// Renders what the charts sent to LNACLE.PRN of the current folder since the
// last print (all of it when it was emptied or replaced since) as
// LNACLE.PDF (fanfold paper), with lineacle-print from the folder of this
// program, and a blinking message on row 10 while it runs. Then, with the
// page count and the file's name on row 25, asks NO/YES on rows 3 and 4
// whether to start LNACLE.PRN afresh (empty it, when nothing was sent to it
// meanwhile), and shows the outcome on row 25 until Esc. The same question
// follows "Nothing New to Print" when everything was printed before. There
// is nothing to print without LNACLE.PRN or with an empty one; when printing
// fails the reason stands on row 7 and LNACLE.PRN and an earlier LNACLE.PDF
// are left as they are. Leaves rows 7, 10 and 25 blank.
void print_from_menu(State& s);

}  // namespace lin
