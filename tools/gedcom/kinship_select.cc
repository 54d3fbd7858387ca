#include "gedcom/kinship_select.h"

#include <algorithm>
#include <deque>

namespace lin {

int records_for(const GedcomIndividual& person) {
  int families = static_cast<int>(std::min<std::uint32_t>(
      person.spouse_family_count, kMaxRecordsPerPerson));
  return std::max(1, families);
}

Selection select_individuals(const GedcomModel& m, int root, int max_records) {
  const std::size_t people = m.individuals.size();
  Selection s;
  s.chosen.assign(people, false);
  long all_records = 0;
  for (const GedcomIndividual& p : m.individuals) all_records += records_for(p);
  if (all_records <= max_records) {
    s.chosen.assign(people, true);
    s.people = static_cast<long>(people);
    s.records = all_records;
    return s;
  }

  // Breadth first over individuals and families alike: node i < PEOPLE is
  // individual i, node PEOPLE + f is family f.
  std::vector<bool> seen(people + m.families.size(), false);
  std::deque<std::size_t> queue;
  bool full = false;
  auto visit = [&](std::size_t node) {
    if (!seen[node]) {
      seen[node] = true;
      queue.push_back(node);
    }
  };
  std::size_t next_start = 0;
  std::size_t start = static_cast<std::size_t>(root);
  while (!full) {
    visit(start);
    while (!queue.empty() && !full) {
      std::size_t node = queue.front();
      queue.pop_front();
      if (node < people) {
        const GedcomIndividual& p = m.individuals[node];
        int cost = records_for(p);
        if (s.records + cost > max_records) {
          full = true;
          break;
        }
        s.chosen[node] = true;
        s.records += cost;
        ++s.people;
        for (std::uint32_t k = 0; k < p.child_family_count; ++k) {
          visit(people + m.family_lists[p.first_child_family + k]);
        }
        for (std::uint32_t k = 0; k < p.spouse_family_count; ++k) {
          visit(people + m.family_lists[p.first_spouse_family + k]);
        }
      } else {
        const GedcomFamily& f = m.families[node - people];
        if (f.husband >= 0) visit(static_cast<std::size_t>(f.husband));
        if (f.wife >= 0) visit(static_cast<std::size_t>(f.wife));
        for (std::uint32_t k = 0; k < f.child_count; ++k) {
          visit(static_cast<std::size_t>(m.children[f.first_child + k]));
        }
      }
    }
    while (next_start < people && seen[next_start]) ++next_start;
    if (next_start == people) break;
    start = next_start;
  }
  s.left_out = static_cast<long>(people) - s.people;
  return s;
}

}  // namespace lin
