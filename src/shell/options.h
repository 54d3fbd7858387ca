// The OPTIONS menu: the report file (DISKETTE), printer mode and the waiting
// message at the bottom of a full screen.
#pragma once

namespace lin {

struct State;

void options_menu(State& s);   // returns on QUIT or Esc
void diskette_menu(State& s);  // returns on QUIT or Esc
void printer_menu(State& s);   // shows its menu once
void waiting_menu(State& s);   // shows its menu once

}  // namespace lin
