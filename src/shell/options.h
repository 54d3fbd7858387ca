// The OPTIONS menu: where report lines go besides the screen and how the
// screen output behaves. DISKETTE works the report file, PRINTER switches the
// printer copy of every report line, WAITING the pause at a full screen.
#pragma once

namespace lin {

struct State;

// A loop over menu 12 (DISKETTE, PRINTER, WAITING); returns on QUIT or Esc.
void options_menu(State& s);

// A loop over menu 13: OPEN, CLOSE, PRINT and ERASE the report file, each
// after the bar is redrawn with the chosen action highlighted; no other sign
// is shown. After PRINT the file is open for append again when
// report_file_on is "Y". Returns on QUIT or Esc.
void diskette_menu(State& s);

// Menu 14 once: NO sets printer_on to "N", YES to "Y"; QUIT and Esc change
// nothing.
void printer_menu(State& s);

// Menu 15 once (YES listed first): YES sets pause_on to "Y", NO to "N"; QUIT
// and Esc change nothing.
void waiting_menu(State& s);

}  // namespace lin
