#include "relations/kinship_search.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <span>
#include <tuple>

#include "relations/individual_links.h"

namespace lin {
namespace {

// Some individuals (the sources) and all their ancestors, each at its fewest
// generations above the nearest source, with the two children through which
// the walk reached it first: the nearest ways down from it.
struct Ancestor {
  int generation = -1;                           // -1: no ancestor
  std::array<int, 2> nearest_children = {0, 0};  // 0: none
};

struct Ancestry {
  std::vector<Ancestor> of;  // by individual
  std::vector<int> order;    // the ancestors-or-self, nearest first
};

Ancestry ancestry(const IndividualLinks& links, std::span<const int> sources) {
  Ancestry a;
  a.of.assign(links.count + 1, Ancestor{});
  a.order.reserve(64);
  for (int source : sources) {
    if (a.of[source].generation < 0) {
      a.of[source].generation = 0;
      a.order.push_back(source);
    }
  }
  // Breadth first: the order list is the queue, and a visited individual is
  // never queued again, so a cycle of parents ends the walk. Children are
  // taken in order of their generations, so the first two that lead to a
  // parent are its nearest.
  for (std::size_t next = 0; next < a.order.size(); ++next) {
    const int person = a.order[next];
    for (int parent : {links.father[person], links.mother[person]}) {
      if (parent == 0) continue;
      Ancestor& up = a.of[parent];
      std::array<int, 2>& nearest = up.nearest_children;
      if (nearest[0] == 0) {
        nearest[0] = person;
      } else if (nearest[1] == 0 && nearest[0] != person) {
        nearest[1] = person;
      }
      if (up.generation < 0) {
        up.generation = a.of[person].generation + 1;
        a.order.push_back(parent);
      }
    }
  }
  return a;
}

Ancestry ancestry(const IndividualLinks& links, int source) {
  return ancestry(links, std::span<const int>(&source, 1));
}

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

// Nearer first; the tuple that orders relations of one kind.
auto nearness(int g1, int g2) {
  return std::make_tuple(std::min(g1, g2), g1 + g2, g1);
}

// The blood links between the sources of X and those of Y, one for each
// common ancestor that leads down to the two sides through different
// children (or is on one side itself), in no particular order.
void add_blood_links(const Ancestry& x, const Ancestry& y, Kinship kind,
                     const IndividualLinks& links,
                     std::vector<FoundRelation>& out) {
  for (int c : x.order) {
    const int gx = x.of[c].generation, gy = y.of[c].generation;
    if (gy < 0 || (gx == 0 && gy == 0)) continue;
    if (gx == 0 || gy == 0) {
      // One is the other's ancestor; nothing above it adds a relation
      // unless another child leads down, which the loop finds there.
      out.push_back({kind, gx, gy, false});
      continue;
    }
    const std::array<int, 2>& xs = x.of[c].nearest_children;
    const std::array<int, 2>& ys = y.of[c].nearest_children;
    int cx = xs[0], cy = ys[0];
    if (cx == cy) {
      // Both sides come down through one child: a link through C needs
      // another child on one of the sides.
      if (xs[1] == 0 && ys[1] == 0) continue;
      if (xs[1] != 0 &&
          (ys[1] == 0 ||
           nearness(x.of[xs[1]].generation, y.of[cy].generation) <=
               nearness(x.of[cx].generation, y.of[ys[1]].generation))) {
        cx = xs[1];
      } else {
        cy = ys[1];
      }
    }
    const int g1 = x.of[cx].generation + 1, g2 = y.of[cy].generation + 1;
    const bool half = std::min(g1, g2) == 1 && half_siblings(links, cx, cy);
    out.push_back({kind, g1, g2, half});
  }
}

bool is_parent(const IndividualLinks& links, int parent, int child) {
  return links.father[child] == parent || links.mother[child] == parent;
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

}  // namespace

std::vector<FoundRelation> find_relations(const IndividualLinks& links,
                                          int first, int second) {
  assert(first != second && first >= 1 && second >= 1 && first <= links.count &&
         second <= links.count);
  std::vector<FoundRelation> found;
  const auto first_spouses = spouses_of(links, first);
  const auto second_spouses = spouses_of(links, second);
  if (std::find(first_spouses.begin(), first_spouses.end(), second) !=
      first_spouses.end()) {
    found.push_back({Kinship::spouse, 0, 0, false});
  }

  const Ancestry a = ancestry(links, first);
  const Ancestry b = ancestry(links, second);
  add_blood_links(a, b, Kinship::blood, links, found);

  // Every spouse of each side walks up at once, so that a person named as
  // the spouse of hundreds costs no more than one: each common ancestor
  // gives the link through the nearest spouse.
  std::vector<int> spouses_a, spouses_b;
  for (int spouse : first_spouses) {
    if (spouse != second) spouses_a.push_back(spouse);
  }
  for (int spouse : second_spouses) {
    if (spouse != first) spouses_b.push_back(spouse);
  }
  const Ancestry through_a = ancestry(links, spouses_a);
  const Ancestry through_b = ancestry(links, spouses_b);
  std::vector<FoundRelation> in_laws;
  // What a spouse of the first is to the second.
  add_blood_links(through_a, b, Kinship::spouse_of_relative, links, in_laws);
  for (FoundRelation& r : in_laws) {
    r.half = false;
    // The spouse is the second's parent.
    if (r.g1 == 0 && r.g2 == 1) r.kind = Kinship::step_parent;
  }
  // What the first is to a spouse of the second.
  const std::size_t from_second = in_laws.size();
  add_blood_links(a, through_b, Kinship::relative_of_spouse, links, in_laws);
  for (std::size_t k = from_second; k < in_laws.size(); ++k) {
    in_laws[k].half = false;
    if (in_laws[k].g1 == 1 && in_laws[k].g2 == 0) {
      in_laws[k].kind = Kinship::step_child;
    }
  }
  for (const FoundRelation& r : in_laws) {
    // A parent married to the other parent is no step-parent.
    if (r.kind == Kinship::step_parent && is_parent(links, first, second)) {
      continue;
    }
    if (r.kind == Kinship::step_child && is_parent(links, second, first)) {
      continue;
    }
    found.push_back(r);
  }
  if (found.empty()) {
    // A person married to both is no link: the walks meet there at once.
    add_blood_links(through_a, through_b, Kinship::in_law_of_in_law, links,
                    found);
    for (FoundRelation& r : found) r.half = false;
  }

  std::stable_sort(found.begin(), found.end(),
                   [](const FoundRelation& l, const FoundRelation& r) {
                     return std::make_tuple(rank(l.kind), nearness(l.g1, l.g2),
                                            l.half, l.kind) <
                            std::make_tuple(rank(r.kind), nearness(r.g1, r.g2),
                                            r.half, r.kind);
                   });
  return found;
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
