// The menu bar: a row of keywords on screen row 3 with the current one in
// reverse video and its description on row 4, driven by arrows, Enter, Esc and
// first letters. Each menu remembers the item chosen last.
#pragma once

#include <span>

#include "shell/menu_text.h"

namespace lin {

struct State;

// Builds s.menus from the chart module's menu text; every remembered item is
// 1, current_menu and menu_choice 0.
void load_menu_table(State& s);

// The same from TEXT: pairs in menu order, "/..." pairs between menus, and a
// "//" pair (or the end of TEXT) closing it. Other programs of the package use
// this with menu texts of their own.
// REQUIRES: TEXT holds at most 58 items in at most 15 menus, none empty.
void load_menu_table(State& s, std::span<const MenuPair> text);

// Shows menu M on rows 3 and 4 and waits for the user. Returns (and leaves in
// menus.menu_choice) 0 for Esc, otherwise the chosen position within M, and
// sets current_menu to M. Left and Right move the highlight around the bar;
// Enter chooses the highlighted item; a letter (small letters count as
// capitals) chooses the first item whose keyword begins with it, without
// redrawing the bar. A choice becomes the menu's remembered item, except that
// a choice made by typing Q remembers the first item. Esc and the arrows leave
// the remembered item alone; other keys are ignored.
// REQUIRES: 1 <= m <= 15 and the table is loaded.
int run_menu(State& s, int m);

// Draws the bar of current_menu again with position menu_choice highlighted
// and its description on row 4; nothing else changes. Row 3 is not blanked
// first. When menu_choice names no item of the menu (0 after Esc) no keyword
// is highlighted and the description columns are blank; before any menu has
// been shown it draws nothing.
void redraw_menu_choice(State& s);

// Draws rows 3 and 4 for menu M with item H (a number in the whole table)
// highlighted: each keyword followed by two blanks from column 1 of row 3,
// only the keyword in reverse video, and H's description blank-padded or cut
// to 60 columns on row 4. Columns 61-80 of row 4 are never written. The bar is
// cut at column 80. Leaves the normal colours set.
void draw_menu_bar(State& s, int m, int h);

}  // namespace lin
