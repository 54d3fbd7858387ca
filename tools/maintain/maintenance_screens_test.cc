#include "maintain/maintenance_screens.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console/keys.h"
#include "maintain/edit_operations.h"
#include "maintain/screen_test_fixture.h"
#include "state.h"
#include "support/file_reads.h"
#include "support/person_records.h"
#include "support/screen_text.h"

namespace lin {
namespace {

struct MaintenanceScreensTest : ScreenTest {
  // Every record of the individual named NAME, in file order.
  std::vector<PersonFields> records_of(const std::string& name) {
    std::vector<PersonFields> found;
    for (const PersonFields& f : read_family().people) {
      if (f.name == fit26(name)) found.push_back(f);
    }
    return found;
  }
  std::string name_of(int n) { return read_family().people.at(n - 1).name; }
};

TEST_F(MaintenanceScreensTest, MarriageAddsAFurtherRecordAfterTheIndividual) {
  write_family();
  make_individuals_file({
      {.number = 1, .sex = '1', .spouse = 2, .name = "Hesketh, Josiah"},
      {.number = 2, .sex = '2', .spouse = 1, .name = "Pye, Mary"},
      {.number = 3,
       .sex = '2',
       .father = 1,
       .mother = 2,
       .name = "Hesketh, Anne"},
      {.number = 4, .sex = '2', .name = "Cross, Ellen"},
  });
  files["LNACLE.DB1"] = read_file("LNACLE.DB1");
  field("Josiah");
  keys({kSpace});
  EXPECT_FALSE(play(marriage_screen));
  EXPECT_EQ(row(3),
            padded("MARRIAGE  a Further Marriage of 001 Hesketh, Josiah"));
  EXPECT_EQ(row(7), padded("  Record:          new, after the records of 001"));
  // Only spouse and marriage are open; the rest is shown as it stands.
  EXPECT_EQ(row(9), padded("  Name:            Hesketh, Josiah"));
  EXPECT_EQ(row(17), padded("  Spouse:"));
  EXPECT_EQ(cursor_row(), 17);
  keys({kUp});
  EXPECT_FALSE(play(marriage_screen));
  EXPECT_EQ(cursor_row(), 17);

  field("Ellen");
  keys({kSpace});
  field("1885");
  field("Kendal");
  keys({"Y", kEsc});
  EXPECT_TRUE(play(marriage_screen));
  const std::vector<PersonFields> josiah = records_of("Hesketh, Josiah");
  ASSERT_EQ(josiah.size(), 2u);
  EXPECT_EQ(josiah[1].number, josiah[0].number + 1);
  EXPECT_EQ(josiah[1].marriage_sequence, '2');
  EXPECT_EQ(name_of(josiah[1].spouse), fit26("Cross, Ellen"));
  EXPECT_EQ(josiah[1].marriage_date, stored("1885"));
  EXPECT_EQ(josiah[0].spouse, records_of("Pye, Mary").at(0).number);
}

TEST_F(MaintenanceScreensTest, ARefusedMarriageLeavesNothingOfTheBrowser) {
  // A full database: the marriage is refused once the individual is chosen.
  std::vector<PersonSpec> people;
  for (int n = 1; n <= 999; ++n) {
    people.push_back({.number = n, .name = "Ash, Person " + std::to_string(n)});
  }
  make_individuals_file(people);
  make_place_file({"Lancaster"});
  for (const char* name : {"LNACLE.DB1", "LNACLE.DB2"}) {
    files[name] = read_file(name);
  }
  field("Person 7");
  keys({kSpace});
  EXPECT_FALSE(play(marriage_screen));
  EXPECT_EQ(row(25).substr(0, 50),
            "The Data Base holds 999 records, no room for more ");
  keys({kEsc});
  EXPECT_TRUE(play(marriage_screen));
  for (int r = 6; r <= 25; ++r) {
    EXPECT_EQ(row(r), padded("")) << "row " << r;
  }
}

TEST_F(MaintenanceScreensTest, DeleteWithNobodyChosenLeavesNothingOfTheBox) {
  // Found by the MAINTENANCE fuzz target: a lookup that ends with nobody
  // chosen while the browser's box is drawn.
  write_family();
  keys({"y", kEnter, kUp, " ", kEsc});
  EXPECT_TRUE(play(delete_screen));
  for (int r = 6; r <= 25; ++r) {
    EXPECT_EQ(row(r), padded("")) << "row " << r;
  }
}

TEST_F(MaintenanceScreensTest, DeleteShowsWhoAndAsksFirst) {
  write_family();
  field("Anne");
  keys({kSpace});
  EXPECT_FALSE(play(delete_screen));
  EXPECT_EQ(row(9).substr(0, 24), "\xb3   Name: Hesketh, Anne ");
  EXPECT_EQ(row(3), padded("NO  YES"));
  EXPECT_EQ(row(4), padded("Keep the Individual"));
  keys({kRight});
  EXPECT_FALSE(play(delete_screen));
  EXPECT_EQ(row(4), padded("Delete 003 Hesketh, Anne"));

  keys({kLeft, kEnter});
  EXPECT_TRUE(play(delete_screen));
  EXPECT_EQ(read_file("LNACLE.DB1"), files["LNACLE.DB1"]);

  script.clear();
  field("Anne");
  keys({kSpace, "Y"});
  EXPECT_FALSE(play(delete_screen));  // the notice of what was done
  EXPECT_NE(row(25).find("Press [Esc] to continue"), std::string::npos);
  keys({kEsc});
  EXPECT_TRUE(play(delete_screen));
  EXPECT_EQ(read_family().people.size(), 2u);
  EXPECT_TRUE(records_of("Hesketh, Anne").empty());
  EXPECT_EQ(row(9), padded(""));
}

TEST_F(MaintenanceScreensTest, DeleteOffersOneMarriageRecordOrTheIndividual) {
  make_individuals_file({
      {.number = 1, .sex = '1', .spouse = 2, .name = "Hesketh, Josiah"},
      {.number = 2,
       .sex = '1',
       .spouse = 3,
       .marriage_sequence = '2',
       .name = "Hesketh, Josiah"},
      {.number = 3, .sex = '2', .spouse = 2, .name = "Cross, Ellen"},
      {.number = 4, .sex = '2', .spouse = 1, .name = "Pye, Mary"},
  });
  make_place_file({});
  files["LNACLE.DB1"] = read_file("LNACLE.DB1");
  field("2");
  keys({kSpace});
  EXPECT_FALSE(play(delete_screen));
  EXPECT_EQ(row(3), padded("RECORD  INDIVIDUAL  QUIT"));
  EXPECT_EQ(row(4), padded("Only This Marriage Record, 2 of 2"));
  keys({kRight});
  EXPECT_FALSE(play(delete_screen));
  EXPECT_EQ(row(4), padded("The Individual with All 2 Records"));

  struct Case {
    const char* what;
    std::string choice;
    std::size_t josiah_records;
    std::size_t records;
  };
  const Case cases[] = {
      {"the marriage record", "R", 1, 3},
      {"the individual", "I", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script.clear();
    field("2");
    keys({kSpace, c.choice, "Y", kEsc});
    EXPECT_TRUE(play(delete_screen));
    EXPECT_EQ(records_of("Hesketh, Josiah").size(), c.josiah_records);
    EXPECT_EQ(read_family().people.size(), c.records);
  }
  // Ellen's husband went with his record: she is unmarried.
  EXPECT_EQ(records_of("Cross, Ellen").at(0).spouse, 0);
}

TEST_F(MaintenanceScreensTest, UndoNamesTheChangeAndTakesItBack) {
  write_family();
  // The records as the writer writes them.
  const std::vector<std::string> before = encode_person_records(read_family());
  EXPECT_FALSE(play(undo_screen));
  EXPECT_EQ(row(25).substr(0, 33), "No saved change to take back ... ");

  field("Anne");
  keys({kSpace, "Y", kEsc});
  EXPECT_FALSE(play([](State& s) {
    delete_screen(s);
    undo_screen(s);
  }));
  EXPECT_EQ(row(3), padded("NO  YES"));
  EXPECT_EQ(row(4), padded("Keep the Change"));
  keys({kRight});
  EXPECT_FALSE(play([](State& s) {
    delete_screen(s);
    undo_screen(s);
  }));
  EXPECT_EQ(row(4), padded("Take Back: " + undo_info().change));
  EXPECT_NE(undo_info().change.find("Hesketh, Anne"), std::string::npos);

  keys({kEnter, kEsc});
  EXPECT_TRUE(play([](State& s) {
    delete_screen(s);
    undo_screen(s);
  }));
  EXPECT_EQ(encode_person_records(read_family()), before);
  EXPECT_EQ(read_file("LNACLE.DB2"), files["LNACLE.DB2"]);
}

TEST_F(MaintenanceScreensTest, UndoOfADamagedJournalSaysSoAndWritesNothing) {
  write_family();
  // A length with a sign: no entry can be read from it.
  files["LNACLE.UND"] =
      "LNUNDO1 -10 82 0 0000000000000000 0000000000000000 0000000000000000\n" +
      std::string(82, 'x');
  EXPECT_FALSE(play(undo_screen));
  EXPECT_NE((row(24) + row(25)).find("LNACLE.UND: damaged"), std::string::npos)
      << row(24) << row(25);
  EXPECT_EQ(read_file("LNACLE.DB1"), files["LNACLE.DB1"]);
}

TEST_F(MaintenanceScreensTest, UndoSpellsOutAChangeTooLongForTheBar) {
  write_family();
  // Deleting the first record renumbers the others: a long change name.
  field("Josiah");
  keys({kSpace, "Y", kEsc, kRight});
  EXPECT_FALSE(play([](State& s) {
    delete_screen(s);
    undo_screen(s);
  }));
  const std::string change = undo_info().change;
  ASSERT_GT(("Take Back: " + change).size(), 60u);
  EXPECT_NE(change.find("renumbered"), std::string::npos);
  EXPECT_EQ(row(7), padded("  The last saved change: " + change));
  // Taken back, nothing of the question is left.
  keys({kEnter, kEsc});
  EXPECT_TRUE(play([](State& s) {
    delete_screen(s);
    undo_screen(s);
  }));
  EXPECT_EQ(row(7), padded(""));
  EXPECT_EQ(undo_info().depth, 0);
}

TEST_F(MaintenanceScreensTest, PlacesAreRenamedOrMerged) {
  write_family();
  EXPECT_FALSE(play(places_screen));
  EXPECT_EQ(row(8).substr(0, 10), "\xda\xc4 Places ");
  EXPECT_EQ(row(9).substr(0, 45),
            "\xb3 001  Lancaster             used by 1 record");
  EXPECT_EQ(row(10).substr(0, 45),
            "\xb3 002  Preston               used by 1 record");
  EXPECT_EQ(row(25).substr(9, 14), "[\x18] - Up    [\x19");

  keys({kSpace});
  EXPECT_FALSE(play(places_screen));
  EXPECT_EQ(row(3), padded("RENAME  MERGE  QUIT"));
  EXPECT_EQ(row(4),
            padded("Give Place 001 a New Text for Everyone Who Uses It"));

  keys({"R", kDelete});
  field("Lancaster, Lancs");
  EXPECT_FALSE(play(places_screen));
  EXPECT_EQ(row(4), padded("Keep the Old Text"));
  keys({"Y", kEsc});
  EXPECT_TRUE(play(places_screen));
  EXPECT_EQ(read_family().places.at(0), "Lancaster, Lancs    ");
  EXPECT_EQ(read_family().people.at(0).birth_place, 1);

  script.clear();
  keys({kDown, kSpace, "M"});
  EXPECT_FALSE(play(places_screen));
  EXPECT_EQ(row(3), padded("MERGE  Place 002 Preston into ..."));
  EXPECT_EQ(row(9).substr(0, 16), "\xb3 001  Lancaster");
  EXPECT_EQ(row(10).substr(0, 2), "\xb3 ");
  keys({kSpace});
  EXPECT_FALSE(play(places_screen));
  keys({kRight});
  EXPECT_FALSE(play(places_screen));
  EXPECT_EQ(row(4), padded("Merge into 001 Lancaster"));
  keys({kEnter, kEsc});
  EXPECT_TRUE(play(places_screen));
  const FamilyDatabase db = read_family();
  EXPECT_EQ(db.places.size(), 1u);
  EXPECT_EQ(db.people.at(2).birth_place, 1);  // Anne, born in Preston
}

TEST_F(MaintenanceScreensTest, ThePlaceListScrollsTwelveRowsAtATime) {
  std::vector<std::string> places;
  for (int n = 1; n <= 15; ++n) places.push_back("Place " + std::to_string(n));
  write_family(places);
  for (int n = 0; n < 13; ++n) keys({kDown});
  EXPECT_FALSE(play(places_screen));
  EXPECT_EQ(row(9).substr(0, 14), "\xb3 003  Place 3");
  EXPECT_EQ(row(20).substr(0, 15), "\xb3 014  Place 14");
  EXPECT_EQ(attrs(20).substr(0, 3), ".RR");
  EXPECT_EQ(row(21).substr(0, 12), "\xc0\xc4 14 of 15 ");
  keys({kDown, kDown, kUp});  // the last stays the last
  EXPECT_FALSE(play(places_screen));
  EXPECT_EQ(row(20).substr(0, 15), "\xb3 015  Place 15");
  EXPECT_EQ(attrs(19).substr(0, 3), ".RR");
}

TEST_F(MaintenanceScreensTest, AnUnreadableDatabaseIsNeverWritten) {
  write_family();
  patch_bytes("LNACLE.DB1", 2, 1, "  7");
  files["LNACLE.DB1"] = read_file("LNACLE.DB1");
  EXPECT_TRUE(play([](State& s) { EXPECT_TRUE(show_unreadable_database(s)); }));
  EXPECT_EQ(row(25).substr(0, 24), "Cannot edit: LNACLE.DB1:");
  EXPECT_EQ(attrs(25).substr(0, 13), std::string(12, 'R') + ".");

  for (auto action : {add_screen, change_screen, marriage_screen, delete_screen,
                      places_screen}) {
    script = {kEsc};
    EXPECT_TRUE(play(action));
    EXPECT_EQ(read_file("LNACLE.DB1"), files["LNACLE.DB1"]);
  }
  script.clear();
  EXPECT_FALSE(play(add_screen));
  EXPECT_EQ(row(25).substr(0, 11), "LNACLE.DB1:");

  // A sound one leaves row 25 alone.
  files.clear();
  write_family();
  EXPECT_TRUE(
      play([](State& s) { EXPECT_FALSE(show_unreadable_database(s)); }));
  EXPECT_EQ(row(25), padded(""));
}

TEST_F(MaintenanceScreensTest,
       EachScreenReadsTheDatabaseOnceAndNotAfterItsSave) {
  make_individuals_file({
      {.number = 1, .sex = '1', .spouse = 2, .name = "Hesketh, Josiah"},
      {.number = 2, .sex = '2', .spouse = 1, .name = "Pye, Mary"},
      {.number = 3,
       .sex = '2',
       .father = 1,
       .mother = 2,
       .birth_place = 2,
       .name = "Hesketh, Anne"},
      {.number = 4, .sex = '2', .name = "Cross, Ellen"},
  });
  make_place_file({"Lancaster", "Preston"});
  for (const char* name : {"LNACLE.DB1", "LNACLE.DB2"}) {
    files[name] = read_file(name);
  }
  // A change to take back, for UNDO.
  field("Ellen");
  keys({kSpace, "Y", kEsc});
  ASSERT_TRUE(play(delete_screen));
  const std::map<std::string, std::string> deleted = {
      {"LNACLE.DB1", read_file("LNACLE.DB1")},
      {"LNACLE.DB2", read_file("LNACLE.DB2")},
      {"LNACLE.UND", read_file("LNACLE.UND")}};
  const std::map<std::string, std::string> family = files;

  struct Case {
    const char* what;
    void (*screen)(State&);
    std::vector<std::string> typed;  // each a field's text and Enter
    std::vector<std::string> keys;   // then these
    bool after_delete;
  };
  const Case cases[] = {
      {"ADD", add_screen, {"Hesketh, Robert"}, {kF2, "Y", kEsc}, false},
      {"CHANGE",
       change_screen,
       {"Anne"},
       {kSpace, kDown, kDown, kDown, kDown, "1", "9", "5", "0", kF2, "Y", kEsc},
       false},
      {"MARRIAGE",
       marriage_screen,
       {"Josiah"},
       {kSpace, "E", "l", "l", "e", "n", kEnter, kSpace, kF2, "Y", kEsc},
       false},
      {"DELETE", delete_screen, {"Anne"}, {kSpace, "Y", kEsc}, false},
      {"PLACES",
       places_screen,
       {},
       {kSpace, "R", kDelete, "L", "e", "e", "d", "s", kEnter, "Y", kEsc},
       false},
      {"UNDO", undo_screen, {}, {"Y", kEsc}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files = c.after_delete ? deleted : family;
    script.clear();
    for (const std::string& text : c.typed) field(text);
    script.insert(script.end(), c.keys.begin(), c.keys.end());
    FileReads reads;
    EXPECT_TRUE(play(c.screen));
    EXPECT_EQ(reads.of("LNACLE.DB1"), 1);
    EXPECT_EQ(reads.of("LNACLE.DB2"), 1);
    EXPECT_NE(read_file("LNACLE.DB1") + read_file("LNACLE.DB2"),
              files["LNACLE.DB1"] + files["LNACLE.DB2"])
        << "nothing was saved";
  }
}

}  // namespace
}  // namespace lin
