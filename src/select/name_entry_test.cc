/*
 * Tests the name lookup, SELECT and GENERATIONS from the typed keys to the settings they change.
 * RecordingPlatform keeps a frame of the screen for each wait, so notices and browser screens can
 * be examined after the call has removed them. A script therefore holds the keys of every stage in
 * order: first the editor's, then those that answer a notice or the browser. Tests that look up a
 * name work on twenty individuals, written to a file and loaded into the state.
 */
#include "select/name_entry.h"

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

const std::string kBlankRow(80, ' ');
const std::string kContinue = "Press [Esc] to continue";

PersonSpec person(int number, const std::string& name) {
  PersonSpec p;
  p.number = number;
  p.name = name;
  return p;
}

// Twenty individuals; 3 and 9 are Smiths.
std::vector<PersonSpec> family() {
  std::vector<PersonSpec> people;
  for (int k = 1; k <= 20; ++k) {
    people.push_back(person(k, "Person " + std::to_string(k)));
  }
  // The vector counts from 0, so index 2 is individual 3 and index 8 is individual 9.
  people[2].name = "Smith, John";
  people[8].name = "Ann Smith";
  return people;
}

struct NameEntryTest : testing::Test {
  TempFolder folder;
  RecordingPlatform fake;
  State s{fake};

  // Writes the file and reads it back through load_database, so the tests see people as the
  // program loads them. A failed ASSERT in here leaves only this helper, not the calling test.
  void load(const std::vector<PersonSpec>& people = family()) {
    make_individuals_file(people);
    load_database(s);
    ASSERT_EQ(s.people.person_count, static_cast<int>(people.size()));
  }
  void keys(const std::vector<std::string>& script) {
    for (const auto& key : script) fake.keys({key});
  }
  // The number shown on the browser's top border at the Nth wait.
  std::string shown_number(std::size_t n) const {
    // Columns 76-78 of row 8, since substr counts from 0.
    return row_text(fake.wait_frames.at(n), 8).substr(75, 3);
  }
};

TEST_F(NameEntryTest, FindIndividualOutcomes) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> keys;
    int result;
    std::string first_row_25;  // row 25 at the first wait
    std::string first_number;  // the browser's number then, if it is open
  };
  // Row 25 while the browser is open. It differs from every notice, so the first frame tells which
  // way find_individual went.
  const std::string legend =
      std::string(9, ' ') +
      "[\x18] - Up    [\x19] - Down    [Space Bar] - Select    [Esc] - Quit" +
      std::string(9, ' ');
  const Case cases[] = {
      {"a name no one has",
       "Jones",
       {kEsc},
       0,
       padded("Undefined ... Jones ... " + kContinue),
       ""},
      {"the empty text", "", {kEsc}, 0, padded(kContinue), ""},
      {"a number just above the count",
       "21",
       {kEsc},
       0,
       padded("Undefined ... 21 ... " + kContinue),
       ""},
      {"a large number",
       "500",
       {kEsc},
       0,
       padded("Undefined ... 500 ... " + kContinue),
       ""},
      {"matching is case-sensitive",
       "smith",
       {kEsc},
       0,
       padded("Undefined ... smith ... " + kContinue),
       ""},
      {"a negative number is searched as text",
       "-2",
       {kEsc},
       0,
       padded("Undefined ... -2 ... " + kContinue),
       ""},
      {"the first match is shown", "Smith", {kSpace}, 3, legend, "003"},
      {"the arrows step through the matches",
       "Smith",
       {kDown, kSpace},
       9,
       legend,
       "003"},
      {"leading blanks are part of the text",
       " Smith",
       {kSpace},
       9,
       legend,
       "009"},
      {"a number within the count shows that individual",
       "7",
       {kSpace},
       7,
       legend,
       "007"},
      {"from a number the arrows step through everyone",
       "7",
       {kDown, kDown, kSpace},
       9,
       legend,
       "007"},
      {"a number is rounded", " 2.5", {kSpace}, 3, legend, "003"},
      {"a number before a name", "12 Smith", {kSpace}, 12, legend, "012"},
      {"Esc in the browser chooses nobody", "Smith", {kEsc}, 0, legend, "003"},
  };
  // With 20 people loaded, "21" is refused by number, while "-2" is below 1 and goes on to the
  // text search, where no name contains it. " 2.5" rounds to 3, and "12 Smith" counts as 12
  // although it also holds a name.
  load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Makes frame 0 the first wait of this case. For "Smith" with Down it still shows 003, the
    // number before the arrow is taken.
    fake.wait_frames.clear();
    keys(c.keys);
    EXPECT_EQ(find_individual(s, c.text), c.result);
    EXPECT_EQ(fake.keys_left(), 0u);
    ASSERT_FALSE(fake.wait_frames.empty());
    EXPECT_EQ(row_text(fake.wait_frames[0], 25), c.first_row_25);
    if (!c.first_number.empty()) {
      EXPECT_EQ(shown_number(0), c.first_number);
    }
    // Notice and legend alike must be gone on return.
    EXPECT_EQ(row_text(s, 25), kBlankRow);
  }
}

