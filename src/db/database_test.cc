/*
 * Exercises database loading and the check that must pass before a run, using real files and a
 * fake platform. A test writes or patches LNACLE.DB1, queues keys on the platform, calls
 * load_database or check_run_ready, then compares the tables, the open files and the screens. All
 * calls in a test share one State, so what an earlier load left behind is part of what a later one
 * is tested against. Keys have to be queued before the call that waits for them.
 */
#include "db/database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "state.h"
#include "support/person_records.h"
#include "support/recording_platform.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {

namespace {

// Members are destroyed in reverse order: the State with its database files goes first, then the
// platform it was built on, and the folder last.
struct DatabaseTest : testing::Test {
  TempFolder folder;
  RecordingPlatform fake;
  State s{fake};

  // N correctly numbered individuals named "PERSON, N".
  static std::vector<PersonSpec> people(int n) {
    std::vector<PersonSpec> out;
    // Numbers start at 1 while the vector starts at 0, so individual N is element N - 1; tests
    // that alter one entry rely on this.
    for (int i = 1; i <= n; ++i) {
      out.push_back({.number = i, .name = "PERSON, " + std::to_string(i)});
    }
    return out;
  }
};

TEST_F(DatabaseTest, MissingFilesAreCreatedEmptyAndGiveTheEmptyNotice) {
  fake.keys({kEnter, kEsc});
  EXPECT_FALSE(check_run_ready(s));

  EXPECT_EQ(s.people.person_count, 0);
  EXPECT_TRUE(std::filesystem::exists("LNACLE.DB1"));
  EXPECT_TRUE(std::filesystem::exists("LNACLE.DB2"));
  EXPECT_EQ(std::filesystem::file_size("LNACLE.DB1"), 0u);
  EXPECT_EQ(std::filesystem::file_size("LNACLE.DB2"), 0u);
  EXPECT_TRUE(s.individuals_file.is_open());
  EXPECT_TRUE(s.place_file.is_open());

  // The loading message was shown blinking, then removed.
  ASSERT_FALSE(fake.frames.empty());
  const Screen& loading = fake.frames.front();
  // 25 blanks, 26 characters of message and 29 blanks make up the 80 columns.
  EXPECT_EQ(row_text(loading, 10), std::string(25, ' ') +
                                       "Loading Lineacle Data Base" +
                                       std::string(29, ' '));
  EXPECT_EQ(row_attrs(loading, 10),
            std::string(25, '.') + std::string(26, 'B') + std::string(29, '.'));
  // The recorded frames keep what was on screen earlier; s gives the screen as it stands after the
  // call returned.
  EXPECT_EQ(row_text(s, 10), std::string(80, ' '));
  EXPECT_EQ(row_attrs(s, 10), std::string(80, '.'));

  // While waiting: the notice with MAINTENANCE in reverse video, then the
  // continue prompt; Enter did not end the wait.
  const Screen& notice = fake.frames.back();
  const std::string text =
      "Data Base empty, use MAINTENANCE to create ... Press [Esc] to continue";
  EXPECT_EQ(row_text(notice, 25), text + std::string(80 - text.size(), ' '));
  // The runs follow the text: 21 columns up to MAINTENANCE, 11 for the word, 21 up to the key
  // name, 5 for [Esc]. Two more columns show that reverse video ends there, 60 in all.
  EXPECT_EQ(row_attrs(notice, 25).substr(0, 60),
            std::string(21, '.') + std::string(11, 'R') + std::string(21, '.') +
                std::string(5, 'R') + std::string(2, '.'));
  // One wait for each queued key, so Enter was consumed and a second key was still needed.
  EXPECT_EQ(fake.waits, 2);
  EXPECT_EQ(row_text(s, 25), std::string(80, ' '));
}

TEST_F(DatabaseTest, EveryRunReloadsWhileTheDatabaseIsEmpty) {
  // The first call uses one Esc to leave the empty notice. The second is a spare: had the later
  // call shown a notice as well, it would have taken that key and keys_left would be 0 instead of
  // 1.
  fake.keys({kEsc, kEsc});
  EXPECT_FALSE(check_run_ready(s));
  make_individuals_file(people(3));
  // With people loaded but nobody selected, the run would still be refused, so a selection is
  // needed for the second call to return true.
  s.settings.selected_person = 2;
  EXPECT_TRUE(check_run_ready(s));
  EXPECT_EQ(s.people.person_count, 3);
  EXPECT_EQ(fake.keys_left(), 1u);
}

TEST_F(DatabaseTest, LoadingStopsAtTheFirstRecordNotNumberedByItsPosition) {
  struct Case {
    const char* what;
    std::vector<PersonSpec> records;
    int expected_count;
  };
  std::vector<PersonSpec> broken = people(8);
  // Element 5 is the sixth record. Its 7 does not match position 6, so five people load, and
  // records 7 and 8 are left out although their own numbers are right.
  broken[5].number = 7;
  std::vector<PersonSpec> too_many = people(999);
  // These stand at positions 1000 and 1001, beyond the last table entry, and must neither be
  // stored nor overwrite entries 999 and 1.
  too_many.push_back({.number = 999, .name = "EXTRA, ONE"});
  too_many.push_back({.number = 1, .name = "EXTRA, TWO"});
  std::vector<PersonSpec> zero_first = people(3);
  zero_first[0].number = 0;
  const Case cases[] = {
      {"record 6 numbered 7", broken, 5},
      {"more than 999 records", too_many, 999},
      {"exactly 999 records", people(999), 999},
      {"first record numbered 0", zero_first, 0},
      {"one record", people(1), 1},
  };
  // The cases share one State and their order matters: the file with no valid first record comes
  // after a full load of 999, so the check of the next name also shows that old entries were
  // cleared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_individuals_file(c.records);
    load_database(s);
    EXPECT_EQ(s.people.person_count, c.expected_count);
    if (c.expected_count > 0) {
      EXPECT_EQ(s.people.person_name[c.expected_count],
                "PERSON, " + std::to_string(c.expected_count));
    }
    // After a full load the next index would be 1000, one past the end of the table.
    if (c.expected_count < kMaxIndividuals) {
      EXPECT_EQ(s.people.person_name[c.expected_count + 1], "");
    }
  }
}

