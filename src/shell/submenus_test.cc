/*
 * Plays queued keys into the submenus and checks what the user would have seen. A test queues
 * keys, then calls a submenu, which reads them until one leaves it. The outcome is in s: the
 * settings, the menu state and the last screen. Charts, notices and name entries are gone from
 * that screen by then, so they are looked up in the frames the platform recorded. keys_left()
 * being 0 shows that the script was read to its end and that nothing carries over to the next
 * call.
 */
#include "shell/submenus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "shell/menu_engine.h"
#include "shell/title_lines.h"
#include "state.h"
#include "support/person_records.h"
#include "support/recording_platform.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"
#include "support/title_rows.h"

namespace lin {
namespace {

const std::string kSelectFirst =
    padded("Use SELECT option before RUN ... Press [Esc] to continue");
// Column and length of each highlighted part: SELECT at column 5 for 6, [Esc] at column 40 for 5.
const std::string kSelectFirstAttrs = highlight({{5, 6}, {40, 5}});

// A small family: John and Mary, John's parents Peter and Anne, and their
// son Paul.
const std::vector<PersonSpec> kFamily = {
    {.number = 1,
     .sex = '1',
     .father = 3,
     .mother = 4,
     .spouse = 2,
     .birth_date = "03MAR1900",
     .death_date = "12JUN1970",
     .name = "ADAMS, JOHN"},
    {.number = 2, .sex = '2', .spouse = 1, .name = "BAKER, MARY"},
    {.number = 3, .sex = '1', .spouse = 4, .name = "ADAMS, PETER"},
    {.number = 4, .sex = '2', .spouse = 3, .name = "CLARK, ANNE"},
    {.number = 5, .sex = '1', .father = 1, .mother = 2, .name = "ADAMS, PAUL"},
};

struct SubmenuTest : testing::Test {
  // start_up takes these steps too but never returns, so the fixture takes them itself. The menu
  // table has to be loaded before the first submenu is called.
  SubmenuTest() {
    load_menu_table(s);
    draw_title_lines(s);
  }

  // SELECT as the user makes it: the name entry, Enter, and Space on the
  // first individual the browser shows.
  void select_keys(const std::string& text) {
    // The text goes over the name already in the entry, so this suits an entry that is empty. Each
    // name typed through it in these tests fits one person of kFamily, which makes the first one
    // shown the right one.
    fake.type(text);
    fake.keys({kEnter, kSpace});
  }

