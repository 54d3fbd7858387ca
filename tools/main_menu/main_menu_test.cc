#include "main_menu/main_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/keys.h"
#include "family/undo_journal.h"
#include "state.h"
#include "store/store.h"
#include "store/transaction.h"
#include "support/married_couple.h"
#include "support/small_store.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

const std::string kMaintenanceBar =
    "ADD  CHANGE  MARRIAGE  DELETE  PLACES  UNDO  IMPORT  EXPORT  VIEW  QUIT  ";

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
  EXPECT_EQ(row_text(s, 3), padded("CHARTS  DRAW  MAINTENANCE  PRINT  QUIT  "));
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
  EXPECT_EQ(row_attrs(s, 3).substr(34, 6), "RRRR..");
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
  EXPECT_EQ(row_text(s, 10),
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

TEST_F(MainMenuTest, EscOrNoNameInTheEntryImportsOrExportsNothing) {
  write_file("family.ged", read_file(LINEACLE_GEDCOM_SAMPLE));
  for (const std::string item : {"I", "E"}) {
    for (const std::string& end : {kEsc, kEnter}) {
      SCOPED_TRACE(item + (end == kEsc ? " Esc" : " Enter"));
      fake.keys({"M", item});
      if (end == kEsc) fake.type("family.ged");
      fake.keys({end});
      EXPECT_FALSE(run());
      EXPECT_EQ(row_text(s, 3), padded(kMaintenanceBar));
      EXPECT_EQ(row_text(s, 4).substr(60), std::string(20, ' '));
    }
  }
  EXPECT_FALSE(std::ifstream("LNACLE.DB1").good());
  EXPECT_EQ(read_file("family.ged"), read_file(LINEACLE_GEDCOM_SAMPLE));
}

// A husband and wife married at one place, in the current folder.
void write_couple() {
  write_married_couple("Quarrendon, Elias", "Tillery, Hester", "Marlow Bottom");
}

struct ExportFromMenuTest : MainMenuTest {
  // EXPORT on the MAINTENANCE bar, NAME typed on the entry line, VERSION
  // chosen by its first character.
  void export_to(const std::string& name, const std::string& version = "5") {
    fake.keys({"M", "E"});
    fake.type(name);
    fake.keys({kEnter, version});
  }
};

TEST_F(ExportFromMenuTest, AsksForTheFileNameOnTheEntryLine) {
  fake.keys({"M", "E"});
  fake.type("out");
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 3), padded("Name of the GEDCOM File to Write"));
  EXPECT_EQ(row_text(s, 4), padded("out"));
  EXPECT_TRUE(s.screen.cursor_visible());
  EXPECT_EQ(s.screen.cursor_row(), 4);
  EXPECT_EQ(s.screen.cursor_column(), 4);
}

// After the name, EXPORT asks which GEDCOM to write: Esc writes nothing.
TEST_F(ExportFromMenuTest, AsksForTheVersionAndWritesTheOneChosen) {
  write_couple();
  fake.keys({"M", "E"});
  fake.type("couple.ged");
  fake.keys({kEnter});
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 3), padded("5.5.1  7.0  "));
  EXPECT_EQ(row_attrs(s, 3).substr(0, 6), "RRRRR.");
  EXPECT_EQ(row_text(s, 4),
            padded("GEDCOM 5.5.1, Which Most Family-History Programs Read"));
  export_to("couple.ged", kEsc);
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 3), padded(kMaintenanceBar));
  EXPECT_FALSE(std::filesystem::exists("couple.ged"));

  for (const auto& [key, vers] : {std::pair{"7", "2 VERS 7.0\n"},
                                  std::pair{"5", "2 VERS 5.5.1\n"}}) {
    SCOPED_TRACE(key);
    std::filesystem::remove("couple.ged");
    export_to("couple.ged", key);
    EXPECT_FALSE(run());
    EXPECT_NE(read_file("couple.ged").find(vers), std::string::npos);
    fake.keys({kEsc});
    EXPECT_FALSE(run());
  }
}

TEST_F(ExportFromMenuTest, WritesTheDatabaseAndShowsTheSummary) {
  write_couple();
  export_to("couple.ged");
  EXPECT_FALSE(run());  // waiting for Esc under the summary
  EXPECT_EQ(row_text(s, 3), padded(kMaintenanceBar));
  EXPECT_EQ(row_attrs(s, 3).substr(52, 8), ".RRRRRR.");
  EXPECT_EQ(row_text(s, 4).substr(0, 60),
            padded("Write the Data Base as a GEDCOM File").substr(0, 60));
  EXPECT_EQ(row_text(s, 6), padded(""));
  EXPECT_EQ(row_text(s, 7),
            padded(" 2 individuals, 1 family, 1 place written to couple.ged"));
  EXPECT_EQ(row_text(s, 25).substr(0, 23), "Press [Esc] to continue");
  const std::string gedcom = read_file("couple.ged");
  EXPECT_TRUE(gedcom.starts_with("0 HEAD\n")) << gedcom;
  EXPECT_NE(gedcom.find("2 VERS 5.5.1\n"), std::string::npos);
  EXPECT_NE(gedcom.find("1 NAME Elias /Quarrendon/\n"), std::string::npos);
  EXPECT_NE(gedcom.find("2 PLAC Marlow Bottom\n"), std::string::npos);
  EXPECT_TRUE(gedcom.ends_with("0 TRLR\n"));

  fake.keys({kEsc});
  EXPECT_FALSE(run());
  for (int row = 6; row <= 25; ++row) EXPECT_EQ(row_text(s, row), padded(""));
  fake.keys({"Q", "Q"});
  EXPECT_TRUE(run());
}

