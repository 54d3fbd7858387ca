#include "shell/submenus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "shell/menu_engine.h"
#include "shell/title_lines.h"
#include "state.h"
#include "support/person_records.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// Keeps a copy of the screen each time the program waits for a key, so that
// a notice on row 25, blanked again after Esc, can still be read.
class RecordingPlatform : public ScriptedPlatform {
 public:
  std::string wait_key(const Screen& screen) override {
    frames.push_back(screen);
    return ScriptedPlatform::wait_key(screen);
  }
  std::vector<Screen> frames;
};

struct SubmenuTest : testing::Test {
  SubmenuTest() {
    load_menu_table(s);
    draw_title_lines(s);
  }

  TempFolder folder;
  RecordingPlatform fake;
  State s{fake};
};

using Submenu = void (*)(State&);

TEST_F(SubmenuTest, DatesAndIdsMenusSetTheirSetting) {
  struct Case {
    const char* what;
    Submenu menu;
    std::string Settings::*setting;
    std::vector<std::string> keys;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"DATES YES", dates_menu, &Settings::dates_on, {"y"}, "N", "Y"},
      {"DATES NO", dates_menu, &Settings::dates_on, {"n"}, "Y", "N"},
      {"DATES NO by Enter",
       dates_menu,
       &Settings::dates_on,
       {kEnter},
       "Y",
       "N"},
      {"DATES Esc", dates_menu, &Settings::dates_on, {kRight, kEsc}, "N", "N"},
      {"DATES Esc keeps YES",
       dates_menu,
       &Settings::dates_on,
       {kEsc},
       "Y",
       "Y"},
      {"IDs YES by arrows",
       ids_menu,
       &Settings::ids_on,
       {kLeft, kEnter},
       "N",
       "Y"},
      {"IDs NO", ids_menu, &Settings::ids_on, {"N"}, "Y", "N"},
      {"IDs Esc", ids_menu, &Settings::ids_on, {kEsc}, "Y", "Y"},
      {"IDs ignores Q", ids_menu, &Settings::ids_on, {"q", "y"}, "N", "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.settings.*c.setting = c.before;
    for (const std::string& k : c.keys) fake.keys({k});
    c.menu(s);
    EXPECT_EQ(s.settings.*c.setting, c.after);
    EXPECT_EQ(fake.keys_left(), 0u);
  }
}

TEST_F(SubmenuTest, EachSubmenuLeavesOnQuitOrEsc) {
  struct Case {
    const char* what;
    Submenu submenu;
    int menu;
    int quit_position;
  };
  const Case cases[] = {
      {"PEDIGREE", pedigree_menu, 2, 6},
      {"DESCENDANTS", descendants_menu, 3, 5},
      {"ANCESTORS", ancestors_menu, 4, 6},
      {"FAMILY", family_menu, 5, 3},
      {"RELATIONS", relations_menu, 6, 3},
      {"SCAN", scan_menu, 7, 3},
      {"RELATIONS selection", relations_select_menu, 8, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake.keys({"q"});
    c.submenu(s);
    EXPECT_EQ(s.menus.current_menu, c.menu);
    EXPECT_EQ(s.menus.menu_remembered_item[c.menu], 1);

    fake.keys({kLeft, kEnter});
    c.submenu(s);
    EXPECT_EQ(s.menus.menu_choice, c.quit_position);
    EXPECT_EQ(s.menus.menu_remembered_item[c.menu], c.quit_position);

    fake.keys({kEsc});
    c.submenu(s);
    EXPECT_EQ(s.menus.menu_choice, 0);
    EXPECT_EQ(fake.keys_left(), 0u);
  }
}

TEST_F(SubmenuTest, DatesAndIdsAreOneSettingForEveryChart) {
  // DATES is item 4 of PEDIGREE and ANCESTORS but item 3 of DESCENDANTS.
  fake.keys({"d", "y", "q"});
  descendants_menu(s);
  EXPECT_EQ(s.settings.dates_on, "Y");
  fake.keys({"d", kEsc, "i", "y", "q"});
  ancestors_menu(s);
  EXPECT_EQ(s.settings.dates_on, "Y");
  EXPECT_EQ(s.settings.ids_on, "Y");
  // DATES by arrows; its menu reopens on YES, so NO is one step left.
  fake.keys({kLeft, kLeft, kLeft, kEnter, kLeft, kEnter, kEsc});
  pedigree_menu(s);
  EXPECT_EQ(s.settings.dates_on, "N");
  EXPECT_EQ(s.settings.ids_on, "Y");
  // Reopens on DATES, the item last chosen.
  EXPECT_EQ(s.menus.menu_remembered_item[2], 4);
  EXPECT_EQ(fake.keys_left(), 0u);
}

TEST_F(SubmenuTest, ChartsWithoutSettingsIgnoreTheirLetters) {
  const Submenu menus[] = {family_menu, relations_menu, scan_menu};
  for (Submenu menu : menus) {
    fake.keys({"d", "i", "g", "q"});
    menu(s);
    EXPECT_EQ(s.settings.dates_on, "N");
    EXPECT_EQ(s.settings.ids_on, "N");
    EXPECT_EQ(fake.keys_left(), 0u);
  }
}

}  // namespace
}  // namespace lin
