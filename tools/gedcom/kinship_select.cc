#include "gedcom/kinship_select.h"

#include <algorithm>
#include <deque>

namespace lin {

int records_for(const GedcomIndividual& person) {
  int families = static_cast<int>(
      std::min<std::uint32_t>(person.marriage_count, kMaxRecordsPerPerson));
  return std::max(1, families);
}

bool has_relatives(const GedcomModel& m, int person) {
  const GedcomIndividual& p = m.individuals[person];
  auto others_in = [&](int family) {
    const GedcomFamily& f = m.families[family];
    if ((f.husband >= 0 && f.husband != person) ||
        (f.wife >= 0 && f.wife != person)) {
      return true;
    }
    for (std::uint32_t k = 0; k < f.child_count; ++k) {
      if (m.children[f.first_child + k] != person) return true;
    }
    return false;
  };
  for (std::uint32_t k = 0; k < p.child_family_count; ++k) {
    if (others_in(m.family_lists[p.first_child_family + k])) return true;
  }
  for (std::uint32_t k = 0; k < p.spouse_family_count; ++k) {
    if (others_in(m.family_lists[p.first_spouse_family + k])) return true;
  }
  return false;
}

namespace {

struct Chooser {
  const GedcomModel& m;
  Selection& s;
  int max_records;
  bool full = false;

  // Takes PERSON if not yet chosen; false once the records are full.
  bool take(int person) {
    if (full) return false;
    if (s.chosen[person]) return true;
    int cost = records_for(m.individuals[person]);
    if (s.records + cost > max_records) {
      full = true;
      return false;
    }
    s.chosen[person] = true;
    s.records += cost;
    ++s.people;
    return true;
  }
};

struct Partners {
  int father = -1;
  int mother = -1;
};

// The parents the records will give PERSON: the partners of the first
// family as child.
Partners parents_of(const GedcomModel& m, int person) {
  const GedcomIndividual& p = m.individuals[person];
  if (p.child_family_count == 0) return {};
  const GedcomFamily& f = m.families[m.family_lists[p.first_child_family]];
  return {f.husband, f.wife};
}

// The direct line of ROOT, generation by generation. Returns the
// individuals of the line in the order taken.
std::vector<int> take_direct_line(Chooser& c, int root) {
  const GedcomModel& m = c.m;
  Selection& s = c.s;
  std::vector<bool> in_line(m.individuals.size(), false);
  std::vector<int> line;
  in_line[root] = true;
  line.push_back(root);
  if (!c.take(root)) return line;
  std::vector<int> up = {root};
  std::vector<int> down = {root};
  for (int generation = 1; !c.full && (!up.empty() || !down.empty());
       ++generation) {
    std::vector<int> next_up;
    if (generation <= kAncestorGenerations) {
      for (int person : up) {
        Partners p = parents_of(m, person);
        for (int parent : {p.father, p.mother}) {
          if (parent < 0 || in_line[parent]) continue;
          if (!c.take(parent)) break;
          in_line[parent] = true;
          line.push_back(parent);
          next_up.push_back(parent);
          ++s.ancestors;
          s.ancestor_generations = generation;
        }
        if (c.full) break;
      }
    }
    up = std::move(next_up);
    if (!c.full && (up.empty() || generation >= kAncestorGenerations)) {
      s.all_ancestors = true;
    }
    std::vector<int> next_down;
    for (int person : down) {
      if (c.full) break;
      const GedcomIndividual& p = m.individuals[person];
      for (std::uint32_t k = 0; k < p.spouse_family_count && !c.full; ++k) {
        const GedcomFamily& f =
            m.families[m.family_lists[p.first_spouse_family + k]];
        for (std::uint32_t j = 0; j < f.child_count; ++j) {
          int child = m.children[f.first_child + j];
          if (in_line[child]) continue;
          if (!c.take(child)) break;
          in_line[child] = true;
          line.push_back(child);
          next_down.push_back(child);
          ++s.descendants;
          s.descendant_generations = generation;
        }
      }
    }
    down = std::move(next_down);
    if (!c.full && down.empty()) s.all_descendants = true;
  }
  return line;
}

// Breadth first over individuals and families alike from START, taking
// every individual reached; counts them in *TAKEN.
void take_nearest(Chooser& c, int start, std::vector<bool>& seen, long* taken) {
  const GedcomModel& m = c.m;
  const std::size_t people = m.individuals.size();
  // Node i < PEOPLE is individual i, node PEOPLE + f is family f.
  std::deque<std::size_t> queue;
  auto visit = [&](std::size_t node) {
    if (!seen[node]) {
      seen[node] = true;
      queue.push_back(node);
    }
  };
  visit(static_cast<std::size_t>(start));
  while (!queue.empty() && !c.full) {
    std::size_t node = queue.front();
    queue.pop_front();
    if (node < people) {
      int person = static_cast<int>(node);
      bool had = c.s.chosen[person];
      if (!c.take(person)) break;
      if (!had) ++*taken;
      const GedcomIndividual& p = m.individuals[node];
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
}

}  // namespace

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

  Chooser c{m, s, max_records};
  std::vector<int> line = take_direct_line(c, root);
  for (int person : line) {
    const GedcomIndividual& p = m.individuals[person];
    for (std::uint32_t k = 0; k < p.spouse_family_count && !c.full; ++k) {
      const GedcomFamily& f =
          m.families[m.family_lists[p.first_spouse_family + k]];
      for (int partner : {f.husband, f.wife}) {
        if (partner < 0 || s.chosen[partner]) continue;
        if (!c.take(partner)) break;
        ++s.partners;
      }
    }
    if (c.full) break;
  }
  std::vector<bool> seen(people + m.families.size(), false);
  take_nearest(c, root, seen, &s.kin);
  for (std::size_t next = 0; next < people && !c.full; ++next) {
    if (!seen[next])
      take_nearest(c, static_cast<int>(next), seen, &s.unrelated);
  }
  s.left_out = static_cast<long>(people) - s.people;
  return s;
}

}  // namespace lin
