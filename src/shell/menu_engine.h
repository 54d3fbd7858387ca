// The menu bar: a row of keywords on screen row 3 with the current one in
// reverse video and its description on row 4, driven by arrows, Enter, Esc and
// first letters. Each menu remembers the item chosen last.
#pragma once

namespace lin {

struct State;

// Builds s.menus from the built-in menu text; every remembered item is 1.
void load_menu_table(State& s);

// Shows menu M on rows 3 and 4 and waits for the user. Returns (and leaves in
// menus.menu_choice) 0 for Esc, otherwise the chosen position within M. Sets
// current_menu. A choice by letter does not redraw the bar.
int run_menu(State& s, int m);

// Draws the bar of current_menu again with position menu_choice highlighted
// and its description on row 4. Row 3 is not blanked first.
void redraw_menu_choice(State& s);

// Draws rows 3 and 4 for menu M with item H (a number in the whole table)
// highlighted.
void draw_menu_bar(State& s, int m, int h);

}  // namespace lin
