// The search over a graph walked by need gives what the search over the
// whole family's links gives: the same relations in the same order, with
// the same lines, for every two individuals of random families, damaged
// ones among them (parents in cycles, further-marriage records, spouses
// named one way only).
#include "relations/graph_relations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "db/database.h"
#include "relations/individual_links.h"
#include "relations/view_graph.h"
#include "state.h"
#include "support/person_records.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

std::vector<PersonId> widened(const std::vector<int>& line) {
  return std::vector<PersonId>(line.begin(), line.end());
}

TEST(GraphRelations, AgreeWithTheSearchOverTheWholeFamily) {
  TempFolder folder;
  ScriptedPlatform fake;
  std::uint32_t seed = 11;
  auto next = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(below));
  };
  int relations_compared = 0;
  for (int family = 0; family < 24; ++family) {
    const bool damaged = family % 4 == 3;
    const int count = 30;
    std::vector<PersonSpec> people;
    for (int n = 1; n <= count; ++n) {
      PersonSpec person{.number = n, .sex = next(2) == 0 ? '1' : '2'};
      auto parent = [&]() {
        if (damaged) return next(count) + 1;
        return n > 3 ? std::max(1, n - 1 - next(8)) : 0;
      };
      if (next(5) != 0) person.father = parent();
      if (next(5) != 0) person.mother = parent();
      if (next(2) == 0) person.spouse = next(count) + 1;
      person.name = "P" + std::to_string(n);
      if (n > 1 && next(8) == 0) {
        person.marriage_sequence = '2';
        person.name = people.back().name;
      }
      people.push_back(person);
    }
    make_individuals_file(people);
    State s(fake);
    load_database(s);
    const IndividualLinks links = individual_links(s);
    ViewGraph graph(s);
    for (int a = 1; a <= count; ++a) {
      for (int b = 1; b <= count; ++b) {
        if (links.first[a] != a || links.first[b] != b || a == b) continue;
        SCOPED_TRACE("family " + std::to_string(family) + ", " +
                     std::to_string(a) + " and " + std::to_string(b));
        const std::vector<TracedRelation> whole = trace_relations(links, a, b);
        const std::vector<GraphRelation> walked =
            search_relations(graph, a, b).relations;
        ASSERT_EQ(walked.size(), whole.size());
        for (std::size_t k = 0; k < whole.size(); ++k) {
          EXPECT_EQ(walked[k].relation, whole[k].relation);
          EXPECT_EQ(walked[k].lines.top[0], whole[k].lines.top[0]);
          EXPECT_EQ(walked[k].lines.top[1], whole[k].lines.top[1]);
          EXPECT_EQ(walked[k].lines.first_line,
                    widened(whole[k].lines.first_line));
          EXPECT_EQ(walked[k].lines.second_line,
                    widened(whole[k].lines.second_line));
          ++relations_compared;
        }
        EXPECT_EQ(find_relations(graph, a, b), find_relations(links, a, b));
      }
    }
  }
  EXPECT_GT(relations_compared, 3000);
}

}  // namespace
}  // namespace lin
