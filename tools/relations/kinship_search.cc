#include "relations/kinship_search.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <span>
#include <tuple>

#include "relations/descent_lines.h"
#include "relations/individual_links.h"

namespace lin {
namespace {

// True when the children X and Y share exactly one parent and each has
// another one recorded.
bool half_siblings(const IndividualLinks& links, int x, int y) {
  const std::array<int, 2> px = {links.father[x], links.mother[x]};
  const std::array<int, 2> py = {links.father[y], links.mother[y]};
  auto in = [](int p, const std::array<int, 2>& parents) {
    return p != 0 && (p == parents[0] || p == parents[1]);
  };
  int shared = 0;
  int other_x = 0, other_y = 0;
  for (int p : px) {
    if (in(p, py)) {
      ++shared;
    } else {
      other_x = p;
    }
  }
  for (int p : py) {
    if (!in(p, px)) other_y = p;
  }
  return shared == 1 && other_x != 0 && other_y != 0;
}

int rank(Kinship kind) {
  switch (kind) {
    case Kinship::spouse:
      return 0;
    case Kinship::blood:
      return 1;
    case Kinship::in_law_of_in_law:
      return 3;
    default:
      return 2;
  }
}

// A found relation with the ancestor or couple it comes through, for leaving
// out a second relation through the same one.
struct Traced {
  TracedRelation traced;
  int top = 0;  // 0 for a marriage
};

void add(const IndividualLinks& links, Kinship kind, DescentSearch search,
         std::vector<Traced>& out, bool& complete) {
  complete = complete && search.complete;
  for (CommonDescent& d : search.found) {
    FoundRelation r{kind, d.g1, d.g2, false};
    if (kind == Kinship::blood) {
      // Only lines from one parent, not from a couple, can be half ones.
      r.half =
          d.top <= links.count && std::min(d.g1, d.g2) == 1 &&
          half_siblings(links, d.first_line.front(), d.second_line.front());
    } else if (kind == Kinship::spouse_of_relative && d.g1 == 0 && d.g2 == 1) {
      r.kind = Kinship::step_parent;  // the spouse is the second's parent
    } else if (kind == Kinship::relative_of_spouse && d.g1 == 1 && d.g2 == 0) {
      r.kind = Kinship::step_child;
    }
    DescentLines lines;
    if (d.top <= links.count) {
      lines.top = {d.top, 0};
    } else {
      const int couple = d.top - links.count;
      lines.top = {links.couple_father[couple], links.couple_mother[couple]};
    }
    lines.first_line = std::move(d.first_line);
    lines.second_line = std::move(d.second_line);
    out.push_back({{r, std::move(lines)}, d.top});
  }
}

}  // namespace

RelationSearch search_relations(const IndividualLinks& links, int first,
                                int second) {
  assert(first != second && first >= 1 && second >= 1 && first <= links.count &&
         second <= links.count);
  std::vector<Traced> found;
  bool complete = true;
  const auto first_spouses = spouses_of(links, first);
  const auto second_spouses = spouses_of(links, second);
  if (std::find(first_spouses.begin(), first_spouses.end(), second) !=
      first_spouses.end()) {
    found.push_back({{{Kinship::spouse, 0, 0, false}, {}}, 0});
  }
  const int a[] = {first}, b[] = {second}, both[] = {first, second};
  const AncestorSet above_a = ancestor_set(links, a);
  const AncestorSet above_b = ancestor_set(links, b);
  if (share_anyone(above_a, above_b)) {
    add(links, Kinship::blood, search_common_descents(links, a, b, {}), found,
        complete);
  }

  // Every spouse of each side walks up at once, so that a person named as
  // the spouse of hundreds costs no more than one.
  std::vector<int> spouses_a, spouses_b;
  for (int spouse : first_spouses) {
    if (spouse != second) spouses_a.push_back(spouse);
  }
  for (int spouse : second_spouses) {
    if (spouse != first) spouses_b.push_back(spouse);
  }
  const AncestorSet above_spouses_a = ancestor_set(links, spouses_a);
  const AncestorSet above_spouses_b = ancestor_set(links, spouses_b);
  // What a spouse of the first is to the second, and what the first is to a
  // spouse of the second; the one the spouse stands for is on no line.
  if (share_anyone(above_spouses_a, above_b)) {
    add(links, Kinship::spouse_of_relative,
        search_common_descents(links, spouses_a, b, a), found, complete);
  }
  if (share_anyone(above_a, above_spouses_b)) {
    add(links, Kinship::relative_of_spouse,
        search_common_descents(links, a, spouses_b, b), found, complete);
  }
  if (found.empty() && share_anyone(above_spouses_a, above_spouses_b)) {
    // A person married to both is no link, and neither are their ancestors
    // through them: the two sides' lines would meet in them.
    add(links, Kinship::in_law_of_in_law,
        search_common_descents(links, spouses_a, spouses_b, both), found,
        complete);
  }

  auto key = [](const Traced& t) {
    const FoundRelation& r = t.traced.relation;
    return std::make_tuple(rank(r.kind), nearness(r.g1, r.g2), r.half, r.kind);
  };
  std::stable_sort(
      found.begin(), found.end(),
      [&](const Traced& l, const Traced& r) { return key(l) < key(r); });
  RelationSearch search;
  search.complete = complete;
  std::vector<int> tops;
  for (Traced& t : found) {
    if (t.top != 0) {
      if (std::find(tops.begin(), tops.end(), t.top) != tops.end()) continue;
      tops.push_back(t.top);
    }
    search.relations.push_back(std::move(t.traced));
  }
  return search;
}

std::vector<TracedRelation> trace_relations(const IndividualLinks& links,
                                            int first, int second) {
  return search_relations(links, first, second).relations;
}

std::vector<FoundRelation> find_relations(const IndividualLinks& links,
                                          int first, int second) {
  std::vector<FoundRelation> relations;
  for (const TracedRelation& t : trace_relations(links, first, second)) {
    relations.push_back(t.relation);
  }
  return relations;
}

FoundRelation reversed(const FoundRelation& relation) {
  FoundRelation r = relation;
  std::swap(r.g1, r.g2);
  switch (relation.kind) {
    case Kinship::step_parent:
      r.kind = Kinship::step_child;
      break;
    case Kinship::step_child:
      r.kind = Kinship::step_parent;
      break;
    case Kinship::spouse_of_relative:
      r.kind = Kinship::relative_of_spouse;
      break;
    case Kinship::relative_of_spouse:
      r.kind = Kinship::spouse_of_relative;
      break;
    default:
      break;
  }
  return r;
}

}  // namespace lin
