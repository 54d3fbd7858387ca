#include "shell/options.h"

#include "shell/menu_engine.h"
#include "shell/report_file.h"
#include "shell/report_file_print.h"
#include "state.h"

namespace lin {
namespace {

constexpr int kOptionsMenu = 12;
constexpr int kDisketteMenu = 13;
constexpr int kPrinterMenu = 14;
constexpr int kWaitingMenu = 15;

}  // namespace

void options_menu(State& s) {
  for (;;) {
    switch (run_menu(s, kOptionsMenu)) {
      case 1:
        diskette_menu(s);
        break;
      case 2:
        printer_menu(s);
        break;
      case 3:
        waiting_menu(s);
        break;
      default:  // Esc or QUIT
        return;
    }
  }
}

void diskette_menu(State& s) {
  for (;;) {
    int choice = run_menu(s, kDisketteMenu);
    if (choice < 1 || choice > 4) return;  // Esc or QUIT
    // A letter choice leaves the old highlight: show the action that runs.
    redraw_menu_choice(s);
    switch (choice) {
      case 1:
        open_report_file(s);
        break;
      case 2:
        close_report_file(s);
        break;
      case 3:
        print_report_file(s);
        reopen_report_file(s);
        break;
      case 4:
        erase_report_file(s);
        break;
    }
  }
}

void printer_menu(State& s) {
  switch (run_menu(s, kPrinterMenu)) {
    case 1:
      s.settings.printer_on = "N";
      break;
    case 2:
      s.settings.printer_on = "Y";
      break;
  }
}

void waiting_menu(State& s) {
  switch (run_menu(s, kWaitingMenu)) {
    case 1:
      s.settings.pause_on = "Y";
      break;
    case 2:
      s.settings.pause_on = "N";
      break;
  }
}

}  // namespace lin