TEST_F(DatabaseTest, NumbersReadByValue) {
  make_individuals_file(people(9));
  // Arguments after the file name are the record and the starting byte, both from 1, then the new
  // bytes. If either patched record number were compared as text instead of by value, loading
  // could stop early and the count would fall short of 9.
  patch_bytes("LNACLE.DB1", 2, 1, "002");     // leading zeros
  patch_bytes("LNACLE.DB1", 3, 1, "  3");     // leading blanks
  patch_bytes("LNACLE.DB1", 4, 5, "003");     // father 3
  patch_bytes("LNACLE.DB1", 4, 8, "  2");     // mother 2
  patch_bytes("LNACLE.DB1", 4, 11, " 9 ");    // spouse 9, trailing blank
  patch_bytes("LNACLE.DB1", 5, 5, "abc");     // not a number
  // This has the value -2, which cannot index a table, so the loaded entry must be 0.
  patch_bytes("LNACLE.DB1", 5, 8, "-02");     // negative
  patch_bytes("LNACLE.DB1", 5, 11, "12 ");    // beyond person_count
  // 999 would fit the arrays, but only 9 people are loaded; the limit for a relative is
  // person_count, not the table size.
  patch_bytes("LNACLE.DB1", 6, 5, "999");     // beyond person_count
  patch_bytes("LNACLE.DB1", 6, 8, "\0\0\0");  // zero bytes
  load_database(s);

  ASSERT_EQ(s.people.person_count, 9);
  EXPECT_EQ(s.people.father[4], 3);
  EXPECT_EQ(s.people.mother[4], 2);
  EXPECT_EQ(s.people.spouse[4], 9);
  EXPECT_EQ(s.people.father[5], 0);
  EXPECT_EQ(s.people.mother[5], 0);
  EXPECT_EQ(s.people.spouse[5], 0);
  EXPECT_EQ(s.people.father[6], 0);
  EXPECT_EQ(s.people.mother[6], 0);
  EXPECT_EQ(s.people.father[0], 0);
  EXPECT_EQ(s.people.person_name[0], "");
}

TEST_F(DatabaseTest, NamesAreCutAtTheFirstThreeBlanks) {
  struct Case {
    const char* what;
    std::string field;  // 26 bytes
    std::string expected;
  };
  // A run of three blanks ends the name wherever it starts, so one at the front leaves nothing.
  // Shorter runs inside are kept, yet one or two blanks at the end are still dropped, as the row
  // with 24 letters shows.
  const Case cases[] = {
      {"surname, given, blanks", "SMITH, JOHN" + std::string(15, ' '),
       "SMITH, JOHN"},
      {"three blanks inside", "SMITH   JOHN" + std::string(14, ' '), "SMITH"},
      {"two blanks inside", "SMITH  JOHN" + std::string(15, ' '),
       "SMITH  JOHN"},
      {"whole 26 bytes", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"two trailing blanks", "ABCDEFGHIJKLMNOPQRSTUVWX  ",
       "ABCDEFGHIJKLMNOPQRSTUVWX"},
      {"all blanks", std::string(26, ' '), ""},
      {"leading blanks", "   SMITH" + std::string(18, ' '), ""},
  };
  // One correctly numbered record per case, since a wrong number would stop loading before the
  // later cases were reached.
  std::vector<PersonSpec> specs = people(std::size(cases));
  make_individuals_file(specs);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The name field starts at byte 57 and is 26 wide, so each patch replaces all of it and
    // nothing of the generated name remains.
    patch_bytes("LNACLE.DB1", static_cast<int>(i + 1), 57, cases[i].field);
  }
  load_database(s);
  ASSERT_EQ(s.people.person_count, static_cast<int>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(s.people.person_name[i + 1], cases[i].expected);
  }
}

