#include "maintain/edit_operations.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <vector>

#include "family/undo_journal.h"
#include "maintain/edit_fixtures.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// The Ash family: John and Mary married in York in June 1885, their son
// Tom born in Leeds, and Jane Cole, unrelated.
std::vector<PersonSpec> ash_family() {
  return {
      {.number = 1,
       .sex = '1',
       .spouse = 2,
       .marriage_place = 2,
       .marriage_date = "  Jun1885",
       .name = "Ash, John"},
      {.number = 2,
       .sex = '2',
       .spouse = 1,
       .marriage_place = 2,
       .marriage_date = "  Jun1885",
       .name = "Bell, Mary"},
      {.number = 3,
       .sex = '1',
       .father = 1,
       .mother = 2,
       .birth_place = 1,
       .birth_date = "12Mar1890",
       .name = "Ash, Tom"},
      {.number = 4, .sex = '2', .name = "Cole, Jane"},
  };
}

// John Ash married three times; Tom is the son of his second marriage.
std::vector<PersonSpec> thrice_married() {
  return {
      {.number = 1, .sex = '1', .spouse = 4, .name = "Ash, John"},
      {.number = 2,
       .sex = '1',
       .spouse = 5,
       .marriage_sequence = '2',
       .name = "Ash, John"},
      {.number = 3,
       .sex = '1',
       .spouse = 6,
       .marriage_sequence = '3',
       .name = "Ash, John"},
      {.number = 4, .sex = '2', .spouse = 1, .name = "Bell, Mary"},
      {.number = 5, .sex = '2', .spouse = 2, .name = "Cole, Jane"},
      {.number = 6, .sex = '2', .spouse = 3, .name = "Dent, Rose"},
      {.number = 7, .sex = '1', .father = 2, .mother = 5, .name = "Ash, Tom"},
  };
}

void make_ash_family() {
  make_individuals_file(ash_family());
  make_place_file({"Leeds", "York"});
}

PersonEdit named(const char* name, char sex) {
  PersonEdit e;
  e.name = name;
  e.sex = sex;
  return e;
}

struct Case {
  const char* what;
  std::vector<PersonSpec> people;
  std::vector<std::string> places;
  ChangeResult (*edit)();
  std::string message;
  int person;
  std::vector<PersonSpec> after;
  std::vector<std::string> places_after;
};

struct EditOperations : testing::Test {};

