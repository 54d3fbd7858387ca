#include "maintain/family_lookup.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lin {
namespace {

FamilyDatabase family() {
  FamilyDatabase db;
  const char* names[] = {"Ash, John", "Ash, John", "Ash, Johnny", "ash, Ann",
                         "Bell, Mary"};
  const char sequences[] = {'1', '2', '1', '1', '1'};
  for (int k = 0; k < 5; ++k) {
    PersonFields f;
    f.number = k + 1;
    f.name =
        std::string(names[k]) + std::string(26 - std::strlen(names[k]), ' ');
    f.marriage_sequence = sequences[k];
    db.people.push_back(f);
  }
  db.places = {"Newton Abbot        ", "Newton              ",
               "Little Newton       ", "York                "};
  return db;
}

TEST(FindIndividual, PicksOneFirstRecordAsTheReportsDo) {
  struct Case {
    const char* text;
    int person;
    std::vector<int> candidates;
  };
  const Case cases[] = {
      {"Ash, John", 1, {}},  // given whole: wins over "Ash, Johnny"
      {"John", 0, {1, 3}},   // the further record 2 is not a candidate
      {"Johnny", 3, {}},    {"ash", 4, {}},  // exact case first
      {"ASH, ANN", 4, {}},                   // then any case
      {"2", 2, {}},                          // a number names any record
      {"007", 0, {}},       {"0005", 5, {}}, {"Smith", 0, {}}, {"", 0, {}},
  };
  const FamilyDatabase db = family();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PersonLookup found = find_individual(db, c.text);
    EXPECT_EQ(found.person, c.person);
    EXPECT_EQ(found.candidates, c.candidates);
  }
  EXPECT_EQ(individual_records(db, 2), (std::vector<int>{1, 2}));
  EXPECT_EQ(individual_records(db, 3), (std::vector<int>{3}));
}

// Names and places as the records hold them, in code page 437.
FamilyDatabase accented_family() {
  FamilyDatabase db;
  const char* names[] = {"M\x81ller, Anna", "Muller, Hans", "Zieli\xA4ski, Jan",
                         "Strasser, Eva"};
  for (int k = 0; k < 4; ++k) {
    PersonFields f;
    f.number = k + 1;
    f.name =
        std::string(names[k]) + std::string(26 - std::strlen(names[k]), ' ');
    f.marriage_sequence = '1';
    db.people.push_back(f);
  }
  db.places = {"Krak\xA2w, Poland     ", "Krakow, Iowa        ",
               "M\x81nchen             "};
  return db;
}

TEST(FindIndividual, IgnoresCaseAndAccentsThroughTheUnicodeForm) {
  struct Case {
    const char* text;  // as typed, in code page 437
    int person;
    std::vector<int> candidates;
  };
  const Case cases[] = {
      {"M\x81ller", 1, {}},        // as written first
      {"muller", 0, {1, 2}},       // then folded: both, the list
      {"m\x9aLLER, ANNA", 1, {}},  // "mÜLLER, ANNA"
      {"zielinski", 3, {}},        // ñ folds to n
      {"STRA\xE1" "ER", 4, {}},       // "STRAßER" is "strasser"
      {"Kowalski", 0, {}},
  };
  const FamilyDatabase db = accented_family();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PersonLookup found = find_individual(db, c.text);
    EXPECT_EQ(found.person, c.person);
    EXPECT_EQ(found.candidates, c.candidates);
  }
  EXPECT_EQ(matching_places(db, "KRAKOW"), (std::vector<int>{1, 2}));
  EXPECT_EQ(matching_places(db, "krakow, poland"), (std::vector<int>{1}));
  EXPECT_EQ(matching_places(db, "munchen"), (std::vector<int>{3}));
}

TEST(MatchingPlaces, PutsTheEqualTextFirst) {
  const FamilyDatabase db = family();
  EXPECT_EQ(matching_places(db, "newton"), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(matching_places(db, "York  "), (std::vector<int>{4}));
  EXPECT_EQ(matching_places(db, ""), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(place_with_text(db, "Newton"), 2);
  EXPECT_EQ(place_with_text(db, "newton"), 0);
  EXPECT_EQ(place_name(db, 3), "Little Newton");
  EXPECT_EQ(place_name(db, 9), "");
  FamilyDatabase used = db;
  used.people[0].birth_place = used.people[1].birth_place = 4;
  used.people[1].marriage_place = 4;
  // Two records, one of them naming the place twice.
  EXPECT_EQ(place_uses(used, 4), 2);
  EXPECT_EQ(place_uses(used, 1), 0);
}

}  // namespace
}  // namespace lin
