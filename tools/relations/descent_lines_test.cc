#include "relations/descent_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "db/database.h"
#include "relations/individual_links.h"
#include "state.h"
#include "support/person_records.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// The graph common_descents walks, built again from its contract: an
// individual leads up to the couple of its parents, a couple to its
// members; nodes are individuals and links.count + a couple's number.
struct Pedigree {
  const IndividualLinks& links;
  std::vector<int> barred;

  bool is_barred(int individual) const {
    return std::find(barred.begin(), barred.end(), individual) != barred.end();
  }
  std::vector<int> members(int couple) const {
    std::vector<int> out;
    for (int m : {links.couple_father[couple], links.couple_mother[couple]}) {
      if (m != 0 && !is_barred(m) &&
          std::find(out.begin(), out.end(), m) == out.end()) {
        out.push_back(m);
      }
    }
    return out;
  }
  // The couple a line from INDIVIDUAL may go up to, or 0.
  int couple_above(int individual) const {
    const int couple = links.parents_couple[individual];
    if (couple == 0 || members(couple).empty()) return 0;
    const int f = links.couple_father[couple], m = links.couple_mother[couple];
    for (auto [x, y] : {std::pair{f, m}, std::pair{m, f}}) {
      const auto spouses = spouses_of(links, x);
      if (x != 0 && is_barred(x) &&
          std::find(spouses.begin(), spouses.end(), y) != spouses.end()) {
        return 0;
      }
    }
    return couple;
  }
  std::vector<int> up(int node) const {
    if (node > links.count) return members(node - links.count);
    const int couple = couple_above(node);
    if (couple == 0) return {};
    return {links.count + couple};
  }
  bool is_couple(int node) const { return node > links.count; }
};

using Way = std::vector<int>;  // nodes from a side's individual up to a top

// Every way up from SOURCES that passes no node twice, by the node it
// reaches.
std::map<int, std::vector<Way>> every_way(const Pedigree& p,
                                          const std::vector<int>& sources) {
  std::map<int, std::vector<Way>> ways;
  Way way;
  auto climb = [&](auto& self, int node) -> void {
    way.push_back(node);
    ways[node].push_back(way);
    for (int next : p.up(node)) {
      if (std::find(way.begin(), way.end(), next) == way.end()) {
        self(self, next);
      }
    }
    way.pop_back();
  };
  for (int s : sources) climb(climb, s);
  return ways;
}

int generations(const Pedigree& p, const Way& way) {
  return static_cast<int>(std::count_if(
      way.begin(), way.end(), [&](int node) { return p.is_couple(node); }));
}

// The nodes of a found line down from TOP to the side's individual: its
// individuals and the couples above them. Fails the test when a step is
// not one the graph has.
std::vector<int> nodes_of_line(const Pedigree& p, int top,
                               const std::vector<int>& line,
                               const std::vector<int>& side) {
  std::vector<int> nodes;
  if (line.empty()) {
    EXPECT_NE(std::find(side.begin(), side.end(), top), side.end());
    return nodes;
  }
  EXPECT_NE(std::find(side.begin(), side.end(), line.back()), side.end());
  int above = top;
  for (int individual : line) {
    const int couple = p.couple_above(individual);
    EXPECT_NE(couple, 0) << individual;
    if (couple == 0) return nodes;
    const int node = p.links.count + couple;
    if (p.is_couple(above)) {
      EXPECT_EQ(node, above) << individual;
    } else {
      const std::vector<int> members = p.members(couple);
      EXPECT_NE(std::find(members.begin(), members.end(), above), members.end())
          << individual;
      nodes.push_back(node);
    }
    nodes.push_back(individual);
    above = individual;
  }
  return nodes;
}

struct CommonDescentsTest : testing::Test {
  TempFolder folder;
  ScriptedPlatform fake;
  State s{fake};
};

