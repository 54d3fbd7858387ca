// Random edits on a generated family, with the rules checked after every
// step: whatever the sequence, the database stays one the charts read
// right, and each change makes the relationship it was asked for.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "family/ancestry.h"
#include "family/family_order.h"
#include "maintain/family_edits.h"
#include "maintain/family_lookup.h"

namespace lin {
namespace {

// Joins the encoded person and place records into one string, so that a single comparison shows
// whether an edit that was not done left the database alone.
std::string image(const FamilyDatabase& db) {
  std::string bytes;
  for (const std::string& r : encode_person_records(db)) bytes += r;
  for (const std::string& r : encode_place_records(db)) bytes += r;
  return bytes;
}

// Every rule of a sound database; "" when all hold.
std::string broken_rule(const FamilyDatabase& db) {
  const int n = static_cast<int>(db.people.size());
  const int places = static_cast<int>(db.places.size());
  if (n > 999) return "more than 999 records";
  const std::vector<int> owner = individual_of(db);
  // For each record, the number of the first record of the same individual, filled in as the loop
  // goes.
  std::vector<int> first_of(n, 0);
  for (int r = 1; r <= n; ++r) {
    const PersonFields& p = db.people[r - 1];
    const std::string at = "record " + std::to_string(r) + ": ";
    if (p.number != r) return at + "numbered " + std::to_string(p.number);
    for (int link : {p.father, p.mother, p.spouse})
      if (link < 0 || link > n) return at + "points past the end";
    for (int place : {p.birth_place, p.death_place, p.marriage_place})
      if (place < 0 || place > places) return at + "names no place";
    const bool further = p.marriage_sequence > '1';
    // A further record takes over the value of the one before it. Records 4, 5 and 6 with
    // sequences 1, 2 and 3 all get 4.
    first_of[r - 1] = further && r > 1 ? first_of[r - 2] : r;
    if (further) {
      if (r == 1) return at + "a further record first in the file";
      const PersonFields& q = db.people[r - 2];
      // Together with the copied fields checked below, this keeps an individual's records adjacent
      // and without gaps in their sequence.
      if (p.marriage_sequence != q.marriage_sequence + 1)
        return at + "marriage sequence out of turn";
      if (p.name != q.name || p.sex != q.sex || p.father != q.father ||
          p.mother != q.mother || p.birth_date != q.birth_date ||
          p.death_date != q.death_date || p.birth_place != q.birth_place ||
          p.death_place != q.death_place)
        return at + "a further record unlike the previous one";
    } else if (p.marriage_sequence != '1') {
      return at + "first record with sequence " + p.marriage_sequence;
    }
    // Parents must come before the individual's first record, not just before this one: for record
    // 6 in a run that starts at 4, parent 5 is an error.
    for (int parent : {p.father, p.mother})
      if (parent != 0 && parent >= first_of[r - 1])
        return at + "parent " + std::to_string(parent) + " not before";
    // Links were checked against the range above, so the spouse number can be used as an index
    // here.
    if (p.spouse != 0) {
      const PersonFields& s = db.people[p.spouse - 1];
      if (owner[p.spouse - 1] == owner[r - 1]) return at + "married to self";
      if (s.spouse != r) return at + "spouse does not name it back";
      if (s.marriage_date != p.marriage_date ||
          s.marriage_place != p.marriage_place)
        return at + "spouses disagree about the marriage";
    }
  }
  return "";
}

// Holds the database under test and the generator that drives it. The seed is fixed, so a failing
// step number can be reached again with the same standard library.
struct RandomEdits {
  std::mt19937 random{20261222};
  FamilyDatabase db;
  int steps_done = 0;

  int pick(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  }
  int any_record() {
    // An empty database gives 0, which the operations on a record have to refuse.
    return db.people.empty() ? 0 : pick(1, static_cast<int>(db.people.size()));
  }
  int record_or_none() { return pick(0, 3) == 0 ? 0 : any_record(); }

  // Covers the forms a place field can take: untouched, cleared, chosen by number, and text. The
  // texts come from just 40 towns, so they often match a place already stored.
  std::optional<PlaceEntry> place() {
    switch (pick(0, 3)) {
      case 0:
        return std::nullopt;
      case 1:
        return PlaceEntry{0, ""};
      case 2:
        if (!db.places.empty())
          return PlaceEntry{pick(1, static_cast<int>(db.places.size())), ""};
        // With no places stored there is no number to choose, so this case gives text instead.
        [[fallthrough]];
      default:
        return PlaceEntry{0, "Town " + std::to_string(pick(1, 40))};
    }
  }
  std::optional<std::string> date() {
    static const char* kDates[] = {"12 Mar 1890", "1890",    "abt 1870",
                                   "Jun 1901",    "",        "1880-1890",
                                   "3.4.1850",    "bef 1899"};
    // A third of the fields are left untouched; the empty string in the list is different, as it
    // clears the date.
    if (pick(0, 2) == 0) return std::nullopt;
    return std::string(kDates[pick(0, 7)]);
  }
  // A whole form sets name, sex and relatives every time, as adding a person needs a name.
  // Otherwise they are set at random, which also tests that fields not given are left alone.
  PersonEdit form(bool whole) {
    PersonEdit e;
    static const char* kNames[] = {"Ash, John", "Bell, Mary", "Cole, Tom",
                                   "Dent, Ann", "Eyre, Sam"};
    if (whole || pick(0, 3) == 0) e.name = kNames[pick(0, 4)];
    if (whole || pick(0, 3) == 0) e.sex = "MF "[pick(0, 2)];
    e.birth_date = date();
    e.birth_place = place();
    e.death_date = date();
    e.death_place = place();
    if (whole || pick(0, 2) == 0) e.father = record_or_none();
    if (whole || pick(0, 2) == 0) e.mother = record_or_none();
    if (whole || pick(0, 2) == 0) e.spouse = record_or_none();
    e.marriage_date = date();
    e.marriage_place = place();
    return e;
  }

