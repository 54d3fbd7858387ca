// The package's main menu, the program LNACLE: the title lines and a menu bar
// that starts the charts, draws them as pictures, edits the family database, imports it from a
// GEDCOM file or exports it to one, prints the printer file as a PDF, or
// leaves the package.
#pragma once

namespace lin {

struct State;

// Clears the screen, draws the title lines, loads the main menu text,
// finishes or undoes an interrupted save of the database (saying which in a
// row-25 notice) and shows the main bar again and again: CHARTS starts
// lineacle-charts in place of this program (never returning), DRAW runs
// draw_from_menu, MAINTENANCE
// runs its submenu, PRINT runs print_from_menu, QUIT returns. Esc on the
// main bar does nothing.
void main_menu(State& s);

}  // namespace lin