// Small random families, some with parents in cycles and people their own
// ancestors, against every pair of ways tried one by one: the same tops,
// lines that are real and share no one, and no pair of lines through a top
// nearer than the one found by the order of nearness or by generations in
// all.
TEST_F(CommonDescentsTest, AgreeWithEveryPairOfWaysTried) {
  std::uint32_t seed = 7;
  auto next = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(below));
  };
  int tops_checked = 0, picks_with_two_tops = 0;
  for (int family = 0; family < 40; ++family) {
    const bool damaged = family % 4 == 3;
    const int count = damaged ? 10 : 24;
    std::vector<PersonSpec> people;
    for (int n = 1; n <= count; ++n) {
      PersonSpec person{.number = n, .sex = next(2) == 0 ? '1' : '2'};
      // Parents among the few records before, so that pedigrees meet; any
      // record at all in a damaged family.
      auto parent = [&]() {
        if (damaged) return next(count) + 1;
        return n > 3 ? std::max(1, n - 1 - next(6)) : 0;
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
    load_database(s);
    const IndividualLinks links = individual_links(s);
    std::vector<int> individuals;
    for (int n = 1; n <= count; ++n) {
      if (links.first[n] == n) individuals.push_back(n);
    }
    // Every two individuals, and a few sides of more than one with some
    // individuals barred.
    std::vector<std::array<std::vector<int>, 3>> picks;
    for (int x : individuals) {
      for (int y : individuals) {
        if (x < y) picks.push_back({{{x}, {y}, {}}});
      }
    }
    for (int pick = 0; pick < 4; ++pick) {
      std::vector<int> pool = individuals;
      auto take = [&]() {
        const int k = next(static_cast<int>(pool.size()));
        const int individual = pool[k];
        pool.erase(pool.begin() + k);
        return individual;
      };
      std::array<std::vector<int>, 3> sides;
      for (int k = 0; k < 3; ++k) {
        for (int more = next(k == 2 ? 3 : 2); more >= 0 && !pool.empty();
             --more) {
          sides[k].push_back(take());
        }
      }
      picks.push_back(sides);
    }
    Pedigree plain{links, {}};
    std::map<int, std::map<int, std::vector<Way>>> ways_from;
    for (int individual : individuals) {
      ways_from[individual] = every_way(plain, {individual});
    }
    for (const auto& [side0, side1, barred] : picks) {
      if (side0.empty() || side1.empty()) continue;
      SCOPED_TRACE("family " + std::to_string(family));
      const Pedigree p{links, barred};
      const auto ways0 = barred.empty() && side0.size() == 1
                             ? ways_from[side0[0]]
                             : every_way(p, side0);
      const auto ways1 = barred.empty() && side1.size() == 1
                             ? ways_from[side1[0]]
                             : every_way(p, side1);
      // By top: the least nearness and the fewest generations of its pairs
      // of ways that share no one but it.
      std::map<int, std::pair<std::tuple<int, int, int>, int>> expected;
      std::vector<char> on_way(links.count + links.couple_count + 1, 0);
      for (const auto& [top, ways] : ways0) {
        if (!ways1.count(top)) continue;
        for (const Way& w0 : ways) {
          for (auto n = w0.begin(); n != w0.end() - 1; ++n) on_way[*n] = 1;
          for (const Way& w1 : ways1.at(top)) {
            if (std::any_of(w1.begin(), w1.end() - 1,
                            [&](int n) { return on_way[n] != 0; })) {
              continue;
            }
            const int g0 = generations(p, w0), g1 = generations(p, w1);
            auto [it, fresh] =
                expected.try_emplace(top, nearness(g0, g1), g0 + g1);
            if (!fresh) {
              it->second.first = std::min(it->second.first, nearness(g0, g1));
              it->second.second = std::min(it->second.second, g0 + g1);
            }
          }
          for (auto n = w0.begin(); n != w0.end() - 1; ++n) on_way[*n] = 0;
        }
      }

      const std::vector<CommonDescent> found =
          common_descents(links, side0, side1, barred);
      std::set<int> found_tops;
      for (const CommonDescent& d : found) {
        SCOPED_TRACE("top " + std::to_string(d.top));
        EXPECT_TRUE(found_tops.insert(d.top).second) << "a top twice";
        ASSERT_TRUE(expected.count(d.top)) << "no two lines meet only here";
        EXPECT_EQ(d.g1, static_cast<int>(d.first_line.size()));
        EXPECT_EQ(d.g2, static_cast<int>(d.second_line.size()));
        const std::vector<int> n0 =
            nodes_of_line(p, d.top, d.first_line, side0);
        const std::vector<int> n1 =
            nodes_of_line(p, d.top, d.second_line, side1);
        for (int n : n1) {
          EXPECT_EQ(std::find(n0.begin(), n0.end(), n), n0.end())
              << "the lines share " << n;
        }
        const auto& [least_nearness, fewest] = expected.at(d.top);
        EXPECT_TRUE(nearness(d.g1, d.g2) == least_nearness ||
                    d.g1 + d.g2 == fewest)
            << d.g1 << " and " << d.g2;
        ++tops_checked;
      }
      EXPECT_EQ(found_tops.size(), expected.size());
      if (found.size() > 1) ++picks_with_two_tops;
    }
  }
  // The families are varied enough to try the search.
  EXPECT_GT(tops_checked, 5000);
  EXPECT_GT(picks_with_two_tops, 1000);
}

}  // namespace
}  // namespace lin