TEST_F(NameEntryTest, UndefinedNoticeKeepsToRow25) {
  load();
  for (int row = 1; row <= 24; ++row) {
    s.screen.move_cursor(row, 1);
    // Rows 1-24 get the letters B to Y, one each, so a scroll by even one row would show.
    s.screen.put_text(std::string(80, static_cast<char>('A' + row % 26)));
  }
  const Screen before = s.screen;
  const std::string text(79, 'x');
  fake.keys({kEsc});
  EXPECT_EQ(find_individual(s, text), 0);
  ASSERT_EQ(fake.wait_frames.size(), 1u);
  const Screen& notice = fake.wait_frames[0];
  // The fixed parts take 14 + 5 + 23 = 42 of the 79 columns, which leaves 37 for the name; column
  // 80 stays blank.
  EXPECT_EQ(row_text(notice, 25), "Undefined ... " + std::string(37, 'x') +
                                      " ... " + kContinue + " ");
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(row_text(notice, row), row_text(before, row)) << row;
    EXPECT_EQ(row_text(s, row), row_text(before, row)) << row;
  }
  EXPECT_EQ(row_text(s, 25), kBlankRow);
}

TEST_F(NameEntryTest, SelectShowsThePreviousNameAndTakesTheChoice) {
  load();
  s.settings.selected_name = "Smith, John";
  // Enter ends the editor, and the final Esc answers the notice of the failed lookup.
  keys({"A", "n", "n", " ", "S", "m", "i", "t", "h", kEnter, kEsc});
  select_individual(s);
  EXPECT_EQ(row_text(fake.wait_frames[0], 3),
            padded("Specify Name of Individual"));
  EXPECT_EQ(row_text(fake.wait_frames[0], 4), padded("Smith, John"));
  // Overtyping "Smith, John" gives "Ann Smithhn", which nobody's name holds.
  EXPECT_EQ(s.settings.selected_person, 0);
  EXPECT_EQ(s.settings.selected_name, "Ann Smithhn");

  fake.wait_frames.clear();
  s.settings.selected_name = "Smith";
  // The leading blank matters: "Smith, John" has none before "Smith", so the first match is
  // individual 9.
  keys({" ", "S", "m", "i", "t", "h", kEnter, kSpace});
  select_individual(s);
  EXPECT_EQ(s.settings.selected_person, 9);
  EXPECT_EQ(s.settings.selected_name, "Ann Smith");
  // The box with the chosen individual stays; the legend is gone.
  EXPECT_EQ(row_text(s, 8).substr(75, 3), "009");
  EXPECT_EQ(row_text(s, 25), kBlankRow);
  EXPECT_FALSE(s.screen.cursor_visible());
}

TEST_F(NameEntryTest, SelectOutcomes) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    int person;
    std::string name;
  };
  // Each case starts from individual 5 chosen under the name "Person 5".
  const Case cases[] = {
      {"Esc keeps the choice and the edits", {"X", kEsc}, 5, "Xerson 5"},
      {"a failed lookup clears the choice", {"X", kEnter, kEsc}, 0, "Xerson 5"},
      {"blanks only give the continue prompt",
       {" ", " ", " ", " ", " ", " ", " ", " ", kEnter, kEsc},
       0,
       ""},
      {"Esc in the browser clears the choice",
       {"9", " ", " ", " ", " ", " ", " ", " ", kEnter, kEsc},
       0,
       "9"},
      {"a number chooses that individual",
       {"3", " ", " ", " ", " ", " ", " ", " ", kEnter, kSpace},
       3,
       "Smith, John"},
      {"Space on a marker chooses nobody",
       {kEnter, kUp, kSpace},
       0,
       "Person 5"},
  };
  load();
  // Keys after Enter go to the notice or the browser. In the "9" case seven blanks wipe the rest
  // of "Person 5", the browser opens on individual 9, and Esc returns 0 while the typed "9" stays
  // as the name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again for each case, as select_individual overwrites both.
    s.settings.selected_person = 5;
    s.settings.selected_name = "Person 5";
    keys(c.keys);
    select_individual(s);
    EXPECT_EQ(fake.keys_left(), 0u);
    EXPECT_EQ(s.settings.selected_person, c.person);
    EXPECT_EQ(s.settings.selected_name, c.name);
  }
}

TEST_F(NameEntryTest, SelectLoadsTheDatabaseWhenNeeded) {
  // The file is written but not loaded, so the count of 20 below must come from select_individual
  // itself.
  make_individuals_file(family());
  keys({kEnter, kSpace});
  s.settings.selected_name = "Smith";
  select_individual(s);
  EXPECT_EQ(s.people.person_count, 20);
  EXPECT_EQ(s.settings.selected_person, 3);
}

