// A menu bar of the MAINTENANCE screens' own, such as a NO/YES question
// whose description names the change: shown and run with the menu engine on
// a table of its own, the program's menu table put back afterwards.
#pragma once

#include <span>
#include <string_view>

#include "shell/menu_text.h"

namespace lin {

struct State;

// Runs TEXT (the pairs of one menu) as a menu bar on rows 3 and 4 and returns
// the chosen position, or 0 for Esc. Row 4 is blanked in columns 1-79 first;
// a choice is left highlighted on the bar.
// The program's menu table, with its current menu and choice, is as before.
// REQUIRES: TEXT holds 1 to 58 pairs.
int run_screen_menu(State& s, std::span<const MenuPair> text);

// The bar "NO  YES" with NO_TEXT and YES_TEXT as descriptions (each cut to
// 60 columns); true for YES. NO is highlighted first; Esc answers NO.
bool ask_no_yes(State& s, std::string_view no_text, std::string_view yes_text);

}  // namespace lin
