// The built-in menu text: keyword and description pairs, "/*" pairs between
// menus and a "//" pair at the end.
#pragma once

#include <span>
#include <string_view>

namespace lin {

struct MenuPair {
  std::string_view keyword;
  std::string_view description;
};

// The chart module's fifteen menus, in menu-number order.
std::span<const MenuPair> menu_text();

}  // namespace lin
