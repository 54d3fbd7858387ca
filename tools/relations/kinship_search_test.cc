#include "relations/kinship_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "db/database.h"
#include "relations/descent_lines.h"
#include "relations/individual_links.h"
#include "state.h"
#include "support/person_records.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

struct KinshipSearchTest : testing::Test {
  IndividualLinks load(const std::vector<PersonSpec>& people) {
    make_individuals_file(people);
    load_database(s);
    return individual_links(s);
  }

  TempFolder folder;
  ScriptedPlatform fake;
  State s{fake};
};

TEST_F(KinshipSearchTest, FurtherMarriageRecordsAreOneIndividual) {
  const IndividualLinks links = load({
      {.number = 1, .spouse = 3, .name = "NED"},
      {.number = 2, .spouse = 4, .marriage_sequence = '2', .name = "NED"},
      {.number = 3, .sex = '2', .name = "OLGA"},
      {.number = 4, .sex = '2', .spouse = 2, .name = "PIA"},
      {.number = 5, .father = 2, .mother = 4, .name = "ROLF"},
      // Marked as a further record, but under another name: a person.
      {.number = 6, .marriage_sequence = '2', .name = "ODD"},
  });
  EXPECT_EQ(links.first, (std::vector<int>{0, 1, 1, 3, 4, 5, 6}));
  EXPECT_EQ(links.father[5], 1);
  // Olga names nobody, but Ned's first record names her.
  EXPECT_EQ(std::vector<int>(spouses_of(links, 1).begin(),
                             spouses_of(links, 1).end()),
            (std::vector<int>{3, 4}));
  EXPECT_EQ(std::vector<int>(spouses_of(links, 3).begin(),
                             spouses_of(links, 3).end()),
            (std::vector<int>{1}));
  EXPECT_TRUE(spouses_of(links, 2).empty());
}

TEST_F(KinshipSearchTest, CyclesAndSelfLinksInDamagedDataEnd) {
  // 1 and 2 are each other's father, 3 its own father and spouse, 4 the
  // child of 1 and 5 the child of 3.
  const IndividualLinks links = load({
      {.number = 1, .father = 2, .name = "ONE"},
      {.number = 2, .father = 1, .name = "TWO"},
      {.number = 3, .father = 3, .spouse = 3, .name = "THREE"},
      {.number = 4, .father = 1, .name = "FOUR"},
      {.number = 5, .father = 3, .spouse = 4, .name = "FIVE"},
  });
  EXPECT_EQ(links.father[3], 0);
  EXPECT_TRUE(spouses_of(links, 3).empty());
  const std::vector<FoundRelation> four_two = find_relations(links, 4, 2);
  ASSERT_FALSE(four_two.empty());
  EXPECT_EQ(four_two[0], (FoundRelation{Kinship::blood, 2, 0, false}));
  const std::vector<FoundRelation> three_four = find_relations(links, 3, 4);
  ASSERT_FALSE(three_four.empty());
  // THREE is the father of FOUR's wife FIVE.
  EXPECT_EQ(three_four[0],
            (FoundRelation{Kinship::relative_of_spouse, 0, 1, false}));
  for (int a = 1; a <= 5; ++a) {
    for (int b = 1; b <= 5; ++b) {
      if (a != b) find_relations(links, a, b);
    }
  }
}

TEST_F(KinshipSearchTest, ALineOfAllNineHundredNinetyNine) {
  std::vector<PersonSpec> line;
  for (int n = 1; n <= 999; ++n) {
    line.push_back({.number = n,
                    .father = n < 999 ? n + 1 : 0,
                    .name = "LINE " + std::to_string(n)});
  }
  const IndividualLinks links = load(line);
  EXPECT_EQ(find_relations(links, 1, 999),
            (std::vector<FoundRelation>{{Kinship::blood, 998, 0, false}}));
  EXPECT_EQ(find_relations(links, 999, 2),
            (std::vector<FoundRelation>{{Kinship::blood, 0, 997, false}}));
}

// Every record's parents among the six before it: some 300 generations of
// cousins marrying cousins, hundreds of lines between two people. The
// search for their lines stops at its bound and says so; what it gives is
// nearest first, each relation with two lines that share no one.
TEST_F(KinshipSearchTest, APedigreeThatMeetsItselfEverywhereIsCutShort) {
  std::uint32_t seed = 7;
  auto next = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(below));
  };
  std::vector<PersonSpec> people;
  for (int n = 1; n <= 999; ++n) {
    PersonSpec p{.number = n, .sex = next(2) == 0 ? '1' : '2'};
    if (n > 3) {
      p.father = std::max(1, n - 1 - next(6));
      p.mother = std::max(1, n - 1 - next(6));
    }
    if (next(2) == 0) p.spouse = next(999) + 1;
    p.name = "P" + std::to_string(n);
    people.push_back(p);
  }
  const IndividualLinks links = load(people);
  int cut = 0;
  for (int a = 995; a <= 999; ++a) {
    for (int b = 600; b < 990; b += 80) {
      SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
      const RelationSearch search = search_relations(links, a, b);
      cut += !search.complete;
      ASSERT_FALSE(search.relations.empty());
      for (std::size_t k = 1; k < search.relations.size(); ++k) {
        const FoundRelation &x = search.relations[k - 1].relation,
                            &y = search.relations[k].relation;
        if (x.kind == y.kind) {
          EXPECT_LE(nearness(x.g1, x.g2), nearness(y.g1, y.g2));
        }
      }
      for (const TracedRelation& t : search.relations) {
        std::vector<int> first = t.lines.first_line;
        std::sort(first.begin(), first.end());
        for (int n : t.lines.second_line) {
          EXPECT_FALSE(std::binary_search(first.begin(), first.end(), n));
        }
      }
    }
  }
  EXPECT_GT(cut, 10);
}

