#include "shell/menu_engine.h"

#include <cassert>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "state.h"

namespace lin {
namespace {

constexpr int kDescriptionWidth = 60;

void set_normal(State& s) { s.screen.set_colours(kNormalColours); }
void set_reverse(State& s) { s.screen.set_colours(kReverseColours); }

// Writes TEXT on row 3 from the cursor, cut so that it never passes column
// 80: a bar too long for the row must not wrap onto row 4.
void put_bar_text(State& s, std::string_view text, int& column) {
  int room = kScreenColumns + 1 - column;
  if (room <= 0) return;
  if (static_cast<int>(text.size()) > room) text = text.substr(0, room);
  s.screen.put_text(text);
  column += static_cast<int>(text.size());
}

// The first item from F to L whose keyword begins with KEY, or 0.
int item_for_letter(const State& s, int f, int l, char key) {
  for (int i = f; i <= l; ++i) {
    const std::string& keyword = s.menus.menu_keyword[i];
    if (!keyword.empty() && keyword[0] == key) return i;
  }
  return 0;
}

}  // namespace

void load_menu_table(State& s) { load_menu_table(s, menu_text()); }

void load_menu_table(State& s, std::span<const MenuPair> text) {
  MenuTable& t = s.menus;
  t = MenuTable{};
  int item = 1;
  int menu = 1;
  t.menu_first_item[menu] = item;
  for (const MenuPair& pair : text) {
    // The end pair also begins with "/", so it is tested first.
    if (pair.keyword == "//") break;
    if (pair.keyword.starts_with("/")) {
      ++menu;
      assert(menu <= kMenus);
      if (menu > kMenus) break;
      t.menu_first_item[menu] = item;
      continue;
    }
    assert(item <= kMenuItems);
    if (item > kMenuItems) break;
    t.menu_keyword[item] = std::string(pair.keyword);
    t.menu_description[item] = std::string(pair.description);
    t.menu_last_item[menu] = item;
    t.menu_remembered_item[menu] = 1;
    ++item;
  }
}

int run_menu(State& s, int m) {
  MenuTable& t = s.menus;
  assert(m >= 1 && m <= kMenus);
  t.current_menu = m;
  const int f = t.menu_first_item[m];
  const int l = t.menu_last_item[m];
  assert(f >= 1 && f <= l);
  int h = f + t.menu_remembered_item[m] - 1;

  set_normal(s);
  s.screen.move_cursor(kMenuBarRow, 1);
  s.screen.put_text(std::string(kScreenColumns, ' '));
  draw_menu_bar(s, m, h);

  for (;;) {
    const std::string key = wait_key(s);
    if (key.empty()) continue;
    if (is_extended_key(key)) {
      if (key[1] == kLeft[1]) {
        if (--h < f) h = l;
        draw_menu_bar(s, m, h);
      } else if (key[1] == kRight[1]) {
        if (++h > l) h = f;
        draw_menu_bar(s, m, h);
      }
      // Up, Down and the other extended keys never match a keyword.
      continue;
    }
    if (key.size() != 1) continue;
    unsigned char c = static_cast<unsigned char>(key[0]);
    if (c == 27) {
      t.menu_choice = 0;
      return 0;
    }
    int chosen = 0;
    if (c == 13) {
      chosen = h;
    } else {
      // Small letters become capitals (as does every code from 97 up).
      if (c >= 97) c = static_cast<unsigned char>(c - 32);
      chosen = item_for_letter(s, f, l, static_cast<char>(c));
      // An unknown letter is ignored without redrawing the bar.
      if (chosen == 0) continue;
    }
    // A letter choice leaves the bar as it is: callers that must show the
    // chosen item call redraw_menu_choice.
    t.menu_choice = chosen - f + 1;
    t.menu_remembered_item[m] = c == 'Q' ? 1 : t.menu_choice;
    return t.menu_choice;
  }
}

void redraw_menu_choice(State& s) {
  const MenuTable& t = s.menus;
  const int m = t.current_menu;
  if (m < 1 || m > kMenus) return;
  draw_menu_bar(s, m, t.menu_first_item[m] + t.menu_choice - 1);
}

void draw_menu_bar(State& s, int m, int h) {
  const MenuTable& t = s.menus;
  const int f = t.menu_first_item[m];
  const int l = t.menu_last_item[m];
  set_normal(s);
  s.screen.move_cursor(kMenuBarRow, 1);
  int column = 1;
  for (int i = f; i <= l; ++i) {
    if (i == h) set_reverse(s);
    put_bar_text(s, t.menu_keyword[i], column);
    if (i == h) set_normal(s);
    put_bar_text(s, "  ", column);
  }
  // An H outside the menu (a choice of 0) shows no description rather than
  // that of a neighbouring menu's item.
  std::string description;
  if (h >= f && h <= l) description = t.menu_description[h];
  description.resize(kDescriptionWidth, ' ');
  s.screen.move_cursor(kDescriptionRow, 1);
  s.screen.put_text(description);
}

}  // namespace lin
