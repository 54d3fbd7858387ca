/*
 * Drives the menu engine with scripted keys and checks what it returns, what it stores in s.menus
 * and what it leaves on the screen. The fixture gives each test its own State on a recording
 * platform, with the built-in menu text already loaded. A typical test queues keys, calls
 * run_menu, which reads them until a choice or Esc ends it, and then reads rows 3 and 4 back as
 * text and as attributes. Highlights are given as a starting column, counted from 1, and a length,
 * so they follow from the keyword lengths and the two blanks after each keyword.
 */
#include "shell/menu_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "state.h"
#include "support/recording_platform.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"

namespace lin {
namespace {

struct MenuEngineTest : testing::Test {
  void SetUp() override { load_menu_table(s); }

  // Must stay above s: members are built in declaration order, and s takes fake in its
  // constructor.
  RecordingPlatform fake;
  State s{fake};
};

// 74 characters with the two closing blanks. The keywords start at columns 1, 11, 24, 35, 43, 54,
// 60 and 69, which are the highlight columns expected for menu 1 below.
constexpr char kChartsBar[] =
    "PEDIGREE  DESCENDANTS  ANCESTORS  FAMILY  RELATIONS  SCAN  OPTIONS  QUIT "
    " ";

TEST_F(MenuEngineTest, LoadsFifteenMenusFromTheMenuText) {
  struct Case {
    // Item numbers run on through the whole table and separators take none, so menu 2 starts at 9,
    // right after the 8 items of CHARTS.
    int menu, first, last;
    const char* bar;
  };
  const Case cases[] = {
      {1, 1, 8, kChartsBar},
      {2, 9, 14, "SELECT  RUN  GENERATIONS  DATES  IDs  QUIT  "},
      {3, 15, 19, "SELECT  RUN  DATES  IDs  QUIT  "},
      {4, 20, 25, "SELECT  RUN  GENERATIONS  DATES  IDs  QUIT  "},
      {5, 26, 28, "SELECT  RUN  QUIT  "},
      {6, 29, 31, "SELECT  RUN  QUIT  "},
      {7, 32, 34, "SELECT  RUN  QUIT  "},
      {8, 35, 37, "1st  2nd  QUIT  "},
      {9, 38, 39, "NO  YES  "},
      {10, 40, 41, "NO  YES  "},
      {11, 42, 43, "NO  YES  "},
      {12, 44, 47, "DISKETTE  PRINTER  WAITING  QUIT  "},
      {13, 48, 52, "OPEN  CLOSE  PRINT  ERASE  QUIT  "},
      {14, 53, 55, "NO  YES  QUIT  "},
      {15, 56, 58, "YES  NO  QUIT  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("menu " + std::to_string(c.menu));
    EXPECT_EQ(s.menus.menu_first_item[c.menu], c.first);
    EXPECT_EQ(s.menus.menu_last_item[c.menu], c.last);
    EXPECT_EQ(s.menus.menu_remembered_item[c.menu], 1);
    draw_menu_bar(s, c.menu, c.first);
    // Only the bar's own length is compared: draw_menu_bar does not blank row 3, so the tail of a
    // longer bar from an earlier case is still there.
    EXPECT_EQ(row_text(s, 3).substr(0, std::string(c.bar).size()), c.bar);
  }
  // Drawing a bar does not make its menu current; only run_menu sets current_menu.
  EXPECT_EQ(s.menus.current_menu, 0);
  EXPECT_EQ(s.menus.menu_choice, 0);
}

TEST_F(MenuEngineTest, ItemsKeepTheirExactTexts) {
  struct Case {
    // A number in the whole table, not a position in a menu: item 13 is position 5 of menu 2,
    // since 9 + 5 - 1 = 13.
    int item;
    const char* keyword;
    const char* description;
  };
  const Case cases[] = {
      {1, "PEDIGREE", "Standard Pedigree Chart"},
      {2, "DESCENDANTS", "Indented Free-Form Descendants Chart"},
      {8, "QUIT", "Return to MAIN Menu"},
      {13, "IDs", "Set Print Individual Identification Numbers"},
      {27, "RUN", "Run Family Group Chart Program"},
      {29, "SELECT", "Select Individuals for Relationship"},
      {32, "SELECT", "Partial Name for Scan"},
      {36, "2nd", "Select 2nd Individual Name"},
      {37, "QUIT", "Return to RELATIONS Menu"},
      {39, "YES", "Exit Charts - Return to MAIN Menu"},
      {46, "WAITING", "Turn [WAITING] Message On or Off"},
      {51, "ERASE", "Reset/Empty the Diskette-File"},
      {53, "NO", "Do not create Printer Reports"},
      {56, "YES", "Pause at Bottom-of-Screen"},
      {58, "QUIT", "Return to OPTIONS Menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item));
    EXPECT_EQ(s.menus.menu_keyword[c.item], c.keyword);
    EXPECT_EQ(s.menus.menu_description[c.item], c.description);
  }
}

TEST_F(MenuEngineTest, LoadsASmallerTextOfAnotherProgram) {
  const MenuPair text[] = {
      {"ONE", "First"},  {"TWO", "Second"}, {"/-", "any separator"},
      {"ALONE", "Only"}, {"//", "//"},      {"AFTER", "never loaded"},
  };
  // Values left from before, to show that loading resets the whole table and not just the entries
  // the new text fills.
  s.menus.menu_remembered_item[1] = 2;
  s.menus.current_menu = 5;
  load_menu_table(s, text);
  EXPECT_EQ(s.menus.menu_first_item[1], 1);
  EXPECT_EQ(s.menus.menu_last_item[1], 2);
  EXPECT_EQ(s.menus.menu_first_item[2], 3);
  EXPECT_EQ(s.menus.menu_last_item[2], 3);
  EXPECT_EQ(s.menus.menu_remembered_item[1], 1);
  EXPECT_EQ(s.menus.current_menu, 0);
  EXPECT_EQ(s.menus.menu_keyword[3], "ALONE");
  EXPECT_EQ(s.menus.menu_keyword[4], "");  // nothing after the end pair
  // Still 0, as only a separator opens a menu and this text has one.
  EXPECT_EQ(s.menus.menu_last_item[3], 0);

  // The small t becomes T and matches TWO, item 2, which is position 2 - 1 + 1 = 2.
  fake.keys({"t"});
  EXPECT_EQ(run_menu(s, 1), 2);
  EXPECT_EQ(row_text(s, 3), padded("ONE  TWO  "));

  // A text that simply ends closes the last menu as the end pair would.
  const MenuPair unterminated[] = {{"X", "x"}, {"/*", "/*"}, {"Y", "y"}};
  load_menu_table(s, unterminated);
  // X is item 1 and the separator takes no number, so Y is item 2, both first and last of menu 2.
  EXPECT_EQ(s.menus.menu_first_item[2], 2);
  EXPECT_EQ(s.menus.menu_last_item[2], 2);
}

TEST_F(MenuEngineTest, RunMenuKeys) {
  struct Case {
    const char* what;
    int menu;
    std::vector<std::string> keys;
    // The position within the menu that run_menu returns and also stores in menu_choice; 0 for
    // Esc.
    int choice;
    // The remembered position after the call. It differs from choice after a typed Q, which stores
    // 1, and after Esc, which stores nothing.
    int remembered;
    int highlight_column;  // where the highlighted keyword starts on row 3
    int highlight_length;
    // Belongs to the highlighted item, which after a letter choice is the one shown before the
    // letter was typed, not the chosen one.
    const char* description;  // row 4
  };
  // clang-format off
  const Case cases[] = {
      {"Enter on first showing chooses the first item",
       1, {kEnter}, 1, 1, 1, 8, "Standard Pedigree Chart"},
      {"Left on the first item wraps to the last",
       1, {kLeft, kEnter}, 8, 8, 69, 4, "Return to MAIN Menu"},
      {"Right on the last item wraps to the first",
       1, {kLeft, kRight, kEnter}, 1, 1, 1, 8, "Standard Pedigree Chart"},
      {"Right twice reaches the third item",
       1, {kRight, kRight, kEnter}, 3, 3, 24, 9,
       "Indented Free-Form Ancestors Chart"},
      {"a small letter chooses without redrawing the bar",
       1, {"d"}, 2, 2, 1, 8, "Standard Pedigree Chart"},
      {"a capital letter chooses the same way",
       1, {"D"}, 2, 2, 1, 8, "Standard Pedigree Chart"},
      {"a letter after arrows leaves the moved highlight",
       1, {kRight, kRight, "f"}, 4, 4, 24, 9,
       "Indented Free-Form Ancestors Chart"},
      {"unknown letters, Up, Down and other keys are ignored",
       1, {"x", "z", "1", "{", kUp, kDown, kHome, kEnd, kSpace, kBackspace,
           kEnter},
       1, 1, 1, 8, "Standard Pedigree Chart"},
      {"typing Q chooses QUIT and remembers the first item",
       1, {"Q"}, 8, 1, 1, 8, "Standard Pedigree Chart"},
      {"a small q counts as Q",
       2, {kRight, "q"}, 6, 1, 9, 3, "Run Pedigree Chart Program"},
      {"QUIT by arrows and Enter is remembered",
       2, {kLeft, kEnter}, 6, 6, 39, 4, "Return to CHARTS Menu"},
      {"Esc returns 0 and keeps the remembered item",
       1, {kRight, kRight, kEsc}, 0, 1, 24, 9,
       "Indented Free-Form Ancestors Chart"},
      {"Q is ignored in the QUIT confirmation",
       9, {"q", kEnter}, 1, 1, 1, 2, "Cancel Quit - Stay in CHARTS"},
      {"Q is ignored in the IDs menu",
       10, {"Q", "y"}, 2, 2, 1, 2, "Do Not Print IDs"},
      {"Q is ignored in the DATES menu",
       11, {"q", "n"}, 1, 1, 1, 2, "Do Not Print Birth/Death Dates"},
      {"the digit 1 chooses 1st",
       8, {"1"}, 1, 1, 1, 3, "Select 1st Individual Name"},
      {"the digit 2 chooses 2nd",
       8, {"2"}, 2, 2, 1, 3, "Select 1st Individual Name"},
      {"a small i chooses IDs",
       2, {"i"}, 5, 5, 1, 6, "Select Individual to Chart"},
      {"the WAITING menu lists YES first",
       15, {"y"}, 1, 1, 1, 3, "Pause at Bottom-of-Screen"},
      {"the first keyword with the letter is chosen",
       13, {"e"}, 4, 4, 1, 4, "Start Writing to Diskette-File"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a position remembered from an earlier case on the same menu would move the
    // starting highlight.
    load_menu_table(s);
    for (const std::string& k : c.keys) fake.keys({k});
    EXPECT_EQ(run_menu(s, c.menu), c.choice);
    EXPECT_EQ(s.menus.menu_choice, c.choice);
    EXPECT_EQ(s.menus.current_menu, c.menu);
    EXPECT_EQ(s.menus.menu_remembered_item[c.menu], c.remembered);
    EXPECT_EQ(row_attrs(s, 3),
              highlight(c.highlight_column, c.highlight_length));
    EXPECT_EQ(row_text(s, 4).substr(0, 60), padded(c.description, 60));
    // Proves that run_menu read the ignored keys too and did not return before the last key.
    EXPECT_EQ(fake.keys_left(), 0u);
  }
}

TEST_F(MenuEngineTest, ShowsTheChartsBarOnFirstShowing) {
  fake.keys({kEsc});
  run_menu(s, 1);
  // The platform records a frame at each wait for a key, so a lone Esc gives one frame.
  ASSERT_EQ(fake.wait_frames.size(), 1u);
  EXPECT_EQ(row_text(s, 3), padded(kChartsBar));
  EXPECT_EQ(row_attrs(s, 3), highlight(1, 8));
  EXPECT_EQ(row_text(s, 4), padded("Standard Pedigree Chart"));
  // A dot marks a column in normal colours: the description is not shown in reverse video.
  EXPECT_EQ(row_attrs(s, 4), std::string(80, '.'));
}

TEST_F(MenuEngineTest, ReopensOnTheRememberedItem) {
  fake.keys({kRight, kRight, kEnter});
  EXPECT_EQ(run_menu(s, 1), 3);

  // Reopens on ANCESTORS; arrows and Esc do not move the remembered item.
  fake.keys({kRight, kEsc});
  EXPECT_EQ(run_menu(s, 1), 0);
  // The menu opened on 1 + 3 - 1 = item 3 and Right moved it to FAMILY, at column 35.
  EXPECT_EQ(row_attrs(s, 3), highlight(35, 6));
  EXPECT_EQ(s.menus.menu_remembered_item[1], 3);

  fake.keys({kEsc});
  run_menu(s, 1);
  // Back on ANCESTORS, because the move to FAMILY ended in Esc and was not remembered.
  EXPECT_EQ(row_attrs(s, 3), highlight(24, 9));

  // Q reopens on the first item; other menus keep their own memory.
  fake.keys({"q"});
  // The return value is still QUIT's position; only the remembered item goes back to 1.
  EXPECT_EQ(run_menu(s, 1), 8);
  fake.keys({kRight, kEnter});
  EXPECT_EQ(run_menu(s, 2), 2);
  fake.keys({kEsc});
  run_menu(s, 1);
  EXPECT_EQ(row_attrs(s, 3), highlight(1, 8));
  fake.keys({kEsc});
  run_menu(s, 2);
  // RUN of menu 2 is still remembered after menu 1 was shown in between.
  EXPECT_EQ(row_attrs(s, 3), highlight(9, 3));
}

TEST_F(MenuEngineTest, IgnoredKeysChangeNothingOnScreen) {
  fake.keys({"x", kUp, kDown, "7", kEsc});
  run_menu(s, 1);
  // One frame per key read, each taken before its key is handled: frame 0 is the fresh menu and
  // frame 4 shows the screen after the four ignored keys.
  ASSERT_EQ(fake.wait_frames.size(), 5u);
  for (std::size_t i = 1; i < fake.wait_frames.size(); ++i) {
    EXPECT_EQ(screen_dump(fake.wait_frames[i]),
              screen_dump(fake.wait_frames[0]))
        << "after key " << i;
  }
}

TEST_F(MenuEngineTest, WaitsForAKeyAndNeverReturnsWithoutOne) {
  fake.keys({kRight});
  // Right is handled first; then run_menu waits again and the empty script throws, which ends a
  // loop that has no other way out here.
  EXPECT_THROW(run_menu(s, 1), KeysExhausted);
  EXPECT_EQ(row_attrs(s, 3), highlight(11, 11));
}

TEST_F(MenuEngineTest, BlanksRowThreeAndLeavesTheRightOfRowFour) {
  // Fills both rows with marks, so that any column the menu leaves alone can be told from one it
  // blanks.
  s.screen.move_cursor(3, 1);
  s.screen.put_text(std::string(80, 'x'));
  s.screen.move_cursor(4, 1);
  s.screen.put_text(std::string(80, 'y'));
  // A shorter description wipes out the longer one shown before it.
  fake.keys({kRight, kRight, kRight, kEsc});
  run_menu(s, 1);
  // Columns 75 to 80 lie past the bar, so their marks can only have gone through the blanking at
  // the start of run_menu.
  EXPECT_EQ(row_text(s, 3), padded(kChartsBar));
  EXPECT_EQ(row_text(s, 4),
            padded("Family Group Charts", 60) + std::string(20, 'y'));
}

TEST_F(MenuEngineTest, CutsLongTextsToTheirRows) {
  // MenuPair holds views, so this string must live until load_menu_table has copied it into the
  // table.
  const std::string long_description(70, 'd');
  const MenuPair text[] = {
      {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", long_description},
      {"BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB", "b"},
      {"//", "//"},
  };
  load_menu_table(s, text);
  s.screen.move_cursor(4, 61);
  s.screen.put_text(std::string(20, 'y'));
  fake.keys({kEsc});
  run_menu(s, 1);
  // The second keyword starts at column 43, which leaves 81 - 43 = 38 columns: its last two
  // letters are cut and its closing blanks are dropped.
  EXPECT_EQ(row_text(s, 3), std::string(40, 'A') + "  " + std::string(38, 'B'));
  EXPECT_EQ(row_text(s, 4), std::string(60, 'd') + std::string(20, 'y'));
}

TEST_F(MenuEngineTest, RedrawMenuChoiceShowsTheChosenItem) {
  fake.keys({"r"});
  EXPECT_EQ(run_menu(s, 1), 5);
  EXPECT_EQ(row_attrs(s, 3), highlight(1, 8));  // a letter does not redraw
  // Columns 78 and 79, beyond the bar's last column 74, where a redraw writes nothing.
  s.screen.move_cursor(3, 78);
  s.screen.put_text("zz");
  redraw_menu_choice(s);
  EXPECT_EQ(row_attrs(s, 3), highlight(43, 9));
  EXPECT_EQ(row_text(s, 4), padded("Family Relationships"));
  // Index 77 is column 78.
  EXPECT_EQ(row_text(s, 3).substr(77), "zz ");  // row 3 is not blanked
  EXPECT_EQ(s.menus.menu_choice, 5);
  EXPECT_EQ(s.menus.menu_remembered_item[1], 5);
  EXPECT_EQ(s.menus.current_menu, 1);
}

TEST_F(MenuEngineTest, RedrawAfterEscHighlightsNothing) {
  // Menu 2's neighbour item is CHARTS' QUIT: its description must not show.
  fake.keys({kEsc});
  run_menu(s, 2);
  // A choice of 0 gives item 9 + 0 - 1 = 8, just below menu 2's first item, so no keyword matches
  // it.
  redraw_menu_choice(s);
  EXPECT_EQ(row_attrs(s, 3), std::string(80, '.'));
  EXPECT_EQ(row_text(s, 3),
            padded("SELECT  RUN  GENERATIONS  DATES  IDs  QUIT  "));
  EXPECT_EQ(row_text(s, 4), std::string(80, ' '));
}

TEST_F(MenuEngineTest, RedrawBeforeAnyMenuDrawsNothing) {
  const std::string before = screen_dump(s.screen);
  // current_menu is still 0 after the fixture's load, and that makes the call return at once.
  redraw_menu_choice(s);
  EXPECT_EQ(screen_dump(s.screen), before);
}

}  // namespace
}  // namespace lin