// With a family store, EXPORT asks what to do with living people: Esc
// writes nothing, a choice is passed on. Eva (born 1920) is living on the
// scripted platform's date.
TEST_F(ExportFromMenuTest, AsksForLivingPeoplesPrivacyWhenThereIsAStore) {
  {
    Store store(kStoreFileName);
    Transaction tx(store);
    make_small_store(tx);
    tx.commit();
  }
  export_to("tree.ged");
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 3), padded("ALL  PRIVATE  OMIT  "));
  EXPECT_EQ(row_attrs(s, 3).substr(0, 5), "RRR..");
  EXPECT_EQ(row_text(s, 4),
            padded("Write Everyone, Living or Not, with All the Store Holds"));
  export_to("tree.ged");
  fake.keys({kEsc});
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 3), padded(kMaintenanceBar));
  EXPECT_FALSE(std::filesystem::exists("tree.ged"));

  struct Case {
    const char* key;
    const char* summary;
    const char* eva;  // what the file says of her
  } cases[] = {
      {"A", "written to tree.ged", "1 NAME Eva /Berg/"},
      {"P", "1 living person written as Living", "1 NAME Living"},
      {"O", "1 living person left out", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::filesystem::remove("tree.ged");
    export_to("tree.ged");
    fake.keys({c.key});
    EXPECT_FALSE(run());
    const std::string summary = row_text(s, 7) + row_text(s, 8);
    EXPECT_NE(summary.find(c.summary), std::string::npos) << summary;
    const std::string gedcom = read_file("tree.ged");
    const std::size_t at = gedcom.find("0 @I6@ INDI\n");
    if (c.eva) {
      ASSERT_NE(at, std::string::npos);
      EXPECT_EQ(gedcom.substr(at + 12, std::strlen(c.eva)), c.eva);
    } else {
      EXPECT_EQ(at, std::string::npos);
    }
  }
}

TEST_F(ExportFromMenuTest, KeepsAnExistingFileOnNoAndReplacesItOnYes) {
  write_couple();
  write_file("couple.ged", "kept\n");
  export_to("couple.ged");
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 3), padded("NO  YES  "));
  EXPECT_EQ(row_attrs(s, 3).substr(0, 4), "RR..");
  EXPECT_EQ(row_text(s, 4), padded("Keep the Present File"));
  export_to("couple.ged");
  fake.keys({kRight});
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 4), padded("Replace the File with the Export"));

  export_to("couple.ged");
  fake.keys({"N"});  // back on the bar, the file as it was
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 3), padded(kMaintenanceBar));
  EXPECT_EQ(row_text(s, 7), padded(""));
  EXPECT_EQ(read_file("couple.ged"), "kept\n");

  export_to("couple.ged");
  fake.keys({"Y"});
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 3), padded("NO  YES  "));
  EXPECT_EQ(row_attrs(s, 3).substr(0, 8), "....RRR.");
  EXPECT_EQ(row_text(s, 7),
            padded(" 2 individuals, 1 family, 1 place written to couple.ged"));
  EXPECT_TRUE(read_file("couple.ged").starts_with("0 HEAD\n"));
}

TEST_F(ExportFromMenuTest, ShowsWhyNothingWasWritten) {
  struct Case {
    const char* label;
    bool database;
    const char* name;
    const char* reason;
  } cases[] = {
      {"no database", false, "out.ged",
       "   no individuals to export: LNACLE.DB1 is missing or empty"},
      {"the database's own file", true, "LNACLE.DB2",
       "   LNACLE.DB2 is one of the database's own files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder inner;
    if (c.database) write_couple();
    const bool there = std::ifstream(c.name).good();
    const std::string before = read_file(c.name);
    export_to(c.name);
    EXPECT_FALSE(run());
    EXPECT_EQ(row_text(s, 7),
              padded(" The export failed; no file was written:"));
    EXPECT_EQ(row_text(s, 8), padded(c.reason));
    EXPECT_EQ(std::ifstream(c.name).good(), there);
    EXPECT_EQ(read_file(c.name), before);
    fake.keys({kEsc});
    EXPECT_FALSE(run());
  }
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
      "Write the Data Base as a GEDCOM File",
      "Stand the Chart View Around Another Individual of the Family",
      "Return to MAIN Menu",
  };
  for (int i = 0; i < static_cast<int>(std::size(descriptions)); ++i) {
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
  // A, C, D, P, U and E choose nothing here.
  fake.keys({"M", "A", "C", "D", "P", "U", "E"});
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 3), padded("IMPORT  QUIT  "));
  EXPECT_EQ(read_file("LNACLE.DB1"), std::string(82, '7'));

  fake.keys({"M", "Q"});
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(s, 3), padded("CHARTS  DRAW  MAINTENANCE  PRINT  QUIT  "));
  EXPECT_EQ(row_text(s, 25), padded(""));
}

}  // namespace
}  // namespace lin