  // The individual of record A is the individual of record B.
  bool same_individual(int a, int b) {
    const std::vector<int> records = records_of_individual(db, b);
    for (int r : records)
      if (r == a) return true;
    return false;
  }

  // Checks that the relationships of E hold for record PERSON (after the
  // change), E's numbers being those before it.
  void expect_asked_for(const PersonEdit& e, const ChangeResult& r) {
    const PersonFields& p = db.people[r.person - 1];
    // The form holds numbers from before the change, so they are translated before they are
    // compared with the new database.
    auto now = [&](int old) { return old == 0 ? 0 : r.renumbered[old]; };
    if (e.father) {
      EXPECT_EQ(p.father, now(*e.father));
    }
    if (e.mother) {
      EXPECT_EQ(p.mother, now(*e.mother));
    }
    if (e.spouse) {
      if (*e.spouse == 0) {
        EXPECT_EQ(p.spouse, 0);
      } else {
        ASSERT_NE(p.spouse, 0);
        // The partner may have been given a further marriage record, so the link need not name the
        // very record asked for, only one of the same individual.
        EXPECT_TRUE(same_individual(p.spouse, now(*e.spouse)));
      }
    }
  }

  // Runs one random operation and checks its result against a copy taken before it.
  void step() {
    const FamilyDatabase before = db;
    const int count = static_cast<int>(db.people.size());
    // Below 30 records only adding and changing are drawn, so the family grows before deletions
    // begin. From 30 on, changing has three chances in ten, adding and deleting two each, and
    // marrying, renaming and merging one each.
    const int kind = count < 30 ? pick(0, 1) : pick(0, 9);
    const int n = any_record();
    const int place_count = static_cast<int>(db.places.size());
    // The range goes one past the last place, so unknown numbers come up as well as valid ones,
    // and the two may be equal.
    const int p1 = pick(1, place_count + 1), p2 = pick(1, place_count + 1);
    const std::string text = "Place " + std::to_string(pick(1, 60));
    const DeleteScope scope =
        pick(0, 1) ? DeleteScope::kIndividual : DeleteScope::kRecord;
    PersonEdit e;
    std::string what;
    if (kind == 0 || kind == 2) {
      what = "add";
      e = form(true);
    } else if (kind == 1 || kind == 3 || kind == 4) {
      what = "change";
      e = form(false);
    } else if (kind == 5) {
      what = "marry";
      e.spouse = record_or_none();
      e.marriage_date = date();
      e.marriage_place = place();
    } else if (kind == 6 || kind == 9) {
      what = "delete";
    } else {
      what = kind == 7 ? "rename place" : "merge place";
    }
    auto run = [&](const EditOptions& o) {
      if (what == "add") return add_person(db, e, o);
      if (what == "change") return change_person(db, n, e, o);
      if (what == "marry") return marry_person(db, n, e, o);
      if (what == "delete") return delete_person(db, n, scope);
      if (what == "rename place") return rename_place(db, p1, text);
      return merge_place(db, p1, p2);
    };
    ChangeResult r = run({});
    SCOPED_TRACE("step " + std::to_string(steps_done) + ", " + what + ": " +
                 r.message);
    if (r.outcome == EditOutcome::kAsk) {
      // A question must leave the database untouched, and the same call with YES must not ask
      // again.
      ASSERT_EQ(image(db), image(before));
      r = run({.yes = true});
      ASSERT_NE(r.outcome, EditOutcome::kAsk);
    }
    if (r.outcome != EditOutcome::kDone) {
      // A refusal must change nothing either, not even leave behind a new place from the form.
      ASSERT_EQ(image(db), image(before));
      ASSERT_EQ(r.message.rfind("refused: ", 0), 0u) << r.message;
      return;
    }
    ASSERT_EQ(broken_rule(db), "");
    // One entry for each record before the change plus entry 0; records added by the change are
    // not in it.
    ASSERT_EQ(static_cast<int>(r.renumbered.size()), count + 1);
    std::set<int> taken;
    std::set<int> edited;
    for (int k : records_of_individual(before, n)) edited.insert(k);
    for (int k = 1; k <= count; ++k) {
      if (r.renumbered[k] == 0) continue;
      // Two old records with the same new number would mean that one was lost.
      ASSERT_TRUE(taken.insert(r.renumbered[k]).second);
      // A change may give these records a new name, so the comparison by name would not hold for
      // them.
      if (what == "change" && edited.count(k)) continue;
      ASSERT_EQ(db.people[r.renumbered[k] - 1].name, before.people[k - 1].name)
          << "record " << k << " lost on the way";
    }
    if (what == "add" || what == "change" || what == "marry") {
      ASSERT_GE(r.person, 1);
      expect_asked_for(e, r);
    }
    if (what == "marry") {
      EXPECT_GT(db.people[r.person - 1].marriage_sequence, '1');
    }
  }
};

TEST(FamilyEdits, RandomEditsKeepEveryRuleAndMakeWhatWasAsked) {
  RandomEdits t;
  for (t.steps_done = 0; t.steps_done < 3000; ++t.steps_done) {
    t.step();
    // A fatal assertion only returns from the function it is in, so the loop has to stop by
    // itself.
    if (testing::Test::HasFatalFailure()) return;
  }
  // Guards against a run that passes because nearly every edit was refused.
  EXPECT_GT(t.db.people.size(), 20u);
}

}  // namespace
}  // namespace lin
