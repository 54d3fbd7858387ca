/*
 * Runs partial_name_scan on a small database in a temporary folder and reads the result back from
 * the report file. The fixture writes five people and opens LNACLE.RPT; a test either loads the
 * database itself or leaves that to the scan. The helper scan empties the report, queues the
 * closing Esc, runs the scan and returns what follows the heading, so the tests compare plain
 * lists of lines.
 */
#include "relate/name_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "db/database.h"
#include "state.h"
#include "support/person_records.h"
#include "support/recording_platform.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

std::string listed(const std::string& name) {
  return std::string(27, ' ') + name;
}

struct NameScanTest : testing::Test {
  NameScanTest() {
    // Record 3 has an empty name, which must not match even the empty text, and records 1 and 2
    // differ in case to show that bytes are compared exactly.
    make_individuals_file({
        {.number = 1, .name = "Smith, John"},
        {.number = 2, .name = "SMITH, MARY"},
        {.number = 3, .name = ""},
        {.number = 4, .name = "Smithson, Ann"},
        {.number = 5, .name = "Lee, Tim"},
    });
    s.settings.report_file_on = "Y";
    s.report_file.open_append("LNACLE.RPT");
  }

  // The report file's lines after the four-line heading, checking the title.
  std::vector<std::string> scan(const std::string& text) {
    s.settings.selected_name = text;
    // The file is closed, emptied and opened again so that a second scan in one test does not find
    // the lines of the first.
    s.report_file.close();
    write_file("LNACLE.RPT", "");
    s.report_file.open_append("LNACLE.RPT");
    fake.keys({kEsc});
    partial_name_scan(s);
    EXPECT_EQ(fake.keys_left(), 0u);
    std::vector<std::string> lines = lines_of(read_file("LNACLE.RPT"));
    // Without this return the indexing and the begin() + 4 below would run past the end of a short
    // report.
    if (lines.size() < 4) {
      ADD_FAILURE() << "no heading";
      return {};
    }
    const std::string title = "NAMES Containing '" + text + "'";
    // Titles are centred in 80 columns: for "mit" the title has 22 characters, so the pad is (81 -
    // 22) / 2 = 29 blanks. The zero case keeps the unsigned subtraction from wrapping on a long
    // text.
    const std::size_t pad = title.size() >= 80 ? 0 : (81 - title.size()) / 2;
    EXPECT_EQ(lines[1], std::string(pad, ' ') + title);
    return {lines.begin() + 4, lines.end()};
  }

  TempFolder folder;
  RecordingPlatform fake;
  State s{fake};
};

TEST_F(NameScanTest, ListsNamesContainingTheText) {
  load_database(s);
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"case counts", "mit", {listed("Smith, John"), listed("Smithson, Ann")}},
      {"a match may start anywhere and hold blanks",
       "n, A",
       {listed("Smithson, Ann")}},
      {"the empty text lists every non-empty name",
       "",
       {listed("Smith, John"), listed("SMITH, MARY"), listed("Smithson, Ann"),
        listed("Lee, Tim")}},
      {"a text longer than every name", "Smithson, Ann and more", {}},
      {"the whole name", "Lee, Tim", {listed("Lee, Tim")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(scan(c.text), c.lines);
  }
  EXPECT_EQ(row_text(s, 1), std::string(80, ' '));
}

TEST_F(NameScanTest, ListsNamesAloneWhateverTheSettings) {
  load_database(s);
  s.settings.ids_on = "Y";
  s.settings.dates_on = "Y";
  EXPECT_EQ(scan("mit"), (std::vector<std::string>{listed("Smith, John"),
                                                   listed("Smithson, Ann")}));
}

TEST_F(NameScanTest, LoadsTheDatabaseOnlyWhenNothingIsLoaded) {
  // Nothing loaded: the check loads the database, then stops the scan for
  // want of a selected individual.
  s.settings.selected_name = "Smith";
  fake.keys({kEsc});
  partial_name_scan(s);
  EXPECT_EQ(s.people.person_count, 5);
  ASSERT_FALSE(fake.frames.empty());
  EXPECT_EQ(row_text(fake.frames.back(), 25).substr(0, 33),
            "Use SELECT option before RUN ... ");
  EXPECT_EQ(read_file("LNACLE.RPT"), "");

  // Loaded: the tables are scanned as they stand, without a check.
  s.people.person_name[5] = "Smith, Junior";
  // Record 5 is "Lee, Tim" on disk, so finding the new name shows that the scan did not read the
  // file again.
  EXPECT_EQ(scan("Smith,"),
            (std::vector<std::string>{listed("Smith, John"),
                                      listed("Smith, Junior")}));
}

TEST_F(NameScanTest, EmptyDatabaseShowsItsNotice) {
  make_individuals_file({});
  fake.keys({kEsc});
  partial_name_scan(s);
  ASSERT_FALSE(fake.frames.empty());
  EXPECT_EQ(row_text(fake.frames.back(), 25).substr(0, 21),
            "Data Base empty, use ");
  EXPECT_EQ(read_file("LNACLE.RPT"), "");
}

TEST_F(NameScanTest, PagesAFullScreenOfMatches) {
  std::vector<PersonSpec> people;
  for (int n = 1; n <= 30; ++n) {
    people.push_back({.number = n, .name = "Name " + std::to_string(n)});
  }
  make_individuals_file(people);
  load_database(s);
  // Four heading lines and 19 names fill rows 1-23; the 20th name waits.
  fake.keys({kEsc});
  // scan queues a second Esc: one answers the pause at the full screen, the other ends the report.
  // All 30 names must still reach the file.
  std::vector<std::string> lines = scan("Name");
  EXPECT_EQ(fake.beeps, 1);
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[29], listed("Name 30"));
}

}  // namespace
}  // namespace lin
