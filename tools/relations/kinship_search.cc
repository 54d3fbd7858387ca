#include "relations/kinship_search.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <tuple>

#include "relations/individual_links.h"

namespace lin {
namespace {

// An individual and all its ancestors, each at its fewest generations above.
struct Ancestry {
  int root = 0;
  std::vector<int> generation;  // by individual; -1 for no ancestor
  std::vector<int> order;       // the ancestors-or-self, nearest first
};

Ancestry ancestry(const IndividualLinks& links, int root) {
  Ancestry a;
  a.root = root;
  a.generation.assign(links.count + 1, -1);
  a.order.reserve(64);
  a.generation[root] = 0;
  a.order.push_back(root);
  // Breadth first: the order list is the queue, and a visited individual is
  // never queued again, so a cycle of parents ends the walk.
  for (std::size_t next = 0; next < a.order.size(); ++next) {
    const int person = a.order[next];
    for (int parent : {links.father[person], links.mother[person]}) {
      if (parent != 0 && a.generation[parent] < 0) {
        a.generation[parent] = a.generation[person] + 1;
        a.order.push_back(parent);
      }
    }
  }
  return a;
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
    if (in(p, py))
      ++shared;
    else
      other_x = p;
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

// One side's way down from a common ancestor: the child it goes through
// and that child's generations above the side's individual.
struct Step {
  int child = 0;
  int generation = -1;  // -1: none
};

// The two nearest children of C on the side of ANCESTRY.
std::array<Step, 2> nearest_children(const IndividualLinks& links,
                                     const Ancestry& ancestry, int c) {
  std::array<Step, 2> best{};
  for (int child : children_of(links, c)) {
    const int g = ancestry.generation[child];
    if (g < 0) continue;
    if (best[0].generation < 0 || g < best[0].generation) {
      best[1] = best[0];
      best[0] = {child, g};
    } else if (best[1].generation < 0 || g < best[1].generation) {
      best[1] = {child, g};
    }
  }
  return best;
}

// The blood links between the roots of X and Y, in no particular order.
void add_blood_links(const IndividualLinks& links, const Ancestry& x,
                     const Ancestry& y, Kinship kind,
                     std::vector<FoundRelation>& out) {
  for (int c : x.order) {
    if (y.generation[c] < 0) continue;
    if (c == x.root || c == y.root) {
      // One is the other's ancestor; nothing above it adds a relation
      // unless another child leads down, which the loop finds there.
      out.push_back({kind, x.generation[c], y.generation[c], false});
      continue;
    }
    const auto xs = nearest_children(links, x, c);
    const auto ys = nearest_children(links, y, c);
    if (xs[0].generation < 0 || ys[0].generation < 0) continue;
    Step sx = xs[0], sy = ys[0];
    if (sx.child == sy.child) {
      // Both sides come through one child: a link through C needs another
      // child on one of the sides.
      const bool have_x = xs[1].generation >= 0;
      const bool have_y = ys[1].generation >= 0;
      if (!have_x && !have_y) continue;
      if (have_x &&
          (!have_y || nearness(xs[1].generation, sy.generation) <=
                          nearness(sx.generation, ys[1].generation))) {
        sx = xs[1];
      } else {
        sy = ys[1];
      }
    }
    const int g1 = sx.generation + 1, g2 = sy.generation + 1;
    const bool half =
        std::min(g1, g2) == 1 && half_siblings(links, sx.child, sy.child);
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
  add_blood_links(links, a, b, Kinship::blood, found);

  // Through the first's spouses: what each spouse is to the second.
  std::vector<Ancestry> through_first, through_second;
  std::vector<FoundRelation> links_found;
  for (int spouse : first_spouses) {
    if (spouse == second) continue;
    through_first.push_back(ancestry(links, spouse));
    links_found.clear();
    add_blood_links(links, through_first.back(), b, Kinship::spouse_of_relative,
                    links_found);
    for (FoundRelation r : links_found) {
      if (r.g1 == 0 && r.g2 == 1) {
        // The spouse is the second's parent.
        if (is_parent(links, first, second)) continue;
        r.kind = Kinship::step_parent;
      }
      r.half = false;
      found.push_back(r);
    }
  }
  // Through the second's spouses: what the first is to each of them.
  for (int spouse : second_spouses) {
    if (spouse == first) continue;
    through_second.push_back(ancestry(links, spouse));
    links_found.clear();
    add_blood_links(links, a, through_second.back(),
                    Kinship::relative_of_spouse, links_found);
    for (FoundRelation r : links_found) {
      if (r.g1 == 1 && r.g2 == 0) {
        if (is_parent(links, second, first)) continue;
        r.kind = Kinship::step_child;
      }
      r.half = false;
      found.push_back(r);
    }
  }
  if (found.empty()) {
    for (const Ancestry& p : through_first) {
      for (const Ancestry& q : through_second) {
        if (p.root == q.root) continue;  // two spouses of one person
        add_blood_links(links, p, q, Kinship::in_law_of_in_law, found);
      }
    }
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