  // The first frame showing TEXT anywhere, or nullptr.
  const Screen* frame_with(const std::string& text) const {
    // The search runs from the oldest frame, so a test that wants a later showing clears the
    // frames first. The pointer is into fake.frames and does not outlive such a clear.
    for (const Screen& frame : fake.frames) {
      for (int r = 1; r <= kScreenRows; ++r) {
        if (row_text(frame, r).find(text) != std::string::npos) return &frame;
      }
    }
    return nullptr;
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
    // A pointer to member lets one loop set and read either setting of s.
    std::string Settings::*setting;
    std::vector<std::string> keys;
    const char* before;
    const char* after;
  };
  // The rows share s, which remembers the item last chosen in each menu, so their order counts:
  // "DATES NO by Enter" finds NO highlighted because the row before chose it. "DATES Esc" first
  // moves to YES, showing that moving alone sets nothing. For IDs, one step left from NO wraps
  // round to YES.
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
  // QUIT is the last item, so its position is the number of items: 6 for PEDIGREE, 5 for
  // DESCENDANTS, which has no GENERATIONS.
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
    // QUIT by its letter is not remembered, so the bar is still on item 1 and one step left below
    // wraps round to QUIT. Chosen with Enter, QUIT is remembered.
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
  // DATES is only opened and left with Esc here, so the "Y" read afterwards is the one set under
  // DESCENDANTS.
  fake.keys({"d", kEsc, "i", "y", "q"});
  ancestors_menu(s);
  EXPECT_EQ(s.settings.dates_on, "Y");
  EXPECT_EQ(s.settings.ids_on, "Y");
  // DATES by arrows; its menu reopens on YES, so NO is one step left.
  fake.keys({kLeft, kLeft, kLeft, kEnter, kLeft, kEnter, kEsc});
  // PEDIGREE is still on item 1, so three steps left pass 6 and 5 and stop at 4, DATES.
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
    // None of the first three letters names an item of these bars, so only "q" may end the call.
    fake.keys({"d", "i", "g", "q"});
    menu(s);
    EXPECT_EQ(s.settings.dates_on, "N");
    EXPECT_EQ(s.settings.ids_on, "N");
    EXPECT_EQ(fake.keys_left(), 0u);
  }
}

TEST_F(SubmenuTest, RunBeforeSelectLoadsAndAsksForASelect) {
  struct Case {
    const char* what;
    Submenu submenu;
    int menu;
    const char* run_description;
  };
  const Case cases[] = {
      {"PEDIGREE", pedigree_menu, 2, "Run Pedigree Chart Program"},
      {"DESCENDANTS", descendants_menu, 3, "Run Descendants Chart Program"},
      {"ANCESTORS", ancestors_menu, 4, "Run Ancestors Chart Program"},
      {"FAMILY", family_menu, 5, "Run Family Group Chart Program"},
      {"RELATIONS", relations_menu, 6, "Run Relationship Program"},
      {"SCAN", scan_menu, 7, "Run Search/Scan Program"},
  };
  make_individuals_file(kFamily);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingPlatform platform;
    // A new State per case has no files open and nobody loaded, so each submenu's RUN must do the
    // loading itself.
    State fresh{platform};
    load_menu_table(fresh);
    draw_title_lines(fresh);
    // RUN, Esc for the notice, Esc to leave the submenu.
    platform.keys({"r", kEsc, kEsc});
    c.submenu(fresh);
    EXPECT_EQ(platform.keys_left(), 0u);
    EXPECT_EQ(fresh.people.person_count, 5);
    EXPECT_TRUE(fresh.individuals_file.is_open());
    EXPECT_TRUE(fresh.place_file.is_open());

    // Both messages are passing ones, so the frames are searched: loading on row 10, then the
    // notice on row 25, of which the first frame is kept.
    bool loading_shown = false;
    const Screen* notice = nullptr;
    for (const Screen& frame : platform.frames) {
      if (row_text(frame, 10).find("Loading Lineacle Data Base") !=
          std::string::npos) {
        loading_shown = true;
      }
      if (notice == nullptr && row_text(frame, 25) == kSelectFirst) {
        notice = &frame;
      }
    }
    EXPECT_TRUE(loading_shown);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(row_attrs(*notice, 25), kSelectFirstAttrs);
    // While the notice waits the bar shows RUN, chosen by its letter.
    EXPECT_EQ(row_attrs(*notice, 3), highlight(9, 3));
    EXPECT_EQ(row_text(*notice, 4), padded(c.run_description));
    // The loading message must be gone by the time the notice waits.
    EXPECT_EQ(row_text(*notice, 10), std::string(80, ' '));

    // Afterwards: the title rows and the submenu again, on RUN.
    expect_title_rows(fresh.screen);
    EXPECT_EQ(fresh.menus.current_menu, c.menu);
    // RUN is item 2; SELECT and two blanks fill columns 1 to 8, so it starts at column 9.
    EXPECT_EQ(fresh.menus.menu_remembered_item[c.menu], 2);
    EXPECT_EQ(row_attrs(fresh, 3), highlight(9, 3));
    EXPECT_EQ(row_text(fresh, 25), std::string(80, ' '));
  }
}

TEST_F(SubmenuTest, RunOnAnEmptyDatabaseShowsTheMaintenanceNotice) {
  // The folder holds no database yet, so RUN creates both files. Nobody is selected either: the
  // empty database has to be reported ahead of the missing SELECT.
  fake.keys({"r", kEsc, kEsc});
  pedigree_menu(s);
  EXPECT_TRUE(std::filesystem::exists("LNACLE.DB1"));
  EXPECT_TRUE(std::filesystem::exists("LNACLE.DB2"));
  const Screen* notice = frame_with("MAINTENANCE");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(row_text(*notice, 25),
            padded("Data Base empty, use MAINTENANCE to create ... Press "
                   "[Esc] to continue"));
  expect_title_rows(s.screen);
  EXPECT_EQ(fake.keys_left(), 0u);
}

