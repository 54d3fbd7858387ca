// The menu table: 58 items in 15 menus, built once from the built-in menu
// text, plus what the menu engine remembers between calls.
#pragma once

#include <array>
#include <string>

namespace lin {

inline constexpr int kMenuItems = 58;
inline constexpr int kMenus = 15;

struct MenuTable {
  // Indexed by item number 1-58.
  std::array<std::string, kMenuItems + 1> menu_keyword;
  std::array<std::string, kMenuItems + 1> menu_description;
  // Indexed by menu number 1-15.
  std::array<int, kMenus + 1> menu_first_item{};
  std::array<int, kMenus + 1> menu_last_item{};
  std::array<int, kMenus + 1> menu_remembered_item{};
  int current_menu = 0;
  // 0 for Esc, else the chosen position within current_menu.
  int menu_choice = 0;
};

}  // namespace lin
