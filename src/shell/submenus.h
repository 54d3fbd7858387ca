// The six chart submenus, the RELATIONS selection of two individuals and the
// DATES and IDs settings menus.
#pragma once

namespace lin {

struct State;

// Each shows its menu (2 to 7) until the user leaves it with QUIT or Esc,
// carrying out every other choice: SELECT chooses the individual, RUN runs the
// chart and then redraws the title lines (the chart clears the screen when it
// ends, and may also return at once when it cannot run), GENERATIONS, DATES
// and IDs change the settings every chart shares.
void pedigree_menu(State& s);
void descendants_menu(State& s);
void ancestors_menu(State& s);
void family_menu(State& s);
// SELECT opens relations_select_menu; RUN searches for the relationship
// between selected_person and second_person.
void relations_menu(State& s);
// SELECT takes a partial name into selected_name with partial_name_mode on;
// both SELECT and RUN leave selected_person at 0, so the scan runs with no
// individual selected and every other chart asks for a SELECT afterwards.
void scan_menu(State& s);

// Menu 8 until QUIT or Esc. 1st selects into selected_person and
// selected_name; 2nd selects into second_person and second_name, leaving the
// first selection as it was.
void relations_select_menu(State& s);

// Each shows its NO/YES menu once and sets ids_on / dates_on to "N" or "Y";
// Esc changes nothing.
void ids_menu(State& s);
void dates_menu(State& s);

}  // namespace lin
