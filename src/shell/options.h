// The OPTIONS menu: where report lines go besides the screen and how the
// screen output behaves. DISKETTE works the report file, PRINTER switches the
// printer copy of every report line, WAITING the pause at a full screen.
#pragma once

namespace lin {

struct State;

// A loop over menu 12 (DISKETTE, PRINTER, WAITING); returns on QUIT or Esc.
void options_menu(State& s);

}  // namespace lin
