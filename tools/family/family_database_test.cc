/*
 * Round-trips a small database through write_family and read_family, then checks that absent files
 * give an empty model and that four kinds of damaged person file are refused. A TempFolder comes
 * first in each case because both functions work on the current folder.
 */
#include "family/family_database.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace lin {
namespace {

PersonFields person(int n, const std::string& name) {
  PersonFields f;
  f.number = n;
  f.name = name;
  return f;
}

TEST(FamilyDatabase, ReadsWhatItWrites) {
  TempFolder folder;
  FamilyDatabase db;
  db.places = {"Leeds", "York"};
  PersonFields a = person(1, "Ashby, Tom");
  a.sex = '1';
  a.birth_place = 2;
  a.birth_date = "12Mar1890";
  PersonFields b = person(2, "Ashby, Ann");
  b.father = 1;
  db.people = {a, b};
  write_family(db);
  FamilyDatabase back = read_family();
  ASSERT_EQ(back.people.size(), 2u);
  // Names come back blank-padded to 26 characters: the 10 of "Ashby, Tom" and 16 blanks.
  EXPECT_EQ(back.people[0].name, "Ashby, Tom" + std::string(16, ' '));
  EXPECT_EQ(back.people[0].birth_place, 2);
  EXPECT_EQ(back.people[0].birth_date, "12Mar1890");
  EXPECT_EQ(back.people[1].father, 1);
  EXPECT_EQ(back.places[1], "York" + std::string(16, ' '));
  // The models themselves differ in padding, so the comparison is made on their encoded records.
  EXPECT_EQ(encode_person_records(back), encode_person_records(db));
}

TEST(FamilyDatabase, MissingFilesAreAnEmptyDatabase) {
  TempFolder folder;
  FamilyDatabase db = read_family();
  EXPECT_TRUE(db.people.empty());
  EXPECT_TRUE(db.places.empty());
}

TEST(FamilyDatabase, RefusesDamagedFiles) {
  struct Case {
    const char* what;
    std::string db1;
  };
  const std::string good = encode_person_record(person(1, "A"));
  PersonFields dangling = person(1, "A");
  // Record 1 is the only one in the file, so father 2 points past the end.
  dangling.father = 2;
  PersonFields no_place = person(1, "A");
  // These cases write no LNACLE.DB2, so the place list is empty and even place 1 points nowhere.
  no_place.death_place = 1;
  const Case cases[] = {
      {"cut short", good.substr(0, 40)},
      {"wrong number", encode_person_record(person(2, "A"))},
      {"dangling parent", encode_person_record(dangling)},
      {"missing place", encode_person_record(no_place)},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    write_file("LNACLE.DB1", c.db1);
    EXPECT_THROW(read_family(), FamilyFileError) << c.what;
  }
}

}  // namespace
}  // namespace lin
