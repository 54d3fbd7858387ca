// The package's main menu, the program LNACLE: the title lines and a menu bar
// that starts the charts, imports a GEDCOM file as the family database, or
// leaves the package.
#pragma once

#include <span>

#include "shell/menu_text.h"

namespace lin {

struct State;

// The main menu's own menu text: 1 the main bar (CHARTS, MAINTENANCE,
// QUIT), 2 MAINTENANCE (IMPORT, QUIT), 3 the NO/YES question before an
// import replaces the database.
std::span<const MenuPair> main_menu_text();

// Clears the screen, draws the title lines, loads the main menu text,
// finishes or undoes an interrupted save of the database (saying which in a
// row-25 notice) and shows the main bar again and again: CHARTS starts
// ./lineacle-charts in place of this program (never returning), MAINTENANCE
// runs its submenu, QUIT returns. Esc on the main bar does nothing.
void main_menu(State& s);

// The MAINTENANCE bar until QUIT or Esc; IMPORT runs import_from_menu.
void maintenance_menu(State& s);

// Asks for the name of a GEDCOM file on rows 3 and 4 and imports it into
// LNACLE.DB1 and LNACLE.DB2 of the current folder, asking NO/YES first when
// a database is there. A blinking message on row 10 shows the progress;
// then rows 7 on show the summary or what went wrong, until Esc. Esc or an
// empty name in the entry does nothing. Leaves rows 6-25 blank.
void import_from_menu(State& s);

}  // namespace lin