TEST_F(SubmenuTest, RunChartsTheSelectionAndRedrawsTheTitle) {
  make_individuals_file(kFamily);
  fake.keys({"s"});
  select_keys("JOHN");
  fake.keys({"r", kEsc, kEsc});  // the chart's own Esc, then leave
  pedigree_menu(s);
  EXPECT_EQ(fake.keys_left(), 0u);
  // The typed JOHN is replaced by the full name of the record picked in the browser, and its
  // number is set with it.
  EXPECT_EQ(s.settings.selected_person, 1);
  EXPECT_EQ(s.settings.selected_name, "ADAMS, JOHN");

  const Screen* chart = frame_with("PEDIGREE of ADAMS, JOHN");
  ASSERT_NE(chart, nullptr);
  EXPECT_NE(row_text(*chart, 25).find("Press [Esc] to continue"),
            std::string::npos);

  // The chart cleared the screen: the title rows and the bar are back and
  // nothing of the chart, the name entry or the browser is left.
  expect_title_rows(s.screen);
  EXPECT_EQ(row_text(s, 3),
            padded("SELECT  RUN  GENERATIONS  DATES  IDs  QUIT  "));
  EXPECT_EQ(row_attrs(s, 3), highlight(9, 3));
  EXPECT_EQ(row_text(s, 4), padded("Run Pedigree Chart Program"));
  for (int r = 6; r <= 25; ++r) {
    EXPECT_EQ(row_text(s, r), std::string(80, ' ')) << "row " << r;
  }
}

TEST_F(SubmenuTest, EachRunReachesItsOwnChart) {
  struct Case {
    const char* what;
    Submenu submenu;
    const char* title;
  };
  // RELATIONS needs a second person as well and is run in
  // RelationsSelectsTheFirstAndSecondIndividual. SCAN quotes selected_name as the text it looks
  // for, so a full name serves it too.
  const Case cases[] = {
      {"PEDIGREE", pedigree_menu, "PEDIGREE of ADAMS, JOHN"},
      {"DESCENDANTS", descendants_menu, "DESCENDANTS of ADAMS, JOHN"},
      {"ANCESTORS", ancestors_menu, "ANCESTORS of ADAMS, JOHN"},
      {"FAMILY", family_menu, "FAMILY GROUP SHEET for ADAMS, JOHN"},
      {"SCAN", scan_menu, "NAMES Containing 'ADAMS, JOHN'"},
  };
  make_individuals_file(kFamily);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.settings.selected_person = 1;
    s.settings.selected_name = "ADAMS, JOHN";
    fake.frames.clear();
    fake.keys({"r", kEsc, kEsc});
    c.submenu(s);
    EXPECT_EQ(fake.keys_left(), 0u);
    EXPECT_NE(frame_with(c.title), nullptr);
    expect_title_rows(s.screen);
  }
}

TEST_F(SubmenuTest, DatesChosenUnderOneChartShowInTheOthers) {
  make_individuals_file(kFamily);
  s.settings.pause_on = "N";  // the pedigree with dates fills more than a page
  fake.keys({"d", "y", "q"});
  descendants_menu(s);
  fake.keys({"s"});
  select_keys("JOHN");
  // Esc ends the chart and "q" leaves PEDIGREE; the selection made here then serves ANCESTORS
  // without another SELECT.
  fake.keys({"r", kEsc, "q"});
  pedigree_menu(s);
  fake.keys({"r", kEsc, "q"});
  ancestors_menu(s);
  EXPECT_EQ(fake.keys_left(), 0u);
  // The pedigree's date lines and the ancestors chart's years.
  EXPECT_NE(frame_with("b.03MAR1900 d.12JUN1970"), nullptr);
  // Only the years of 03MAR1900 and 12JUN1970 appear here.
  EXPECT_NE(frame_with("ADAMS, JOHN (1900-1970)"), nullptr);
}

TEST_F(SubmenuTest, GenerationsIsOneSettingOfPedigreeAndAncestors) {
  make_individuals_file(kFamily);
  fake.keys({"g"});
  fake.type("6");
  fake.keys({kEnter, "q"});
  pedigree_menu(s);
  EXPECT_EQ(s.settings.generations_text, "6");
  // The PEDIGREE entry may have left frames with the same prompt, and frame_with would return one
  // of those first.
  fake.frames.clear();
  fake.keys({"g", kEsc, "q"});
  ancestors_menu(s);
  const Screen* entry = frame_with("Specify Number of Generations");
  ASSERT_NE(entry, nullptr);
  // The entry starts from the stored text, and the blank after the 6 rules out a longer number.
  EXPECT_EQ(row_text(*entry, 4).substr(0, 2), "6 ");
  // DESCENDANTS has no GENERATIONS item: "g" is ignored there.
  fake.keys({"g", "q"});
  descendants_menu(s);
  EXPECT_EQ(fake.keys_left(), 0u);
}

