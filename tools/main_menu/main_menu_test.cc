#include "main_menu/main_menu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "console/keys.h"
#include "family/undo_journal.h"
#include "state.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

const std::string kMaintenanceBar =
    "ADD  CHANGE  MARRIAGE  DELETE  PLACES  UNDO  IMPORT  QUIT  ";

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

TEST_F(MainMenuTest, ShowsTheTitleLinesAndTheMainBar) {
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 1), padded("Lineacle" + std::string(35, ' ') +
                                   "Family History for the Terminal"));
  EXPECT_EQ(row_text(s, 2), std::string(71, '-') + " Ver 1.10");
  EXPECT_EQ(row_text(s, 3), padded("CHARTS  MAINTENANCE  PRINT  QUIT  "));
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
  EXPECT_EQ(row_attrs(s, 3).substr(28, 6), "RRRR..");
}

TEST_F(MainMenuTest, ImportsAGedcomFileAndShowsTheSummary) {
  write_file("family.ged", read_file(LINEACLE_GEDCOM_SAMPLE));
  fake.keys({"M", "I"});
  fake.type("family.ged");
  fake.keys({kEnter});
  EXPECT_FALSE(run());  // waiting for Esc under the summary
  EXPECT_EQ(row_text(s, 3), padded(kMaintenanceBar));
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
  write_file("family.ged", read_file(LINEACLE_GEDCOM_SAMPLE));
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
  // The old file is no sound database, so the bar offers only IMPORT.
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
  write_file("bad.ged", "Dear diary,\n0 HEAD\n");
  fake.keys({"M", "I"});
  fake.type("bad.ged");
  fake.keys({kEnter});
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 7),
            padded(" The import failed; the data base is as it was:"));
  EXPECT_EQ(row_text(s, 8),
            padded("   bad.ged, line 1: the line does not begin with a level "
                   "number"));
  EXPECT_EQ(read_file("LNACLE.DB1"), "");
}

TEST_F(MainMenuTest, EscOrNoNameInTheEntryImportsNothing) {
  for (const std::string& end : {kEsc, kEnter}) {
    fake.keys({"M", "I"});
    if (end == kEsc) fake.type("family.ged");
    fake.keys({end});
    EXPECT_FALSE(run());
    EXPECT_EQ(row_text(s, 3), padded(kMaintenanceBar));
    EXPECT_EQ(row_text(s, 4).substr(60), std::string(20, ' '));
  }
  EXPECT_FALSE(std::ifstream("LNACLE.DB1").good());
}

TEST_F(MainMenuTest, MaintenanceBarDescribesEachAction) {
  const char* descriptions[] = {
      "Add a New Individual",
      "Change the Record of an Individual",
      "Record a Further Marriage of an Individual",
      "Delete an Individual or One Marriage Record",
      "Rename a Place or Merge Two Places",
      "Take Back the Last Saved Change (up to 10 Levels)",
      "Import a GEDCOM File as the Data Base",
      "Return to MAIN Menu",
  };
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(descriptions[i]);
    fake.keys({"M"});
    for (int right = 0; right < i; ++right) fake.keys({kRight});
    EXPECT_FALSE(run());
    EXPECT_EQ(row_text(s, 3), padded(kMaintenanceBar));
    EXPECT_EQ(row_text(s, 4).substr(0, 60),
              padded(descriptions[i]).substr(0, 60));
  }
  // A screen chosen by its letter shows under its own item.
  fake.keys({"M", "P"});
  EXPECT_FALSE(run());  // the notice that there are no places
  EXPECT_EQ(row_attrs(s, 3), highlight(32, 6));
  EXPECT_EQ(row_text(s, 4).substr(0, 60),
            padded(descriptions[4]).substr(0, 60));
  // The levels UNDO promises are those the journal keeps.
  EXPECT_NE(std::string(descriptions[5]).find(std::to_string(kUndoDepth)),
            std::string::npos);
}

TEST_F(MainMenuTest, AnUnreadableDatabaseIsOfferedOnlyImport) {
  write_file("LNACLE.DB1", std::string(82, '7'));
  fake.keys({"M"});
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 3), padded("IMPORT  QUIT  "));
  EXPECT_EQ(row_text(s, 25).substr(0, 24), "Cannot edit: LNACLE.DB1:");
  // A, C, D, P and U choose nothing here.
  fake.keys({"M", "A", "C", "D", "P", "U"});
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 3), padded("IMPORT  QUIT  "));
  EXPECT_EQ(read_file("LNACLE.DB1"), std::string(82, '7'));

  fake.keys({"M", "Q"});
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 3), padded("CHARTS  MAINTENANCE  PRINT  QUIT  "));
  EXPECT_EQ(row_text(s, 25), padded(""));
}

}  // namespace
}  // namespace lin