TEST_F(DatabaseTest, DamagedFilesLoadByTheRules) {
  // A short last record: its number is there, the rest reads as zero bytes.
  std::string bytes =
      make_person_record({.number = 1, .name = "ONE, A"}) +
      make_person_record({.number = 2, .father = 1, .name = "TWO, B"})
          .substr(0, 60);  // name "TWO,", then the end
  // The name starts at byte 57, so cutting at 60 keeps four of its characters, while the father
  // number in bytes 5-7 survives whole. The zero bytes read for the rest must not end up in the
  // name.
  write_file("LNACLE.DB1", bytes);
  load_database(s);
  EXPECT_EQ(s.people.person_count, 2);
  EXPECT_EQ(s.people.father[2], 1);
  EXPECT_EQ(s.people.person_name[2], "TWO,");

  // Garbage: nothing loads, nothing breaks.
  std::string garbage;
  // Forty records' worth of bytes. The first three are 0, 37 and 74, none of them a digit, so the
  // first record cannot be number 1 and loading ends at once.
  for (int i = 0; i < 82 * 40; ++i)
    garbage.push_back(static_cast<char>(i * 37));
  write_file("LNACLE.DB1", garbage);
  load_database(s);
  EXPECT_EQ(s.people.person_count, 0);
}

TEST_F(DatabaseTest, ReloadingForgetsTheOldTables) {
  std::vector<PersonSpec> five = people(5);
  // Individual 5 gets relatives so that the zeros expected after the reload prove clearing; with
  // none set, they would hold either way.
  five[4].father = 3;
  five[4].spouse = 4;
  make_individuals_file(five);
  load_database(s);
  ASSERT_EQ(s.people.person_count, 5);
  make_individuals_file(people(2));
  load_database(s);
  EXPECT_EQ(s.people.person_count, 2);
  EXPECT_EQ(s.people.father[5], 0);
  EXPECT_EQ(s.people.spouse[5], 0);
  EXPECT_EQ(s.people.person_name[5], "");
}

TEST_F(DatabaseTest, FilesAreNamedFromTheBaseName) {
  s.settings.base_name = "OTHER";
  load_database(s);
  EXPECT_EQ(s.individuals_file.name(), "OTHER.DB1");
  EXPECT_EQ(s.place_file.name(), "OTHER.DB2");
  EXPECT_TRUE(std::filesystem::exists("OTHER.DB1"));
  EXPECT_TRUE(std::filesystem::exists("OTHER.DB2"));
}

TEST_F(DatabaseTest, RunBeforeSelectLoadsAndShowsTheSelectFirstNotice) {
  make_individuals_file(people(4));
  fake.keys({kSpace, kEsc});
  EXPECT_FALSE(check_run_ready(s));
  // The load took place even though the run was refused, so a selection can follow without another
  // load.
  EXPECT_EQ(s.people.person_count, 4);
  const Screen& notice = fake.frames.back();
  const std::string text =
      "Use SELECT option before RUN ... Press [Esc] to continue";
  EXPECT_EQ(row_text(notice, 25), text + std::string(80 - text.size(), ' '));
  EXPECT_EQ(row_attrs(notice, 25).substr(0, 11), "....RRRRRR.");
  EXPECT_EQ(row_text(s, 25), std::string(80, ' '));
}

TEST_F(DatabaseTest, ALoadedDatabaseIsNotReloaded) {
  make_individuals_file(people(4));
  s.settings.selected_person = 1;
  EXPECT_TRUE(check_run_ready(s));
  // The file now holds six people, so a count that stays at 4 shows the second call kept the
  // tables in memory.
  make_individuals_file(people(6));
  EXPECT_TRUE(check_run_ready(s));
  EXPECT_EQ(s.people.person_count, 4);
  EXPECT_EQ(fake.waits, 0);
}

TEST_F(DatabaseTest, ReadPersonRecordGivesTheStoredFields) {
  make_individuals_file({
      {.number = 1, .name = "ONE, A"},
      {.number = 2,
       .sex = '2',
       .father = 1,
       .marriage_sequence = '2',
       .birth_place = 17,
       .birth_date = "04JUN1890",
       .death_date = "",
       .name = "TWO, B"},
  });
  load_database(s);
  // Fields the tables do not hold, such as sex, dates and places, are reached through the record
  // itself.
  PersonRecord r = read_person_record(s, 2);
  EXPECT_EQ(r.sex(), '2');
  EXPECT_TRUE(r.is_further_marriage());
  EXPECT_EQ(r.number(PersonField::birth_place_record), 17);
  EXPECT_EQ(r.field(PersonField::birth_date), "04JUN1890");
  EXPECT_EQ(r.field(PersonField::death_date), std::string(9, ' '));
  EXPECT_EQ(r.field(PersonField::name), "TWO, B" + std::string(20, ' '));

  // Numbers past the end of the file or below 1 give a full-length record of zero bytes, in which
  // number fields read as 0.
  EXPECT_EQ(read_person_record(s, 3).bytes, std::string(82, '\0'));
  EXPECT_EQ(read_person_record(s, 0).bytes, std::string(82, '\0'));
}

}  // namespace

}  // namespace lin
