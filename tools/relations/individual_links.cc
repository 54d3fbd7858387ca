#include "relations/individual_links.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "db/person_tables.h"
#include "relate/relationship_search.h"
#include "state.h"

namespace lin {
namespace {

// Turns the pairs (i, j), "j belongs to i", into start offsets and a list
// sorted by i and then j, without repeats.
void group(std::vector<std::pair<int, int>> pairs, int count,
           std::vector<int>& start, std::vector<int>& list) {
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  start.assign(count + 2, 0);
  list.clear();
  list.reserve(pairs.size());
  for (const auto& [i, j] : pairs) {
    ++start[i + 1];
    list.push_back(j);
  }
  for (int i = 1; i <= count + 1; ++i) start[i] += start[i - 1];
}

std::span<const int> range(const std::vector<int>& start,
                           const std::vector<int>& list, int i) {
  return std::span<const int>(list).subspan(start[i], start[i + 1] - start[i]);
}

void number_couples(IndividualLinks& links) {
  const int count = links.count;
  // Couples numbered in the order of their members, so that one sort of
  // the children finds every child of each.
  std::vector<std::pair<std::uint64_t, int>> parents;
  for (int i = 1; i <= count; ++i) {
    if (links.first[i] == i && (links.father[i] != 0 || links.mother[i] != 0)) {
      const auto father = static_cast<std::uint64_t>(links.father[i]);
      parents.emplace_back(
          father << 32 | static_cast<std::uint32_t>(links.mother[i]), i);
    }
  }
  std::sort(parents.begin(), parents.end());
  links.parents_couple.assign(count + 1, 0);
  links.couple_father.assign(1, 0);
  links.couple_mother.assign(1, 0);
  for (std::size_t k = 0; k < parents.size(); ++k) {
    const auto [pair, child] = parents[k];
    if (k == 0 || parents[k - 1].first != pair) {
      links.couple_father.push_back(links.father[child]);
      links.couple_mother.push_back(links.mother[child]);
      ++links.couple_count;
    }
    links.parents_couple[child] = links.couple_count;
  }
}

}  // namespace

IndividualLinks individual_links(State& s) {
  const PersonTables& p = s.people;
  IndividualLinks links;
  const int count = p.person_count;
  links.count = count;
  links.first.assign(count + 1, 0);
  links.father.assign(count + 1, 0);
  links.mother.assign(count + 1, 0);
  // The table entries are 0 or within 1..person_count (load_database).
  for (int n = 1; n <= count; ++n) {
    links.first[n] =
        is_further_record_of_previous(s, n) ? links.first[n - 1] : n;
  }
  std::vector<std::pair<int, int>> spouses;
  for (int n = 1; n <= count; ++n) {
    const int i = links.first[n];
    if (i == n) {
      for (auto [parent, table] : {std::pair{p.father[n], &links.father},
                                   std::pair{p.mother[n], &links.mother}}) {
        const int first = links.first[parent];
        if (first == i) continue;
        (*table)[i] = first;
      }
    }
    const int spouse = links.first[p.spouse[n]];
    if (spouse != 0 && spouse != i) {
      spouses.emplace_back(i, spouse);
      spouses.emplace_back(spouse, i);
    }
  }
  group(std::move(spouses), count, links.spouse_start, links.spouse_list);
  number_couples(links);
  return links;
}

IndividualLinks links_of_individuals(std::vector<int> father,
                                     std::vector<int> mother,
                                     std::vector<std::pair<int, int>> spouses) {
  IndividualLinks links;
  const int count = static_cast<int>(father.size()) - 1;
  links.count = count;
  links.first.resize(count + 1);
  for (int i = 0; i <= count; ++i) links.first[i] = i;
  links.father = std::move(father);
  links.mother = std::move(mother);
  group(std::move(spouses), count, links.spouse_start, links.spouse_list);
  number_couples(links);
  return links;
}

std::span<const int> spouses_of(const IndividualLinks& links, int i) {
  return range(links.spouse_start, links.spouse_list, i);
}

}  // namespace lin