TEST_F(KinshipSearchTest, EachRelationComesWithItsLinesOfDescent) {
  // Brothers Colin and Cyril married sisters Deb and Dot: Eric and Eve are
  // first cousins through both couples of grandparents.
  const IndividualLinks links = load({
      {.number = 1, .spouse = 2, .name = "ALF"},
      {.number = 2, .sex = '2', .spouse = 1, .name = "ANN"},
      {.number = 3, .spouse = 4, .name = "BEN"},
      {.number = 4, .sex = '2', .spouse = 3, .name = "BESS"},
      {.number = 5, .father = 1, .mother = 2, .spouse = 7, .name = "COLIN"},
      {.number = 6, .father = 1, .mother = 2, .spouse = 8, .name = "CYRIL"},
      {.number = 7,
       .sex = '2',
       .father = 3,
       .mother = 4,
       .spouse = 5,
       .name = "DEB"},
      {.number = 8,
       .sex = '2',
       .father = 3,
       .mother = 4,
       .spouse = 6,
       .name = "DOT"},
      {.number = 9, .father = 5, .mother = 7, .name = "ERIC"},
      {.number = 10, .sex = '2', .father = 6, .mother = 8, .name = "EVE"},
  });
  using Lines = std::vector<int>;
  struct Expected {
    FoundRelation relation;
    std::array<int, 2> top;
    Lines first_line, second_line;
  };
  struct Case {
    const char* what;
    int first, second;
    std::vector<Expected> relations;
  };
  const Case cases[] = {
      {"double first cousins, through each couple",
       9,
       10,
       {{{Kinship::blood, 2, 2}, {1, 2}, {5, 9}, {6, 10}},
        {{Kinship::blood, 2, 2}, {3, 4}, {7, 9}, {8, 10}}}},
      {"a grandfather: one line, from him",
       1,
       9,
       {{{Kinship::blood, 0, 2}, {1, 0}, {}, {5, 9}}}},
      {"an uncle, and the husband of an aunt: the in-law line ends at his "
       "wife",
       6,
       9,
       {{{Kinship::blood, 1, 2}, {1, 2}, {6}, {5, 9}},
        {{Kinship::spouse_of_relative, 1, 2}, {3, 4}, {8}, {7, 9}}}},
      {"a marriage runs through no one",
       5,
       7,
       {{{Kinship::spouse, 0, 0}, {0, 0}, {}, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TracedRelation> found =
        trace_relations(links, c.first, c.second);
    // Relations named alike come in no particular order.
    std::sort(found.begin(), found.end(),
              [](const TracedRelation& a, const TracedRelation& b) {
                return std::tie(a.relation.g1, a.relation.g2, a.lines.top) <
                       std::tie(b.relation.g1, b.relation.g2, b.lines.top);
              });
    ASSERT_EQ(found.size(), c.relations.size());
    for (std::size_t k = 0; k < found.size(); ++k) {
      EXPECT_EQ(found[k].relation, c.relations[k].relation);
      EXPECT_EQ(found[k].lines.top, c.relations[k].top);
      EXPECT_EQ(found[k].lines.first_line, c.relations[k].first_line);
      EXPECT_EQ(found[k].lines.second_line, c.relations[k].second_line);
    }
    std::vector<FoundRelation> named;
    for (const TracedRelation& t : trace_relations(links, c.first, c.second)) {
      named.push_back(t.relation);
    }
    EXPECT_EQ(find_relations(links, c.first, c.second), named);
  }
}

TEST(KinshipReversed, SwapsTheSidesAndTheDirectedKinds) {
  struct Case {
    FoundRelation relation, reverse;
  };
  const Case cases[] = {
      {{Kinship::blood, 1, 3, true}, {Kinship::blood, 3, 1, true}},
      {{Kinship::spouse, 0, 0}, {Kinship::spouse, 0, 0}},
      {{Kinship::step_parent, 0, 1}, {Kinship::step_child, 1, 0}},
      {{Kinship::relative_of_spouse, 0, 2},
       {Kinship::spouse_of_relative, 2, 0}},
      {{Kinship::in_law_of_in_law, 2, 1}, {Kinship::in_law_of_in_law, 1, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reversed(c.relation), c.reverse);
    EXPECT_EQ(reversed(c.reverse), c.relation);
  }
}

}  // namespace
}  // namespace lin
