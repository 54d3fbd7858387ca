// The main menu's DRAW: a drawn chart of the family (pedigree, fan,
// descendants, descendant fan, hourglass or relationship) asked for with the
// package's menus, name lookup and browser, and written by lineacle-draw,
// started beside this program, as LNACLE.SVG or LNACLE.PDF in the current
// folder. LNACLE itself loads no drawing library.
#pragma once

namespace lin {

struct State;

// Asks for the chart on a bar of its own (rows 3 and 4), the person (and
// the second one for a relationship) by name or number through the charts'
// lookup and browser, the number of generations, and SVG or PDF; then runs
// lineacle-draw with a blinking message on row 10 and says on row 25 what
// was written, or that nothing was, with lineacle-draw's reason on row 7,
// until Esc. Esc at any question goes back with nothing drawn. Reads and
// changes selected_person, selected_name, second_person, second_name and
// generations_text as the charts do. Leaves rows 5-25 blank.
void draw_from_menu(State& s);

}  // namespace lin
