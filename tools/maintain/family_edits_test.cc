// The name an editor stores: a typed name in the one form the exporter and
// the importer read the same, a name given back as shown kept as it is.
#include "maintain/family_edits.h"

#include <gtest/gtest.h>

namespace lin {
namespace {

FamilyDatabase one_person(const std::string& name) {
  FamilyDatabase db;
  db.people.push_back({.number = 1, .sex = '1', .name = name});
  return db;
}

std::string stored_name(const FamilyDatabase& db, int n) {
  const std::string& name = db.people[n - 1].name;
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

TEST(FamilyEdits, TypedNamesAreStoredInTheOneForm) {
  struct Case {
    const char* what;
    const char* stored;  // record 1 before the change
    const char* typed;   // added as record 2, or record 1 changed to it
    bool add;
    const char* result;  // the stored name, or the refusal
  };
  const Case cases[] = {
      {"a suffix", "Ash, John", "Fox ,Jacob,Sr.", true, "Fox, Jacob, Sr."},
      {"blanks around", "Ash, John", "  Ash,Tom  ", true, "Ash, Tom"},
      {"nothing but commas", "Ash, John", ",,", true,
       "refused: a new individual needs a name"},
      {"long only by its blanks", "Ash, John", "Featherstonehaugh,  John A.",
       true, "Featherstonehaugh, John A."},
      {"given back as shown", "ASH,JOHN  ", "ASH,JOHN", false, "ASH,JOHN"},
      {"changed", "ASH,JOHN", "Ash,  John , Jr.", false, "Ash, John, Jr."},
      {"a trailing comma", "Ash, John", "Ash,", false, "Ash"},
      {"commas alone", "Ash, John", ", ,", false,
       "refused: the name holds no surname or given name"},
      {"still too long", "Ash, John", "Featherstonehaugh, John Adam", false,
       "refused: the name has more than 26 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FamilyDatabase db = one_person(c.stored);
    PersonEdit e;
    e.name = c.typed;
    ChangeResult r = c.add ? add_person(db, e) : change_person(db, 1, e);
    if (r.outcome == EditOutcome::kDone) {
      EXPECT_EQ(stored_name(db, c.add ? 2 : 1), c.result);
    } else {
      EXPECT_EQ(r.message, c.result);
      EXPECT_EQ(db.people.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace lin