TEST_F(SubmenuTest, RelationsSelectsTheFirstAndSecondIndividual) {
  make_individuals_file(kFamily);
  fake.keys({"s", "1"});
  select_keys("JOHN");
  fake.keys({"2"});
  select_keys("PAUL");
  fake.keys({"q", "q"});
  relations_menu(s);
  EXPECT_EQ(fake.keys_left(), 0u);
  EXPECT_EQ(s.settings.selected_person, 1);
  EXPECT_EQ(s.settings.selected_name, "ADAMS, JOHN");
  EXPECT_EQ(s.settings.second_person, 5);
  EXPECT_EQ(s.settings.second_name, "ADAMS, PAUL");

  // The first individual is every other chart's individual too.
  fake.keys({"r", kEsc, kEsc});
  pedigree_menu(s);
  EXPECT_NE(frame_with("PEDIGREE of ADAMS, JOHN"), nullptr);

  // RUN relates the two.
  fake.frames.clear();
  fake.keys({"r", kEsc, kEsc});
  relations_menu(s);
  EXPECT_NE(frame_with("RELATIONSHIPS to ADAMS, JOHN"), nullptr);
  EXPECT_EQ(fake.keys_left(), 0u);
  expect_title_rows(s.screen);
}

TEST_F(SubmenuTest, EscInTheSecondNameEntryKeepsBothSelections) {
  make_individuals_file(kFamily);
  s.settings.selected_person = 1;
  s.settings.selected_name = "ADAMS, JOHN";
  s.settings.second_person = 2;
  s.settings.second_name = "BAKER, MARY";
  fake.keys({"2", kEsc, "q"});
  relations_select_menu(s);
  EXPECT_EQ(s.settings.selected_person, 1);
  EXPECT_EQ(s.settings.selected_name, "ADAMS, JOHN");
  EXPECT_EQ(s.settings.second_person, 2);
  EXPECT_EQ(s.settings.second_name, "BAKER, MARY");
  // The entry started from the second name, not the first.
  const Screen* entry = frame_with("Specify Name of Individual");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(row_text(*entry, 4).substr(0, 12), "BAKER, MARY ");

  // Typing and then Esc: the edits go to the second name only.
  fake.keys({"2"});
  fake.type("C");
  fake.keys({kEsc, "q"});
  relations_select_menu(s);
  // The C has overwritten the B, and Esc does not take it back. The number stays 2, since nobody
  // new was picked.
  EXPECT_EQ(s.settings.second_name, "CAKER, MARY");
  EXPECT_EQ(s.settings.second_person, 2);
  EXPECT_EQ(s.settings.selected_person, 1);
  EXPECT_EQ(s.settings.selected_name, "ADAMS, JOHN");
  EXPECT_EQ(fake.keys_left(), 0u);
}

TEST_F(SubmenuTest, ScanTakesAPartialNameAndLeavesNobodySelected) {
  make_individuals_file(kFamily);
  s.settings.selected_person = 1;
  // "DAMS" matches three names: a lookup would open the browser and wait
  // for Space; the partial name is taken as it stands.
  fake.keys({"s"});
  fake.type("DAMS");
  fake.keys({kEnter, "q"});
  scan_menu(s);
  EXPECT_EQ(fake.keys_left(), 0u);
  EXPECT_EQ(s.settings.selected_name, "DAMS");
  EXPECT_EQ(s.settings.selected_person, 0);
  EXPECT_FALSE(s.settings.partial_name_mode);

  // Every other chart now asks for a SELECT first.
  fake.frames.clear();
  fake.keys({"r", kEsc, kEsc});
  pedigree_menu(s);
  const Screen* notice = frame_with("Use SELECT option before RUN");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(row_text(*notice, 25), kSelectFirst);

  // RUN scans for the partial name, and also leaves nobody selected.
  s.settings.selected_person = 3;
  fake.frames.clear();
  fake.keys({"r", kEsc, "q"});
  scan_menu(s);
  const Screen* scan = frame_with("NAMES Containing 'DAMS'");
  ASSERT_NE(scan, nullptr);
  // PAUL is one of the three ADAMS names holding DAMS; the 27 blanks ask for the name in its
  // column of the list.
  EXPECT_NE(frame_with(std::string(27, ' ') + "ADAMS, PAUL"), nullptr);
  // RUN alone cleared the 3 set above, as no SELECT came between; the partial name stays for
  // another scan.
  EXPECT_EQ(s.settings.selected_person, 0);
  EXPECT_EQ(s.settings.selected_name, "DAMS");
  expect_title_rows(s.screen);
  EXPECT_EQ(fake.keys_left(), 0u);
}

}  // namespace
}  // namespace lin
