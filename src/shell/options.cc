#include "shell/options.h"

#include "state.h"

namespace lin {

void options_menu(State&) {}
void diskette_menu(State&) {}
void printer_menu(State&) {}
void waiting_menu(State&) {}

}  // namespace lin
