#include "maintain/screen_menu.h"

#include <array>

#include "console/screen_writing.h"
#include "shell/menu_engine.h"
#include "state.h"

namespace lin {

int run_screen_menu(State& s, std::span<const MenuPair> text) {
  const MenuTable program_menus = s.menus;
  load_menu_table(s, text);
  // The bar writes only columns 1-60 of row 4; a screen's longer hint goes.
  blank_rows(s.screen, 4, 4);
  const int choice = run_menu(s, 1);
  if (choice != 0) redraw_menu_choice(s);
  s.menus = program_menus;
  return choice;
}

bool ask_no_yes(State& s, std::string_view no_text, std::string_view yes_text) {
  const std::array<MenuPair, 2> text = {{{"NO", no_text}, {"YES", yes_text}}};
  return run_screen_menu(s, text) == 2;
}

}  // namespace lin
