#include "main_menu/main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/keys.h"
#include "state.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

std::string padded(std::string text) {
  text.resize(kScreenColumns, ' ');
  return text;
}

std::string sample_gedcom() {
  std::ifstream in(LINEACLE_GEDCOM_SAMPLE, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct MainMenuTest : testing::Test {
  TempFolder folder;
  ScriptedPlatform fake;
  State s{fake};

  // Runs the main menu on the keys so far; true when it returned (QUIT),
  // false when it was still waiting for a key when they ran out.
  bool run() {
    try {
      main_menu(s);
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }
};

TEST_F(MainMenuTest, FirstUndoesAnInterruptedSaveAndSaysSoOnRow25) {
  write_file("LNACLE.DB1", "old");
  write_file("LNACLE.DB2", "");
  write_file("LNACLE.DB1.new-41-0", "half a");
  EXPECT_FALSE(run());
  // The keys ran out at the notice's wait.
  EXPECT_EQ(
      row_text(s, 25),
      padded("Interrupted save UNDONE, old Data Base kept ... Press [Esc] "
             "to continue"));
  EXPECT_EQ(read_file("LNACLE.DB1"), "old");
  EXPECT_FALSE(std::filesystem::exists("LNACLE.DB1.new-41-0"));
}

TEST_F(MainMenuTest, ShowsTheTitleLinesAndTheMainBar) {
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 1), padded("Lineacle" + std::string(35, ' ') +
                                   "Family History for the Terminal"));
  EXPECT_EQ(row_text(s, 2), std::string(71, '-') + " Ver 1.10");
  EXPECT_EQ(row_text(s, 3), padded("CHARTS  MAINTENANCE  QUIT  "));
  EXPECT_EQ(row_attrs(s, 3).substr(0, 10), "RRRRRR....");
  EXPECT_EQ(row_text(s, 4), padded("Charts and Reports of the Family"));
  EXPECT_EQ(row_text(s, 5), std::string(80, '='));
  // Esc on the main bar leaves nothing: the bar is shown again.
  fake.keys({kEsc, kRight});
  EXPECT_FALSE(run());
  EXPECT_EQ(row_attrs(s, 3).substr(0, 10), "........RR");
  EXPECT_EQ(fake.keys_left(), 0u);
}

TEST_F(MainMenuTest, ChartsStartsTheChartProgram) {
  for (const std::string& key : {kEnter, std::string("c")}) {
    SCOPED_TRACE(key);
    fake.keys({key});
    try {
      main_menu(s);
      ADD_FAILURE() << "the charts were not started";
    } catch (const ProgramStarted& started) {
      EXPECT_EQ(started.name, "lineacle-charts");
    }
  }
}

TEST_F(MainMenuTest, QuitLeavesTheProgram) {
  fake.keys({kLeft, kEnter});
  EXPECT_TRUE(run());
  EXPECT_EQ(row_attrs(s, 3).substr(21, 6), "RRRR..");
}

TEST_F(MainMenuTest, ImportsAGedcomFileAndShowsTheSummary) {
  write_file("family.ged", sample_gedcom());
  fake.keys({"M", "I"});
  fake.type("family.ged");
  fake.keys({kEnter});
  EXPECT_FALSE(run());  // waiting for Esc under the summary
  EXPECT_EQ(row_text(s, 3), padded("IMPORT  QUIT  "));
  EXPECT_EQ(row_text(s, 6), padded(""));
  EXPECT_EQ(row_text(s, 7),
            padded(" Imported 20 individuals from family.ged (UTF-8):"));
  EXPECT_EQ(row_text(s, 8),
            padded("   22 records in LNACLE.DB1, 2 of them further-marriage "
                   "records;"));
  EXPECT_EQ(row_attrs(s, 10), std::string(80, '.'));  // progress gone
  EXPECT_EQ(row_text(s, 25).substr(0, 23), "Press [Esc] to continue");
  EXPECT_EQ(read_file("LNACLE.DB1").size(), 22u * 82u);
  EXPECT_GE(fake.presents, 2);  // the progress was shown

  fake.keys({kEsc, "Q", "Q"});
  EXPECT_TRUE(run());
}

TEST_F(MainMenuTest, AsksBeforeReplacingADatabase) {
  write_file("family.ged", sample_gedcom());
  const std::string old = std::string(82, '7');
  write_file("LNACLE.DB1", old);
  auto import_keys = [&] {
    fake.keys({"M", "I"});
    fake.type("family.ged");
    fake.keys({kEnter});
  };
  import_keys();
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 3), padded("NO  YES  "));
  EXPECT_EQ(row_text(s, 4), padded("Keep the Present Data Base"));

  import_keys();
  fake.keys({"N"});  // back on the maintenance bar, nothing changed
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 3), padded("IMPORT  QUIT  "));
  EXPECT_EQ(read_file("LNACLE.DB1"), old);

  import_keys();
  fake.keys({"Y"});
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 3), padded("NO  YES  "));
  EXPECT_EQ(row_attrs(s, 3).substr(0, 8), "....RRR.");
  EXPECT_EQ(row_text(s, 7).substr(0, 10), " Imported ");
  EXPECT_EQ(read_file("LNACLE.DB1").size(), 22u * 82u);
}

TEST_F(MainMenuTest, ShowsWhatIsWrongWithAFile) {
  write_file("bad.ged", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n3 NAME x\n");
  fake.keys({"M", "I"});
  fake.type("bad.ged");
  fake.keys({kEnter});
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 7),
            padded(" The import failed; the data base is as it was:"));
  EXPECT_EQ(row_text(s, 8),
            padded("   bad.ged, line 4: level 3 follows a line of level 0"));
  EXPECT_EQ(read_file("LNACLE.DB1"), "");
}

TEST_F(MainMenuTest, EscOrNoNameInTheEntryImportsNothing) {
  for (const std::string& end : {kEsc, kEnter}) {
    fake.keys({"M", "I"});
    if (end == kEsc) fake.type("family.ged");
    fake.keys({end});
    EXPECT_FALSE(run());
    EXPECT_EQ(row_text(s, 3), padded("IMPORT  QUIT  "));
    EXPECT_EQ(row_text(s, 4).substr(60), std::string(20, ' '));
  }
  EXPECT_FALSE(std::ifstream("LNACLE.DB1").good());
}

}  // namespace
}  // namespace lin
