/*
 * Runs restore_order on small families built from rows and compares the resulting order as a line
 * of text. It also checks that records are numbered by position and that the returned table leads
 * from each old number to a record of the same name.
 */
#include "family/family_order.h"

#include <gtest/gtest.h>

namespace lin {
namespace {

// Records by name, with parents and marriage sequence; numbers follow the
// order given.
struct Row {
  const char* name;
  // Parents are row numbers counted from 1, and 0 means none.
  int father = 0;
  int mother = 0;
  char sequence = '1';
};

FamilyDatabase family(const std::vector<Row>& rows) {
  FamilyDatabase db;
  for (const Row& r : rows) {
    PersonFields f;
    f.number = static_cast<int>(db.people.size()) + 1;
    f.name = r.name;
    f.father = r.father;
    f.mother = r.mother;
    f.marriage_sequence = r.sequence;
    db.people.push_back(f);
  }
  return db;
}

std::string order_of(const FamilyDatabase& db) {
  std::string out;
  for (const PersonFields& p : db.people) {
    out += p.name;
    // The father is looked up by his number after the move, so a reference that was not rewritten
    // shows as a wrong name.
    if (p.father != 0) out += "<" + std::string(db.people[p.father - 1].name);
    out += " ";
  }
  return out;
}

TEST(RestoreOrder, MovesTheFewestRecords) {
  struct Case {
    const char* what;
    std::vector<Row> rows;
    std::string after;
  };
  // In the second case B's father is row 5, E, so E goes between A and B, and old records 1 to 5
  // become 1, 3, 4, 5, 2.
  const Case cases[] = {
      {"an order that holds stays",
       {{"A"}, {"B", 1}, {"C"}, {"D", 2}},
       "A B<A C D<B "},
      {"a parent found after the child moves up to just before",
       {{"A"}, {"B", 5}, {"C"}, {"D", 2}, {"E"}},
       "A E B<E C D<B "},
      {"a parent with his own parent after the child: both move, in order",
       {{"A", 3}, {"B"}, {"C", 5}, {"D"}, {"E"}},
       "E C<E A<C B D "},
      {"a person's further records move with the first",
       {{"A", 4}, {"B"}, {"C"}, {"F"}, {"F", 0, 0, '2'}},
       "F F A<F B C "},
      {"a loop of parents keeps its place",
       {{"A", 2}, {"B", 1}, {"C"}},
       "A<B B<A C "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FamilyDatabase db = family(c.rows);
    std::vector<int> renumbered = restore_order(db);
    EXPECT_EQ(order_of(db), c.after);
    for (std::size_t k = 0; k < db.people.size(); ++k)
      EXPECT_EQ(db.people[k].number, static_cast<int>(k) + 1);
    // One slot more than the rows, since slot 0 is unused.
    ASSERT_EQ(renumbered.size(), c.rows.size() + 1);
    for (std::size_t k = 1; k <= c.rows.size(); ++k)
      EXPECT_EQ(db.people[renumbered[k] - 1].name, c.rows[k - 1].name);
  }
}

}  // namespace
}  // namespace lin