TEST_F(NameEntryTest, SelectOnAnEmptyDatabaseShowsItsNoticeOnly) {
  // Values that would show a change: the call has to return before it reaches the editor or the
  // lookup.
  s.settings.selected_person = 4;
  s.settings.selected_name = "Smith";
  fake.keys({kEsc});
  select_individual(s);
  ASSERT_EQ(fake.wait_frames.size(), 1u);
  EXPECT_EQ(
      row_text(fake.wait_frames[0], 25),
      padded("Data Base empty, use MAINTENANCE to create ... " + kContinue));
  EXPECT_EQ(row_text(fake.wait_frames[0], 3), kBlankRow);
  EXPECT_EQ(s.settings.selected_person, 4);
  EXPECT_EQ(s.settings.selected_name, "Smith");
  EXPECT_EQ(s.people.person_count, 0);
}

TEST_F(NameEntryTest, PartialNameIsTakenWithoutLookup) {
  load();
  s.settings.partial_name_mode = true;
  s.settings.selected_person = 5;
  // One row more on each side than the three that are blanked, to check both edges.
  for (int row = 7; row <= 11; ++row) {
    s.screen.move_cursor(row, 1);
    s.screen.put_text(std::string(80, '#'));
  }
  keys({"Z", "z", "z", kEnter});
  select_individual(s);
  EXPECT_EQ(s.settings.selected_name, "Zzz");
  EXPECT_EQ(s.settings.selected_person, 5);
  EXPECT_EQ(fake.wait_frames.size(), 4u);  // the editor's keys only: no notice
  EXPECT_EQ(row_text(s, 7), std::string(80, '#'));
  for (int row = 8; row <= 10; ++row) EXPECT_EQ(row_text(s, row), kBlankRow);
  EXPECT_EQ(row_text(s, 11), std::string(80, '#'));

  // The editor starts from the stored "Zzz", and Esc stores the edit as well.
  keys({"Q", kEsc});
  select_individual(s);
  EXPECT_EQ(s.settings.selected_name, "Qzz");
  EXPECT_EQ(s.settings.selected_person, 5);
}

TEST_F(NameEntryTest, GenerationsRefuseNumbersNotAboveZero) {
  struct Case {
    const char* what;
    std::vector<std::string> typed;  // over the default "4"
    bool accepted;
    std::string text;
  };
  // The check is on the unrounded value, so "0.4" passes although it would round to 0.
  const Case cases[] = {
      {"zero", {"0"}, false, "0"},
      {"a negative number", {"-", "2"}, false, "-2"},
      {"not a number", {"x"}, false, "x"},
      {"empty", {" "}, false, ""},
      {"25", {"2", "5"}, true, "25"},
      {"2.7 as typed", {"2", ".", "7"}, true, "2.7"},
      {"a fraction above zero, unrounded", {"0", ".", "4"}, true, "0.4"},
  };
  const std::string notice =
      padded("Invalid Generation number ... " + kContinue);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.settings.generations_text = "4";
    fake.wait_frames.clear();
    keys(c.typed);
    fake.keys({kEnter});
    // A refused entry: the notice, then the editor again, left with Esc.
    if (!c.accepted) fake.keys({kEsc, kEsc});
    enter_generations(s);
    EXPECT_EQ(fake.keys_left(), 0u);
    EXPECT_EQ(s.settings.generations_text, c.text);
    // The waits for the typed keys and Enter. This is also the index of the notice's frame: for
    // "-2", frames 0-2 are the editor, 3 the notice and 4 the editor again.
    const std::size_t typed = c.typed.size() + 1;
    ASSERT_EQ(fake.wait_frames.size(), typed + (c.accepted ? 0 : 2));
    EXPECT_EQ(row_text(fake.wait_frames[0], 3),
              padded("Specify Number of Generations"));
    EXPECT_EQ(row_text(fake.wait_frames[0], 4), padded("4"));
    if (!c.accepted) {
      EXPECT_EQ(row_text(fake.wait_frames[typed], 25), notice);
      // The editor reopens on the refused text, not on the former "4".
      EXPECT_EQ(row_text(fake.wait_frames[typed + 1], 4), padded(c.text));
      EXPECT_EQ(row_text(fake.wait_frames[typed + 1], 25), kBlankRow);
    }
  }
}

TEST_F(NameEntryTest, GenerationsLoopUntilValidAndEscKeepsTheText) {
  s.settings.selected_name = "Smith";
  // Each refusal uses up an Esc for its notice, and the next key overtypes the refused character:
  // "0", then "x", then "7", which is accepted.
  keys({"0", kEnter, kEsc, "x", kEnter, kEsc, "7", kEnter});
  enter_generations(s);
  EXPECT_EQ(s.settings.generations_text, "7");
  EXPECT_EQ(fake.keys_left(), 0u);

  keys({"x", kEsc});
  enter_generations(s);
  EXPECT_EQ(s.settings.generations_text, "x");
  EXPECT_EQ(s.settings.selected_name, "Smith");
}

}  // namespace
}  // namespace lin
