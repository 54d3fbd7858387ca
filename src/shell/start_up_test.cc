#include "shell/start_up.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/keys.h"
#include "shell/menu_engine.h"
#include "shell/title_lines.h"
#include "state.h"
#include "support/recording_platform.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"
#include "support/title_rows.h"

namespace lin {
namespace {

const std::string kChartsBar = padded(
    "PEDIGREE  DESCENDANTS  ANCESTORS  FAMILY  RELATIONS  SCAN  OPTIONS  "
    "QUIT  ");

struct StartUpTest : testing::Test {
  // Runs start-up with the keys queued so far; the key script running out
  // ends the never-returning loop.
  void start() { EXPECT_THROW(start_up(s), KeysExhausted); }
  // Runs start-up to the YES of the confirmation and returns the program it
  // started.
  std::string start_until_program() {
    try {
      start_up(s);
    } catch (const ProgramStarted& p) {
      return p.name;
    }
    return "";
  }

  TempFolder folder;
  ScriptedPlatform fake;
  State s{fake};
};

TEST_F(StartUpTest, ShowsTheTitleAndTheChartsBarAndOpensNothing) {
  // Leftovers of an earlier run must not survive a start.
  s.settings.ids_on = "Y";
  s.settings.selected_person = 7;
  s.settings.partial_name_mode = true;
  s.screen.show_cursor(true);
  s.screen.move_cursor(20, 1);
  s.screen.put_text("leftover");
  s.printer.set_printer_width(255);

  start();

  expect_title_rows(s.screen);
  EXPECT_EQ(row_text(s, 3), kChartsBar);
  EXPECT_EQ(row_attrs(s, 3), highlight(1, 8));
  EXPECT_EQ(row_text(s, 4), padded("Standard Pedigree Chart"));
  for (int r = 1; r <= 25; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    if (r > 5) {
      EXPECT_EQ(row_text(s, r), std::string(80, ' '));
    }
    if (r != 3) {
      EXPECT_EQ(row_attrs(s, r), std::string(80, '.'));
    }
  }
  EXPECT_FALSE(s.screen.cursor_visible());
  EXPECT_EQ(s.menus.current_menu, 1);
  EXPECT_EQ(s.printer.printer_width(), 150);

  EXPECT_EQ(s.settings.base_name, "LNACLE");
  EXPECT_EQ(s.settings.printer_on, "N");
  EXPECT_EQ(s.settings.ids_on, "N");
  EXPECT_EQ(s.settings.dates_on, "N");
  EXPECT_EQ(s.settings.pause_on, "Y");
  EXPECT_EQ(s.settings.report_file_on, "");
  EXPECT_EQ(s.settings.generations_text, "4");
  EXPECT_EQ(s.settings.selected_person, 0);
  EXPECT_FALSE(s.settings.partial_name_mode);

  EXPECT_FALSE(s.individuals_file.is_open());
  EXPECT_FALSE(std::filesystem::exists("LNACLE.DB1"));
  EXPECT_FALSE(std::filesystem::exists("LNACLE.DB2"));
  EXPECT_FALSE(std::filesystem::exists("LNACLE.RPT"));
}

TEST_F(StartUpTest, TitleLinesAreRedrawnExactlyAfterAClearedScreen) {
  start();
  s.screen.clear_screen();
  draw_title_lines(s);
  expect_title_rows(s.screen);
  EXPECT_EQ(row_text(s, 3), std::string(80, ' '));  // left to the menu bar
  EXPECT_EQ(row_text(s, 4), std::string(80, ' '));
  EXPECT_EQ(s.screen.cursor_row(), 6);
}

TEST_F(StartUpTest, EachChartsChoiceOpensItsMenu) {
  struct Case {
    const char* key;
    int menu;
  };
  const Case cases[] = {
      {"p", 2}, {"d", 3},  {"a", 4}, {"f", 5},          {"r", 6},
      {"s", 7}, {"o", 12}, {"q", 9}, {kEsc.c_str(), 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    fake.keys({c.key});
    start();
    EXPECT_EQ(s.menus.current_menu, c.menu);
  }
}

TEST_F(StartUpTest, TheChartsBarReturnsOnItsRememberedItem) {
  // DESCENDANTS, then QUIT in its submenu: back on CHARTS with DESCENDANTS.
  fake.keys({"d", "q"});
  start();
  EXPECT_EQ(s.menus.current_menu, 1);
  EXPECT_EQ(row_text(s, 3), kChartsBar);
  EXPECT_EQ(row_attrs(s, 3), highlight(11, 11));
  EXPECT_EQ(row_text(s, 4), padded("Indented Free-Form Descendants Chart"));
}

TEST_F(StartUpTest, NoOrEscInTheConfirmationChangesNothing) {
  struct Case {
    const char* what;
    std::string quit_key;
    std::string answer;
  };
  const Case cases[] = {
      {"QUIT then NO", "q", "n"},
      {"QUIT then Esc", "q", kEsc},
      {"Esc then NO by Enter", kEsc, kEnter},
      {"Esc then Esc", kEsc, kEsc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // DESCENDANTS -> DATES -> Esc, then OPTIONS -> DISKETTE -> OPEN.
    fake.keys(
        {"d", "d", kEsc, "q", "o", "d", "o", "q", "q", c.quit_key, c.answer});
    start();
    // Back on CHARTS, DATES still as chosen, the report file still open,
    // nothing started.
    EXPECT_EQ(s.menus.current_menu, 1);
    EXPECT_EQ(row_text(s, 3), kChartsBar);
    EXPECT_EQ(s.settings.dates_on, "N");
    EXPECT_EQ(s.settings.report_file_on, "Y");
    EXPECT_TRUE(s.report_file.is_open());
    s.report_file.close();
  }
  // The settings survive a cancelled quit.
  fake.keys({"d", "d", "y", "q", "q", "n"});
  start();
  EXPECT_EQ(s.settings.dates_on, "Y");
}

TEST_F(StartUpTest, YesClosesEveryFileAndStartsTheMainMenuProgram) {
  s.individuals_file.open("LNACLE.DB1", 82);
  s.place_file.open("LNACLE.DB2", 20);
  s.report_file.open_append("LNACLE.RPT");
  fake.keys({"q", "y"});
  EXPECT_EQ(start_until_program(), "LNACLE");
  EXPECT_FALSE(s.individuals_file.is_open());
  EXPECT_FALSE(s.place_file.is_open());
  EXPECT_FALSE(s.report_file.is_open());
  // The bar shows YES, chosen by its letter, while the module ends.
  EXPECT_EQ(row_text(s, 3), padded("NO  YES  "));
  EXPECT_EQ(row_attrs(s, 3), highlight(5, 3));
  EXPECT_EQ(row_text(s, 4), padded("Exit Charts - Return to MAIN Menu"));
}

TEST_F(StartUpTest, YesIsShownOnTheTerminalBeforeTheModuleEnds) {
  // Nothing waits for a key after YES: unless the redrawn bar is presented,
  // the terminal still shows NO highlighted when the module ends.
  RecordingPlatform platform;
  State quitting{platform};
  platform.keys({"q", "y"});
  EXPECT_THROW(start_up(quitting), ProgramStarted);
  ASSERT_FALSE(platform.frames.empty());
  const Screen& shown = platform.frames.back();
  EXPECT_EQ(row_text(shown, 3), padded("NO  YES  "));
  EXPECT_EQ(row_attrs(shown, 3), highlight(5, 3));
  EXPECT_EQ(row_text(shown, 4), padded("Exit Charts - Return to MAIN Menu"));
}

TEST_F(StartUpTest, YesByArrowsAndEnterStartsTheProgramToo) {
  fake.keys({kEsc, kRight, kEnter});
  EXPECT_EQ(start_until_program(), "LNACLE");
  EXPECT_EQ(fake.keys_left(), 0u);
}

TEST_F(StartUpTest, ConfirmQuitReturnsOnNo) {
  load_menu_table(s);
  fake.keys({kEnter});
  confirm_quit(s);
  EXPECT_EQ(s.menus.current_menu, 9);
  EXPECT_EQ(s.menus.menu_choice, 1);
}

}  // namespace
}  // namespace lin
