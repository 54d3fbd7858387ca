#include "gedcom/kinship_select.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>

namespace lin {

int records_for(const GedcomIndividual& person) {
  int families = static_cast<int>(
      std::min<std::uint32_t>(person.marriage_count, kMaxMarriageRecords));
  return std::max(1, families);
}

// A family counts only if it holds someone else: one whose sole member is PERSON gives no
// relatives. Negative partners are empty places.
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

// Once full is set it stays set, even if a cheaper person would still fit: with one record left,
// someone who needs two ends the choice and that record stays unused.
struct Chooser {
  const GedcomModel& m;
  Selection& s;
  int max_records;
  bool full = false;

  // Takes PERSON if not yet chosen; false once the records are full.
  bool take(int person) {
    if (full) return false;
    // Someone already chosen costs nothing more, so the passes may meet the same person again.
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

// Takes everyone, without counting records: for measuring a line.
struct Counter {
  const GedcomModel& m;
  Selection& s;
  static constexpr bool full = false;

  bool take(int) { return true; }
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

// The ancestors of the individuals in FROM (their 11th generation), not in
// the line, that the file holds beyond it.
long older_ancestors(const GedcomModel& m, const std::vector<int>& from,
                     const std::vector<bool>& in_line) {
  std::vector<bool> seen(m.individuals.size(), false);
  std::vector<int> next = from;
  long older = 0;
  while (!next.empty()) {
    int person = next.back();
    next.pop_back();
    Partners p = parents_of(m, person);
    for (int parent : {p.father, p.mother}) {
      if (parent < 0 || in_line[parent] || seen[parent]) continue;
      seen[parent] = true;
      ++older;
      next.push_back(parent);
    }
  }
  return older;
}

// The direct line of ROOT, generation by generation. Returns the
// individuals of the line in the order taken, also marked in IN_LINE (by
// individual index, unmarked on entry). Counts the older ancestors when
// COUNT_OLDER and the 11 generations are taken. TAKER is a Chooser, or a
// Counter that measures the line.
template <typename Taker>
std::vector<int> take_direct_line(Taker& c, int root,
                                  std::vector<bool>& in_line,
                                  bool count_older) {
  const GedcomModel& m = c.m;
  Selection& s = c.s;
  std::vector<int> line;
  in_line[root] = true;
  line.push_back(root);
  if (!c.take(root)) return line;
  std::vector<int> up = {root};
  std::vector<int> down = {root};
  std::vector<int> next_up;
  std::vector<int> next_down;
  for (int generation = 1; !c.full && (!up.empty() || !down.empty());
       ++generation) {
    next_up.clear();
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
    up.swap(next_up);
    if (!c.full && (up.empty() || generation >= kAncestorGenerations)) {
      s.all_ancestors = true;
      if (count_older && generation == kAncestorGenerations) {
        s.older_ancestors = older_ancestors(m, up, in_line);
      }
    }
    next_down.clear();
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
    down.swap(next_down);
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
      // People chosen by earlier passes are not counted again, but their families are still
      // followed, since further kin are reached through them.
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
  std::vector<bool> in_line(people, false);
  std::vector<int> line = take_direct_line(c, root, in_line, true);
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

namespace {

// For every individual, at least as many as its direct line holds: the
// number of paths up to ancestors of the 11 generations and down to
// descendants, counted from the ends of the tree in one pass each way. A
// path count is the line's size where no one is reached twice (no cousins
// married) and more where someone is; an individual in a circle of links,
// or above one, gets the size of the file.
struct LineBounds {
  std::vector<std::uint32_t> bounds;  // by individual index
  // No one reached is a child of more than one family, or has more than one
  // parent with parents of their own: then no one is reached twice from an
  // individual without parents whose partners have none either, and such an
  // individual's bound is the size of its line.
  bool single_descent = true;
};

// The links the passes follow, copied out in file order into small arrays
// that stay in the cache while the passes go round the file.
struct PassLinks {
  struct Range {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  std::vector<Range> child_families;  // of family_lists, by individual
  // By individual: families as partner not yet done (the down pass counts
  // them off; above 0 after it, the individual is in a circle or above one).
  std::vector<std::uint32_t> open_families;
  std::vector<Partners> partners;            // by family
  std::vector<std::uint32_t> open_children;  // by family
};

PassLinks pass_links(const GedcomModel& m) {
  const std::size_t people = m.individuals.size();
  const std::size_t family_count = m.families.size();
  PassLinks l;
  l.child_families.resize(people);
  l.open_families.resize(people);
  for (std::size_t i = 0; i < people; ++i) {
    const GedcomIndividual& p = m.individuals[i];
    l.child_families[i] = {p.first_child_family, p.child_family_count};
    l.open_families[i] = p.spouse_family_count;
  }
  l.partners.resize(family_count);
  l.open_children.resize(family_count);
  for (std::size_t f = 0; f < family_count; ++f) {
    l.partners[f] = {m.families[f].husband, m.families[f].wife};
    l.open_children[f] = m.families[f].child_count;
  }
  return l;
}

// Down: an individual is done when every family as partner is, a family
// when every child is. DOWN gets each individual's paths down (at most
// MOST); the individuals done, children before parents, are returned.
std::vector<int> down_pass(const GedcomModel& m, PassLinks& l,
                           std::uint32_t most,
                           std::vector<std::uint32_t>& down) {
  const std::size_t people = m.individuals.size();
  const std::size_t family_count = m.families.size();
  std::vector<int> ready;
  std::vector<int> done;
  done.reserve(people);
  down.assign(people, 0);
  std::vector<std::uint32_t> family_down(family_count, 0);
  auto family_done = [&](std::size_t f) {
    for (int partner : {l.partners[f].father, l.partners[f].mother}) {
      if (partner < 0) continue;
      down[partner] =
          std::min(most - down[partner], family_down[f]) + down[partner];
      if (--l.open_families[partner] == 0) ready.push_back(partner);
    }
  };
  for (std::size_t i = 0; i < people; ++i) {
    if (l.open_families[i] == 0) ready.push_back(static_cast<int>(i));
  }
  for (std::size_t f = 0; f < family_count; ++f) {
    if (l.open_children[f] == 0) family_done(f);
  }
  while (!ready.empty()) {
    const int child = ready.back();
    ready.pop_back();
    done.push_back(child);
    const PassLinks::Range r = l.child_families[child];
    for (std::uint32_t k = r.first; k < r.first + r.count; ++k) {
      const int f = m.family_lists[k];
      family_down[f] += std::min(most - family_down[f], 1 + down[child]);
      if (--l.open_children[f] == 0) family_done(f);
    }
  }
  return done;
}

// The sum of an individual's ancestors over the 11 generations;
// kUnknownAncestors where it is not known.
constexpr std::uint16_t kUnknownAncestors = 0xFFFF;

// Up, parents before children (DONE backwards): the paths to each
// generation of ancestors, at most 2^g to the g-th, through the family that
// gives each one's parents, and their sum over the 11 generations. Below an
// individual that is not done (in a circle, or above one) the count is not
// known. SINGLE_DESCENT as LineBounds has it.
std::vector<std::uint16_t> up_pass(const GedcomModel& m, const PassLinks& l,
                                   const std::vector<int>& done,
                                   bool& single_descent) {
  // The counts of generations 0 (the individual itself) to 11 are kept 16
  // bits each in three words, which are added whole: no count passes 2^11,
  // so no sum carries into the next.
  struct Generations {
    std::uint64_t words[3] = {1, 0, 0};
  };
  const std::size_t people = m.individuals.size();
  std::vector<Generations> up(people);
  std::vector<std::uint16_t> ancestors(people, 0);
  single_descent = true;
  for (auto it = done.rbegin(); it != done.rend(); ++it) {
    const int child = *it;
    if (l.child_families[child].count == 0) continue;
    const Partners p =
        l.partners[m.family_lists[l.child_families[child].first]];
    single_descent = single_descent && l.child_families[child].count == 1 &&
                     (p.father < 0 || l.child_families[p.father].count == 0 ||
                      p.mother < 0 || l.child_families[p.mother].count == 0);
    Generations& g = up[child];
    for (int parent : {p.father, p.mother}) {
      if (parent < 0) continue;
      if (l.open_families[parent] > 0 ||
          ancestors[parent] == kUnknownAncestors) {
        ancestors[child] = kUnknownAncestors;
        break;
      }
      // The parent's generation d is the child's d + 1.
      const std::uint64_t* from = up[parent].words;
      g.words[0] += from[0] << 16;
      g.words[1] += from[1] << 16 | from[0] >> 48;
      g.words[2] += from[2] << 16 | from[1] >> 48;
      const auto eleventh = static_cast<std::uint16_t>(from[2] >> 48);
      ancestors[child] = static_cast<std::uint16_t>(
          ancestors[child] + 1 + ancestors[parent] - eleventh);
    }
  }
  return ancestors;
}

LineBounds line_bounds(const GedcomModel& m) {
  const std::size_t people = m.individuals.size();
  // Sums stop here, so that none overflows.
  const auto most = static_cast<std::uint32_t>(people);
  PassLinks links = pass_links(m);
  std::vector<std::uint32_t> down;
  const std::vector<int> done = down_pass(m, links, most, down);
  bool single_descent = true;
  const std::vector<std::uint16_t> ancestors =
      up_pass(m, links, done, single_descent);
  // The most is taken where the paths up are not known.
  constexpr std::uint32_t kMostAncestors = (2u << kAncestorGenerations) - 2;
  for (std::size_t i = 0; i < people; ++i) {
    const std::uint32_t line_up =
        ancestors[i] == kUnknownAncestors ? kMostAncestors : ancestors[i];
    down[i] = links.open_families[i] > 0
                  ? most - 1
                  : std::min(most - 1, down[i] + line_up);
  }
  return {std::move(down), single_descent};
}

// True when the bound of PERSON is the size of its line: PERSON has no
// parents, nor has any partner it has children with, and no one is reached
// twice (LineBounds::single_descent); then a line met twice would need a
// child with two parents of the line, one of them with parents.
bool bound_is_size(const GedcomModel& m, const LineBounds& b, int person) {
  const GedcomIndividual& p = m.individuals[person];
  if (!b.single_descent || p.child_family_count > 0 ||
      b.bounds[person] + 1 >= m.individuals.size()) {
    return false;
  }
  for (std::uint32_t k = 0; k < p.spouse_family_count; ++k) {
    const GedcomFamily& f =
        m.families[m.family_lists[p.first_spouse_family + k]];
    if (f.child_count == 0) continue;
    for (int partner : {f.husband, f.wife}) {
      if (partner >= 0 && partner != person &&
          m.individuals[partner].child_family_count > 0) {
        return false;
      }
    }
  }
  return true;
}

// Measures direct lines one after another, each mark of one taken back
// before the next: a file of many small lines must not cost a pass over
// all its individuals for each.
struct LineMeasure {
  explicit LineMeasure(const GedcomModel& model)
      : m(model), in_line(model.individuals.size(), false) {}

  long size_of(int person) {
    s.ancestors = 0;
    s.descendants = 0;
    Counter c{m, s};
    for (int taken : take_direct_line(c, person, in_line, false)) {
      in_line[taken] = false;
    }
    return s.ancestors + s.descendants;
  }

  const GedcomModel& m;
  Selection s;
  std::vector<bool> in_line;
};

}  // namespace

long direct_line_size(const GedcomModel& m, int person) {
  return LineMeasure(m).size_of(person);
}

LargestLine largest_direct_line(const GedcomModel& m, long most_counted) {
  const LineBounds line = line_bounds(m);
  const std::vector<std::uint32_t>& bounds = line.bounds;
  if (most_counted <= 0) {
    most_counted = 8 * static_cast<long>(bounds.size()) + 1000000;
  }
  LineMeasure measure(m);
  // The line of the largest bound is measured first; then, largest bound
  // first and the first of the file among equal ones, those whose bound can
  // beat the largest measured, while one can. Most bounds cannot: a few
  // lines are measured, and the bounds are read twice.
  const int first = static_cast<int>(
      std::max_element(bounds.begin(), bounds.end()) - bounds.begin());
  LargestLine best{first, bound_is_size(m, line, first)
                              ? static_cast<long>(bounds[first])
                              : measure.size_of(first)};
  long counted = best.size + 1;
  std::vector<std::uint64_t> rivals;
  for (std::size_t i = 0; i < bounds.size(); ++i) {
    const long bound = bounds[i];
    if (bound > best.size ||
        (bound == best.size && static_cast<int>(i) < best.person)) {
      rivals.push_back(std::uint64_t{bounds[i]} << 32 |
                       (0xFFFFFFFFu - static_cast<std::uint32_t>(i)));
    }
  }
  std::sort(rivals.begin(), rivals.end(), std::greater<>());
  for (std::uint64_t key : rivals) {
    const long bound = static_cast<long>(key >> 32);
    const int person = static_cast<int>(0xFFFFFFFFu - (key & 0xFFFFFFFFu));
    // What is left is smaller, or as large and later in the file.
    if (bound < best.size || (bound == best.size && person > best.person)) {
      break;
    }
    if (person == first) continue;
    if (counted >= most_counted) {
      best.complete = false;
      break;
    }
    const long size = measure.size_of(person);
    counted += size + 1;
    if (size > best.size || (size == best.size && person < best.person)) {
      best.person = person;
      best.size = size;
    }
  }
  return best;
}

}  // namespace lin
