#include "shell/submenus.h"

#include "state.h"

namespace lin {

void pedigree_menu(State&) {}
void descendants_menu(State&) {}
void ancestors_menu(State&) {}
void family_menu(State&) {}
void relations_menu(State&) {}
void scan_menu(State&) {}
void relations_select_menu(State&) {}
void ids_menu(State&) {}
void dates_menu(State&) {}

}  // namespace lin
