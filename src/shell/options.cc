#include "shell/options.h"

#include "shell/menu_engine.h"
#include "shell/menu_text.h"
#include "shell/report_file.h"
#include "shell/report_file_print.h"
#include "state.h"

namespace lin {

// A loop over menu 13: OPEN, CLOSE, PRINT and ERASE the report file, each
// after the bar is redrawn with the chosen action highlighted; no other sign
// is shown. After PRINT the file is open for append again when
// report_file_on is "Y". Returns on QUIT or Esc.
static void diskette_menu(State& s);

// Menu 14 once: NO sets printer_on to "N", YES to "Y"; QUIT and Esc change
// nothing.
static void printer_menu(State& s);

// Menu 15 once (YES listed first): YES sets pause_on to "Y", NO to "N"; QUIT
// and Esc change nothing.
static void waiting_menu(State& s);
void options_menu(State& s) {
  for (;;) {
    switch (run_menu(s, menus::kOptions)) {
      case options_items::kDiskette:
        diskette_menu(s);
        break;
      case options_items::kPrinter:
        printer_menu(s);
        break;
      case options_items::kWaiting:
        waiting_menu(s);
        break;
      default:  // Esc or QUIT
        return;
    }
  }
}

void diskette_menu(State& s) {
  for (;;) {
    int choice = run_menu(s, menus::kDiskette);
    if (choice == 0 || choice == diskette_items::kQuit) return;  // Esc or QUIT
    // A letter choice leaves the old highlight: show the action that runs.
    redraw_menu_choice(s);
    switch (choice) {
      case diskette_items::kOpen:
        open_report_file(s);
        break;
      case diskette_items::kClose:
        close_report_file(s);
        break;
      case diskette_items::kPrint:
        print_report_file(s);
        reopen_report_file(s);
        break;
      case diskette_items::kErase:
        erase_report_file(s);
        break;
    }
  }
}

void printer_menu(State& s) {
  switch (run_menu(s, menus::kPrinter)) {
    case printer_items::kNo:
      s.settings.printer_on = "N";
      break;
    case printer_items::kYes:
      s.settings.printer_on = "Y";
      break;
  }
}

void waiting_menu(State& s) {
  switch (run_menu(s, menus::kWaiting)) {
    case waiting_items::kYes:
      s.settings.pause_on = "Y";
      break;
    case waiting_items::kNo:
      s.settings.pause_on = "N";
      break;
  }
}

}  // namespace lin