TEST_F(EditOperations, WriteTheFilesTheRulesAsk) {
  const std::vector<std::string> places = {"Leeds", "York"};
  const Case cases[] = {
      {"an append, with a new place and a typed date",
       ash_family(),
       places,
       [] {
         PersonEdit e = named("Ash, Lucy", 'F');
         e.birth_date = "3.4.1892";
         e.birth_place = PlaceEntry{0, "Whitby"};
         e.father = 1;
         e.mother = 2;
         return add_person(e);
       },
       "added 5 Ash, Lucy",
       5,
       [] {
         auto p = ash_family();
         p.push_back({.number = 5,
                      .sex = '2',
                      .father = 1,
                      .mother = 2,
                      .birth_place = 3,
                      .birth_date = " 3Apr1892",
                      .name = "Ash, Lucy"});
         return p;
       }(),
       {"Leeds", "York", "Whitby"}},
      {"a parent added after the child moves up to just before him",
       ash_family(),
       places,
       [] {
         ChangeResult added = add_person(named("Ash, Henry", 'M'));
         if (added.person != 5) return added;
         PersonEdit e;
         e.father = 5;
         return change_person(1, e);
       },
       "changed 2 Ash, John; 4 other records renumbered",
       2,
       {{.number = 1, .sex = '1', .name = "Ash, Henry"},
        {.number = 2,
         .sex = '1',
         .father = 1,
         .spouse = 3,
         .marriage_place = 2,
         .marriage_date = "  Jun1885",
         .name = "Ash, John"},
        {.number = 3,
         .sex = '2',
         .spouse = 2,
         .marriage_place = 2,
         .marriage_date = "  Jun1885",
         .name = "Bell, Mary"},
        {.number = 4,
         .sex = '1',
         .father = 2,
         .mother = 3,
         .birth_place = 1,
         .birth_date = "12Mar1890",
         .name = "Ash, Tom"},
        {.number = 5, .sex = '2', .name = "Cole, Jane"}},
       places},
      {"a further marriage goes in the middle, after the person's record",
       ash_family(),
       places,
       [] {
         PersonEdit e;
         e.spouse = 4;
         e.marriage_date = "1895";
         e.marriage_place = PlaceEntry{0, "york"};  // no such text: new
         return marry_person(1, e);
       },
       "added a marriage record for 2 Ash, John, married to 5 Cole, Jane; "
       "3 other records renumbered",
       2,
       {{.number = 1,
         .sex = '1',
         .spouse = 3,
         .marriage_place = 2,
         .marriage_date = "  Jun1885",
         .name = "Ash, John"},
        {.number = 2,
         .sex = '1',
         .spouse = 5,
         .marriage_sequence = '2',
         .marriage_place = 3,
         .marriage_date = "     1895",
         .name = "Ash, John"},
        {.number = 3,
         .sex = '2',
         .spouse = 1,
         .marriage_place = 2,
         .marriage_date = "  Jun1885",
         .name = "Bell, Mary"},
        {.number = 4,
         .sex = '1',
         .father = 1,
         .mother = 3,
         .birth_place = 1,
         .birth_date = "12Mar1890",
         .name = "Ash, Tom"},
        {.number = 5,
         .sex = '2',
         .spouse = 2,
         .marriage_place = 3,
         .marriage_date = "     1895",
         .name = "Cole, Jane"}},
       {"Leeds", "York", "york"}},
      {"a married spouse gets a further record after YES",
       ash_family(),
       places,
       [] {
         PersonEdit e;
         e.spouse = 1;
         e.marriage_date = "abt 1900";
         ChangeResult asked = change_person(4, e);
         if (asked.outcome != EditOutcome::kAsk) return asked;
         return change_person(4, e, EditOptions{.yes = true});
       },
       "changed 5 Cole, Jane; 2 other records renumbered",
       5,
       {{.number = 1,
         .sex = '1',
         .spouse = 3,
         .marriage_place = 2,
         .marriage_date = "  Jun1885",
         .name = "Ash, John"},
        {.number = 2,
         .sex = '1',
         .spouse = 5,
         .marriage_sequence = '2',
         .marriage_date = "abt. 1900",
         .name = "Ash, John"},
        {.number = 3,
         .sex = '2',
         .spouse = 1,
         .marriage_place = 2,
         .marriage_date = "  Jun1885",
         .name = "Bell, Mary"},
        {.number = 4,
         .sex = '1',
         .father = 1,
         .mother = 3,
         .birth_place = 1,
         .birth_date = "12Mar1890",
         .name = "Ash, Tom"},
        {.number = 5,
         .sex = '2',
         .spouse = 2,
         .marriage_date = "abt. 1900",
         .name = "Cole, Jane"}},
       places},
      {"a new spouse names the person back; the old spouse is unmarried",
       ash_family(),
       places,
       [] {
         PersonEdit e;
         e.spouse = 4;
         e.marriage_date = "bef 1889";
         return change_person(1, e);
       },
       "changed 1 Ash, John",
       1,
       {{.number = 1,
         .sex = '1',
         .spouse = 4,
         .marriage_place = 2,
         .marriage_date = "bef. 1889",
         .name = "Ash, John"},
        {.number = 2, .sex = '2', .name = "Bell, Mary"},
        {.number = 3,
         .sex = '1',
         .father = 1,
         .mother = 2,
         .birth_place = 1,
         .birth_date = "12Mar1890",
         .name = "Ash, Tom"},
        {.number = 4,
         .sex = '2',
         .spouse = 1,
         .marriage_place = 2,
         .marriage_date = "bef. 1889",
         .name = "Cole, Jane"}},
       places},
      {"a delete of a parent: the child keeps the other parent",
       ash_family(),
       places,
       [] { return delete_person(1); },
       "deleted 1 Ash, John; 3 other records renumbered",
       0,
       {{.number = 1, .sex = '2', .name = "Bell, Mary"},
        {.number = 2,
         .sex = '1',
         .mother = 1,
         .birth_place = 1,
         .birth_date = "12Mar1890",
         .name = "Ash, Tom"},
        {.number = 3, .sex = '2', .name = "Cole, Jane"}},
       places},
      {"a delete of a person with three marriages",
       thrice_married(),
       {},
       [] { return delete_person(2); },
       "deleted 2 Ash, John with 3 records; 4 other records renumbered",
       0,
       {{.number = 1, .sex = '2', .name = "Bell, Mary"},
        {.number = 2, .sex = '2', .name = "Cole, Jane"},
        {.number = 3, .sex = '2', .name = "Dent, Rose"},
        {.number = 4, .sex = '1', .mother = 2, .name = "Ash, Tom"}},
       {}},
      {"a delete of one marriage record of three",
       thrice_married(),
       {},
       [] { return delete_person(2, DeleteScope::kRecord); },
       "deleted marriage record 2 of Ash, John; 5 other records renumbered",
       0,
       {{.number = 1, .sex = '1', .spouse = 3, .name = "Ash, John"},
        {.number = 2,
         .sex = '1',
         .spouse = 5,
         .marriage_sequence = '2',
         .name = "Ash, John"},
        {.number = 3, .sex = '2', .spouse = 1, .name = "Bell, Mary"},
        {.number = 4, .sex = '2', .name = "Cole, Jane"},
        {.number = 5, .sex = '2', .spouse = 2, .name = "Dent, Rose"},
        {.number = 6, .sex = '1', .mother = 4, .name = "Ash, Tom"}},
       {}},
      {"a delete leaves a stray further-marriage record of another name",
       // Cole's further-marriage record, from elsewhere, after Ash's: the
       // charts take it as no record of Ash's, and so does the delete.
       {{.number = 1, .sex = '2', .name = "Ash, Ann"},
        {.number = 2,
         .sex = '1',
         .marriage_sequence = '2',
         .name = "Cole, Tom"}},
       {},
       [] { return delete_person(1); },
       "deleted 1 Ash, Ann; 1 other record renumbered",
       0,
       {{.number = 1,
         .sex = '1',
         .marriage_sequence = '2',
         .name = "Cole, Tom"}},
       {}},
      {"a name change reaches every record of the person",
       thrice_married(),
       {},
       [] {
         PersonEdit e;
         e.name = "Ashe, John";
         e.birth_date = "1850";
         return change_person(3, e);
       },
       "changed 3 Ashe, John",
       3,
       [] {
         auto p = thrice_married();
         for (int k = 0; k < 3; ++k) {
           p[k].name = "Ashe, John";
           p[k].birth_date = "     1850";
         }
         return p;
       }(),
       {}},
      {"a place merge moves every reference and closes the gap",
       ash_family(),
       {"Leedes", "Leeds", "York"},
       [] { return merge_place(1, 2); },
       "merged place 1 Leedes into 2 Leeds",
       0,
       [] {
         auto p = ash_family();
         p[0].marriage_place = p[1].marriage_place = 1;
         return p;
       }(),
       {"Leeds", "York"}},
      {"a renamed place",
       ash_family(),
       places,
       [] { return rename_place(2, "York, Yorkshire"); },
       "renamed place 2 York to York, Yorkshire",
       0,
       ash_family(),
       {"Leeds", "York, Yorkshire"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    make_individuals_file(c.people);
    make_place_file(c.places);
    ChangeResult r = c.edit();
    EXPECT_EQ(r.outcome, EditOutcome::kDone);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.person, c.person);
    EXPECT_EQ(read_file("LNACLE.DB1"), stored_individuals(c.after));
    EXPECT_EQ(read_file("LNACLE.DB2"), stored_places(c.places_after));
  }
}

TEST_F(EditOperations, RefuseWhatBreaksTheRulesAndChangeNothing) {
  struct Refusal {
    const char* what;
    ChangeResult (*edit)();
    EditOutcome outcome;
    std::string message;
  };
  const Refusal cases[] = {
      {"a father who descends from the child",
       [] {
         PersonEdit e;
         e.father = 3;
         return change_person(1, e);
       },
       EditOutcome::kRefused,
       "refused: 3 Ash, Tom cannot be the father of 1 Ash, John: 3 descends "
       "from 1"},
      {"one's own mother",
       [] {
         PersonEdit e;
         e.mother = 3;
         return change_person(3, e);
       },
       EditOutcome::kRefused, "refused: 3 Ash, Tom cannot be their own mother"},
      {"a day the month does not have",
       [] {
         PersonEdit e = named("Ash, Lucy", 'F');
         e.birth_date = "29 Feb 1891";
         return add_person(e);
       },
       EditOutcome::kRefused,
       "refused: birth date: there is no day 29 in Feb 1891"},
      {"a name too long",
       [] { return add_person(named("Ashworth-Smythe, Anne Louisa", 'F')); },
       EditOutcome::kRefused, "refused: the name has more than 26 characters"},
      {"a new individual without a name", [] { return add_person({}); },
       EditOutcome::kRefused, "refused: a new individual needs a name"},
      {"a record that is not there", [] { return delete_person(5); },
       EditOutcome::kRefused, "refused: there is no record 5"},
      {"a spouse who is the person",
       [] {
         PersonEdit e;
         e.spouse = 3;
         return marry_person(3, e);
       },
       EditOutcome::kRefused, "refused: 3 Ash, Tom cannot marry themself"},
      {"a place merged into itself", [] { return merge_place(1, 1); },
       EditOutcome::kRefused, "refused: a place cannot be merged into itself"},
      {"a married spouse, without the answer YES",
       [] {
         PersonEdit e;
         e.spouse = 2;
         return change_person(4, e);
       },
       EditOutcome::kAsk,
       "2 Bell, Mary is married to 1 Ash, John on every record; add a further "
       "marriage record for Bell, Mary?"},
      {"nothing to undo", [] { return undo_change(); }, EditOutcome::kRefused,
       "refused: there is no change to undo"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    make_individuals_file(ash_family());
    make_place_file({"Leeds", "York"});
    const std::string db1 = read_file("LNACLE.DB1");
    ChangeResult r = c.edit();
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(read_file("LNACLE.DB1"), db1);
    EXPECT_EQ(read_file("LNACLE.DB2"), stored_places({"Leeds", "York"}));
    EXPECT_EQ(read_file(kUndoJournalFileName), "");
  }
}

TEST_F(EditOperations, RefuseARecordPastTheLimits) {
  TempFolder folder;
  std::vector<PersonSpec> people;
  for (int k = 1; k <= 999; ++k)
    people.push_back({.number = k, .sex = '1', .name = "Ash, John"});
  make_individuals_file(people);
  EXPECT_EQ(add_person(named("Ash, Lucy", 'F')).message,
            "refused: the database holds 999 records, the most it can");
  EXPECT_EQ(marry_person(1, {}).message,
            "refused: the database holds 999 records, the most it can");

  people.resize(9);
  for (int k = 1; k < 9; ++k) people[k].marriage_sequence = '1' + k;
  make_individuals_file(people);
  EXPECT_EQ(marry_person(4, {}).message,
            "refused: 4 Ash, John has 9 records, the most one person can have");
}

TEST_F(EditOperations, RefuseASpousesFurtherRecordPastTheLimit) {
  // 998 records: the new person fits, a further record for the spouse
  // would not.
  TempFolder folder;
  std::vector<PersonSpec> people;
  for (int k = 1; k <= 998; ++k)
    people.push_back({.number = k, .sex = '1', .name = "Ash, John"});
  people[0] = {.number = 1, .sex = '1', .spouse = 2, .name = "Ash, John"};
  people[1] = {.number = 2, .sex = '2', .spouse = 1, .name = "Bell, Mary"};
  make_individuals_file(people);
  const std::string db1 = read_file("LNACLE.DB1");
  PersonEdit e = named("Cole, Tom", 'M');
  e.spouse = 2;
  EditOptions yes;
  yes.yes = true;
  EXPECT_EQ(add_person(e, yes).message,
            "refused: a further marriage record for 2 Bell, Mary would be "
            "record 1000, past the most the database can hold");
  EXPECT_EQ(read_file("LNACLE.DB1"), db1);
}

TEST_F(EditOperations, AChangeThatChangesNothingWritesNothing) {
  TempFolder folder;
  make_ash_family();
  const std::string db1 = read_file("LNACLE.DB1");
  // The whole form of a record, given back as shown.
  ChangeResult r = change_person(3, person_form(read_family(), 3));
  EXPECT_EQ(r.outcome, EditOutcome::kDone);
  EXPECT_EQ(r.message, "nothing changed for 3 Ash, Tom");
  EXPECT_EQ(r.person, 3);
  EXPECT_EQ(read_file("LNACLE.DB1"), db1);
  EXPECT_EQ(undo_info().depth, 0);
  EXPECT_EQ(rename_place(2, "York").message, "nothing changed");
}

TEST_F(EditOperations, AnUnreadableDatabaseIsNeverWrittenOver) {
  TempFolder folder;
  make_ash_family();
  patch_bytes("LNACLE.DB1", 3, 1, "007");
  const std::string db1 = read_file("LNACLE.DB1");
  ChangeResult r = add_person(named("Ash, Lucy", 'F'));
  EXPECT_EQ(r.outcome, EditOutcome::kFailed);
  EXPECT_EQ(r.message, "LNACLE.DB1: record 3 does not carry its own number");
  EXPECT_EQ(read_file("LNACLE.DB1"), db1);
}

TEST_F(EditOperations, UndoTakesBackSavedChangesInTurn) {
  TempFolder folder;
  make_ash_family();
  const std::string db1 = read_file("LNACLE.DB1");
  EXPECT_EQ(undo_info().depth, 0);

  EXPECT_EQ(add_person(named("Ash, Lucy", 'F')).outcome, EditOutcome::kDone);
  const std::string with_lucy = read_file("LNACLE.DB1");
  PersonEdit e;
  e.father = 1;
  EXPECT_EQ(change_person(5, e).outcome, EditOutcome::kDone);
  EXPECT_EQ(merge_place(2, 1).outcome, EditOutcome::kDone);
  UndoInfo info = undo_info();
  EXPECT_EQ(info.depth, 3);
  EXPECT_EQ(info.change, "merged place 2 York into 1 Leeds");

  EXPECT_EQ(undo_change().message,
            "took back: merged place 2 York into 1 Leeds");
  EXPECT_EQ(read_file("LNACLE.DB2"), stored_places({"Leeds", "York"}));
  EXPECT_EQ(undo_change().message, "took back: changed 5 Ash, Lucy");
  EXPECT_EQ(read_file("LNACLE.DB1"), with_lucy);
  EXPECT_EQ(undo_info().change, "added 5 Ash, Lucy");
  EXPECT_EQ(undo_change().outcome, EditOutcome::kDone);
  // The database as it was, byte for byte.
  EXPECT_EQ(read_file("LNACLE.DB1"), db1);
  EXPECT_EQ(undo_info().depth, 0);
  EXPECT_EQ(undo_change().outcome, EditOutcome::kRefused);
}

TEST_F(EditOperations, UndoPutsBackTheBytesTheChangeReplaced) {
  // The fixture pads numbers with blanks, as older files do; the writer
  // stores leading zeros. Undo gives back the file as it was, not as the
  // writer would have written it.
  TempFolder folder;
  make_ash_family();
  const std::string db1 = read_file("LNACLE.DB1");
  const std::string db2 = read_file("LNACLE.DB2");
  ASSERT_NE(db1, stored_individuals(ash_family()));
  PersonEdit e;
  e.death_date = "1950";
  ASSERT_EQ(change_person(3, e).outcome, EditOutcome::kDone);
  ASSERT_EQ(merge_place(2, 1).outcome, EditOutcome::kDone);
  EXPECT_EQ(undo_info().depth, 2);
  ASSERT_EQ(undo_change().outcome, EditOutcome::kDone);
  ASSERT_EQ(undo_change().outcome, EditOutcome::kDone);
  EXPECT_EQ(read_file("LNACLE.DB1"), db1);
  EXPECT_EQ(read_file("LNACLE.DB2"), db2);
}

TEST_F(EditOperations, UndoReachesBackAFixedNumberOfChanges) {
  TempFolder folder;
  make_ash_family();
  for (int k = 0; k < 3 * kUndoDepth; ++k) {
    PersonEdit e;
    e.birth_date = std::to_string(1800 + k);
    ASSERT_EQ(change_person(4, e).outcome, EditOutcome::kDone);
    EXPECT_EQ(undo_info().depth, std::min(k + 1, kUndoDepth));
  }
  for (int k = 0; k < kUndoDepth; ++k)
    EXPECT_EQ(undo_change().outcome, EditOutcome::kDone);
  EXPECT_EQ(undo_info().depth, 0);
  EXPECT_EQ(read_family().people[3].birth_date,
            "     " + std::to_string(1800 + 2 * kUndoDepth - 1));
}

TEST_F(EditOperations, ADatabaseReplacedByOtherMeansEndsTheUndo) {
  TempFolder folder;
  make_ash_family();
  ASSERT_EQ(delete_person(4).outcome, EditOutcome::kDone);
  make_individuals_file(thrice_married());  // as an import would
  EXPECT_EQ(undo_info().depth, 0);
  EXPECT_EQ(undo_change().outcome, EditOutcome::kRefused);
  EXPECT_EQ(read_file("LNACLE.DB1").size(), 7u * 82);
}

TEST_F(EditOperations, AnInterruptedSaveLeavesTheOldFilesAndAnUndoThatFits) {
  TempFolder folder;
  make_ash_family();
  const std::string original = read_file("LNACLE.DB1");
  ASSERT_EQ(delete_person(4).outcome, EditOutcome::kDone);
  const std::string db1 = read_file("LNACLE.DB1");
  // A save stopped after its journal entry, before the database was
  // written, and a torn entry after it.
  FamilyDatabase now = read_family();
  FamilyDatabase changed = now;
  changed.people[0].name = "Ashe, John";
  journal_change(DatabaseLock(), database_image(now), database_image(changed),
                 "changed 1 Ashe, John");
  write_file(kUndoJournalFileName,
             read_file(kUndoJournalFileName) + "LNUNDO1 5 82 0 0");
  EXPECT_EQ(read_file("LNACLE.DB1"), db1);
  EXPECT_EQ(undo_info().depth, 1);
  EXPECT_EQ(undo_info().change, "deleted 4 Cole, Jane");

  PersonEdit e;
  e.sex = 'F';
  ASSERT_EQ(change_person(3, e).outcome, EditOutcome::kDone);
  EXPECT_EQ(undo_info().depth, 2);
  EXPECT_EQ(undo_change().outcome, EditOutcome::kDone);
  EXPECT_EQ(read_file("LNACLE.DB1"), db1);
  EXPECT_EQ(undo_change().message, "took back: deleted 4 Cole, Jane");
  EXPECT_EQ(read_file("LNACLE.DB1"), original);
}

TEST_F(EditOperations, AScreensSaveGoesOnlyOntoWhatItShowed) {
  struct ScreenSave {
    const char* what;
    ChangeResult (*other)();  // another program's change meanwhile
    ChangeResult (*save)(const FamilyDatabase& seen);
    EditOutcome outcome;
    std::string message;
    int person;
  };
  const ScreenSave cases[] = {
      {"a change elsewhere that moves no one",
       [] { return add_person(named("Dent, Rose", 'F')); },
       [](const FamilyDatabase& seen) {
         PersonEdit e;
         e.death_date = "1950";
         return change_person(3, e, {}, &seen);
       },
       EditOutcome::kDone, "changed 3 Ash, Tom", 3},
      {"the record renumbered", [] { return delete_person(1); },
       [](const FamilyDatabase& seen) {
         PersonEdit e;
         e.death_date = "1950";
         return change_person(3, e, {}, &seen);
       },
       EditOutcome::kStale,
       "another program changed the Data Base: Ash, Tom is now record 2; "
       "nothing was changed",
       2},
      {"the record itself changed",
       [] {
         PersonEdit e;
         e.sex = 'F';
         return change_person(3, e);
       },
       [](const FamilyDatabase& seen) {
         PersonEdit e;
         e.death_date = "1950";
         return change_person(3, e, {}, &seen);
       },
       EditOutcome::kStale,
       "another program changed the Data Base: Ash, Tom's record was "
       "changed; nothing was changed",
       3},
      {"the father chosen is someone else now", [] { return delete_person(1); },
       [](const FamilyDatabase& seen) {
         PersonEdit e = named("Ash, Lucy", 'F');
         e.father = 1;
         return add_person(e, {}, &seen);
       },
       EditOutcome::kStale,
       "another program changed the Data Base: record 1, the father, no "
       "longer holds Ash, John; nothing was changed",
       0},
      {"the individual deleted is gone", [] { return delete_person(4); },
       [](const FamilyDatabase& seen) {
         return delete_person(4, DeleteScope::kIndividual, &seen);
       },
       EditOutcome::kStale,
       "another program changed the Data Base: Cole, Jane is no longer in "
       "it; nothing was changed",
       0},
      {"the place renamed was merged away", [] { return merge_place(1, 2); },
       [](const FamilyDatabase& seen) {
         return rename_place(2, "Jorvik", &seen);
       },
       EditOutcome::kStale,
       "another program changed the Data Base: place 2 is no longer York; "
       "nothing was changed",
       0},
  };
  for (const ScreenSave& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    make_ash_family();
    const FamilyDatabase seen = read_family();
    ASSERT_EQ(c.other().outcome, EditOutcome::kDone);
    const std::string db1 = read_file("LNACLE.DB1");
    const std::string db2 = read_file("LNACLE.DB2");
    const ChangeResult r = c.save(seen);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.person, c.person);
    if (c.outcome != EditOutcome::kDone) {
      EXPECT_EQ(read_file("LNACLE.DB1"), db1);
      EXPECT_EQ(read_file("LNACLE.DB2"), db2);
    }
  }

  // An undo asked about one change takes back no other.
  TempFolder folder;
  make_ash_family();
  ASSERT_EQ(delete_person(4).outcome, EditOutcome::kDone);
  const UndoInfo asked = undo_info();
  ASSERT_EQ(asked.change, "deleted 4 Cole, Jane");
  ASSERT_EQ(add_person(named("Dent, Rose", 'F')).outcome, EditOutcome::kDone);
  const std::string db1 = read_file("LNACLE.DB1");
  EXPECT_EQ(undo_change(&asked.seen).outcome, EditOutcome::kStale);
  EXPECT_EQ(read_file("LNACLE.DB1"), db1);
  EXPECT_EQ(undo_info().change, "added 4 Dent, Rose");
}

// Runs EDIT in a child process made ready by PREPARE and answers the
// child's exit status: 0 when the edit failed with MESSAGE.
template <typename Prepare>
int failed_in_child(const std::string& message, ChangeResult (*edit)(),
                    Prepare prepare) {
  pid_t child = fork();
  if (child == 0) {
    if (!prepare()) _exit(3);
    ChangeResult r = edit();
    _exit(r.outcome == EditOutcome::kFailed && r.message == message ? 0 : 1);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(EditOperations, AFailedSaveLeavesTheOldFilesAndJournal) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to take another user's id";
  struct FailingSave {
    const char* what;
    std::string message;
    bool (*prepare)();
  };
  const FailingSave cases[] = {
      {"the writer fails once the journal has the entry: a user who may not "
       "make files in the folder, where the journal takes anyone's writes",
       "not saved: LNACLE.DB1: Permission denied",
       [] { return setgid(65534) == 0 && setuid(65534) == 0; }},
      {"the journal cannot grow: a full disk, as a file size limit",
       "not saved: LNACLE.UND: File too large",
       [] {
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit limit{400, 400};
         return setrlimit(RLIMIT_FSIZE, &limit) == 0;
       }},
  };
  for (const FailingSave& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    make_ash_family();
    ASSERT_EQ(delete_person(4).outcome, EditOutcome::kDone);
    const std::string db1 = read_file("LNACLE.DB1");
    const std::string journal = read_file(kUndoJournalFileName);
    ASSERT_GT(journal.size(), 400u);
    chmod(kUndoJournalFileName, 0666);
    chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(failed_in_child(
                  c.message, [] { return delete_person(1); }, c.prepare),
              0);
    EXPECT_EQ(read_file("LNACLE.DB1"), db1);
    EXPECT_EQ(read_file(kUndoJournalFileName), journal);
    EXPECT_EQ(undo_info().change, "deleted 4 Cole, Jane");
  }
}

TEST_F(EditOperations, UndoInAFolderThatCannotBeWrittenSaysWhy) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to take another user's id";
  TempFolder folder;
  make_ash_family();
  ASSERT_EQ(delete_person(4).outcome, EditOutcome::kDone);
  const std::string db1 = read_file("LNACLE.DB1");
  const std::string journal = read_file(kUndoJournalFileName);
  chmod(folder.path().c_str(), 0755);
  chmod(kUndoJournalFileName, 0644);
  // Another user reads the journal and the files but may write neither.
  EXPECT_EQ(failed_in_child(
                "not undone: LNACLE.DB1: Permission denied",
                [] {
                  if (undo_info().change != "deleted 4 Cole, Jane")
                    return ChangeResult{};
                  return undo_change();
                },
                [] { return setgid(65534) == 0 && setuid(65534) == 0; }),
            0);
  EXPECT_EQ(read_file("LNACLE.DB1"), db1);
  EXPECT_EQ(read_file(kUndoJournalFileName), journal);
}

}  // namespace
}  // namespace lin
