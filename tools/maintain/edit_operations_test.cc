#include "maintain/edit_operations.h"

#include <gtest/gtest.h>

#include <vector>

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
  EditResult (*edit)();
  std::string message;
  int person;
  std::vector<PersonSpec> after;
  std::vector<std::string> places_after;
};

TEST(EditOperations, WriteTheFilesTheRulesAsk) {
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
         EditResult added = add_person(named("Ash, Henry", 'M'));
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
         EditResult asked = change_person(4, e);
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
    EditResult r = c.edit();
    EXPECT_EQ(r.outcome, EditOutcome::kDone);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.person, c.person);
    EXPECT_EQ(read_file("LNACLE.DB1"), stored_individuals(c.after));
    EXPECT_EQ(read_file("LNACLE.DB2"), stored_places(c.places_after));
  }
}

}  // namespace
}  // namespace lin
