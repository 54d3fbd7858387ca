// MAINTENANCE -> IMPORT of a file that holds more individuals than the view
// keeps: the root chosen in the browser of the file's individuals.
#include "main_menu/root_browser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/keys.h"
#include "gedcom/gedcom_test_support.h"
#include "main_menu/main_menu.h"
#include "state.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// Rows 1-25, each ended by a line feed.
std::string screen_text(const State& s) {
  std::string text;
  for (int row = 1; row <= 25; ++row) text += row_text(s, row) + "\n";
  return text;
}

struct ImportRootTest : testing::Test {
  TempFolder folder;
  ScriptedPlatform fake;
  State s{fake};

  // A line of 400 families (1,201 individuals, "Ladder, A12" ...) and two
  // people of their own, with accents in their names.
  void SetUp() override {
    write_file("big.ged",
               "0 HEAD\n1 CHAR UTF-8\n" + ladder_gedcom(400) +
                   "0 @Z1@ INDI\n1 NAME Anna /Müller/\n1 BIRT\n2 DATE 12 MAR "
                   "1890\n"
                   "0 @Z2@ INDI\n1 NAME Jan /Zieliński/\n0 TRLR\n");
  }

  // MAINTENANCE, IMPORT big.ged, then KEYS; false when the keys ran out.
  bool import_with(const std::vector<std::string>& keys) {
    fake.keys({"M", "I"});
    fake.type("big.ged");
    fake.keys({kEnter});
    for (const std::string& key : keys) fake.keys({key});
    try {
      main_menu(s);
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }

  // The row of the box that is highlighted: 0 when none is.
  int highlighted_row() {
    for (int row = 7; row <= 21; ++row) {
      if (row_attrs(s, row).substr(1, 10) == std::string(10, 'R')) return row;
    }
    return 0;
  }
};

TEST_F(ImportRootTest, ListsTheFilesIndividualsWithTheImportsOwnChoiceFirst) {
  EXPECT_FALSE(import_with({}));
  EXPECT_EQ(row_text(s, 6).substr(0, 62),
            "\xDA\xC4 1203 Individuals: Choose the One at the Centre of the "
            "View ");
  EXPECT_EQ(highlighted_row(), 7);
  EXPECT_EQ(row_text(s, 7).substr(1, 10), " Ladder, A");
  EXPECT_NE(row_text(s, 7).find("@A-1@"), std::string::npos);
  EXPECT_EQ(row_text(s, 22).substr(0, 13), "\xC0\xC4 1 of 1203 ");
  EXPECT_NE(row_text(s, 25).find("Type to Find"), std::string::npos);
}

TEST_F(ImportRootTest, TypedLettersJumpWithoutRegardToCaseOrAccents) {
  struct Case {
    std::vector<std::string> keys;
    std::string shown;  // the start of the highlighted line, code page 437
  } cases[] = {
      {{"m", "U"}, " M\x81ller, Anna"},
      {{"z", "i", "e", "l", "i", "n"}, " Zieli"},  // ń is romanised
      {{"L", "a", "d"}, " Ladder, A0 "},
      {{"L", "a", "d", kDown}, " Ladder, A1 "},
      {{"m", "x"}, " M\x81ller, Anna"},  // no "mx": a beep, "m" stays
      {{"m", kBackspace, kEnd}, " Zieli"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_FALSE(import_with(c.keys));
    const int row = highlighted_row();
    ASSERT_NE(row, 0);
    EXPECT_EQ(row_text(s, row).substr(1, c.shown.size()), c.shown);
  }
  EXPECT_EQ(fake.beeps, 1);
}

TEST_F(ImportRootTest, ImportsAroundTheChosenOneAndSaysWhatTheViewKeeps) {
  EXPECT_FALSE(import_with({"m", "u", kEnter}));
  const std::string screen = screen_text(s);
  EXPECT_NE(screen.find("the individual asked for"), std::string::npos);
  EXPECT_NE(screen.find(" The file holds 1203 individuals; the view keeps 999 "
                        "of them, "),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("\n   around M\x81ller, Anna (@Z1@). "),
            std::string::npos);
  EXPECT_NE(screen.find("\n From the command line: lineacle-import big.ged "
                        "--root @Z1@ "),
            std::string::npos);
  const std::string records = read_file("LNACLE.DB1");
  EXPECT_EQ(records.size(), 999u * 82u);
  EXPECT_NE(records.find("M\x81ller, Anna"), std::string::npos);
}

TEST_F(ImportRootTest, EscInTheBrowserImportsNothing) {
  EXPECT_FALSE(import_with({kEsc}));
  EXPECT_NE(screen_text(s).find(
                "Nothing was imported; the data base is as it was."),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("LNACLE.DB1") &&
               std::filesystem::file_size("LNACLE.DB1") > 0);
}

}  // namespace
}  // namespace lin
