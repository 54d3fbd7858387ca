#include "shell/start_up.h"

#include "shell/menu_engine.h"
#include "shell/menu_text.h"
#include "shell/options.h"
#include "shell/submenus.h"
#include "shell/title_lines.h"
#include "state.h"

namespace lin {

// Shows the CHARTS bar again and again and runs each choice. Never returns.
[[noreturn]] static void main_loop(State& s);

void start_up(State& s) {
  // The record's field positions are the constant table in
  // db/person_record.h, and this screen has no function-key legend to hide.
  s.screen.show_cursor(false);
  s.screen.clear_screen();
  draw_title_lines(s);
  s.printer.set_printer_width(150);
  s.settings = Settings{};  // base_name "LNACLE" among them
  load_menu_table(s);
  main_loop(s);
}

void main_loop(State& s) {
  for (;;) {
    switch (run_menu(s, menus::kCharts)) {
      case 0:  // Esc
        confirm_quit(s);
        break;
      case charts_items::kPedigree:
        pedigree_menu(s);
        break;
      case charts_items::kDescendants:
        descendants_menu(s);
        break;
      case charts_items::kAncestors:
        ancestors_menu(s);
        break;
      case charts_items::kFamily:
        family_menu(s);
        break;
      case charts_items::kRelations:
        relations_menu(s);
        break;
      case charts_items::kScan:
        scan_menu(s);
        break;
      case charts_items::kOptions:
        options_menu(s);
        break;
      case charts_items::kQuit:
        confirm_quit(s);
        break;
    }
  }
}

void confirm_quit(State& s) {
  if (run_menu(s, menus::kQuit) != quit_items::kYes) return;  // Esc or NO
  // Show YES with its description while the module ends; no key is awaited
  // from here on, so the screen is presented now.
  redraw_menu_choice(s);
  s.platform.present(s.screen);
  s.individuals_file.close();
  s.place_file.close();
  s.report_file.close();
  s.printer.close();
  s.platform.start_program(s.settings.base_name);
}

}  // namespace lin
