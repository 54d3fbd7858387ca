// The six chart submenus, the RELATIONS selection of two individuals and the
// DATES and IDs settings menus.
#pragma once

namespace lin {

struct State;

// Each returns when the user leaves its submenu with QUIT or Esc.
void pedigree_menu(State& s);
void descendants_menu(State& s);
void ancestors_menu(State& s);
void family_menu(State& s);
void relations_menu(State& s);
void scan_menu(State& s);
void relations_select_menu(State& s);

// Each shows its NO/YES menu once and sets ids_on / dates_on.
void ids_menu(State& s);
void dates_menu(State& s);

}  // namespace lin
