#include "relations/descent_lines.h"

#include <algorithm>
#include <array>
#include <climits>
#include <tuple>
#include <utility>

#include "relations/individual_links.h"

namespace lin {
namespace {

// The graph runs upwards: an individual leads to the couple of its parents,
// a couple to its members. Local nodes 0 to 2 are a root and, below it, the
// roots of the two sides, which lead to the sides' individuals. Two lines
// from the two sides to a node that share no one but it exist exactly when
// no node but the root lies on every way from the root to the node, that is
// when its immediate dominator is the root: the quick test of every node
// both walks reach, before its lines are looked for.
constexpr int kNone = -1;
constexpr int kRoot = 0;
constexpr int kFirstNode = 3;

int side_root(int side) { return 1 + side; }

struct Node {
  int id = 0;  // an individual, or links.count + a couple
  // Where the node leads, kNone after the last: a person to its parents'
  // couple, a couple to its members.
  std::array<int, 2> up = {kNone, kNone};
  // By side: the generations from the side's nearest individual, -1 where
  // the side's walk did not come; the first two nodes it came from, the
  // first of them on a nearest line.
  std::array<int, 2> generation = {-1, -1};
  std::array<std::array<int, 2>, 2> from = {{{kNone, kNone}, {kNone, kNone}}};
};

struct Graph {
  const IndividualLinks& links;
  std::span<const int> barred;
  std::array<std::span<const int>, 2> sides;
  std::vector<int> local;  // by id: the node, or kNone
  std::vector<Node> nodes;
};

bool is_couple(const Graph& g, int node) {
  return g.nodes[node].id > g.links.count;
}

bool is_barred(const Graph& g, int individual) {
  return std::find(g.barred.begin(), g.barred.end(), individual) !=
         g.barred.end();
}

// A couple of a barred individual and one of their spouses: a line through
// their child would make the two sides blood relatives through it.
bool is_barred_couple(const Graph& g, int couple) {
  const int members[2] = {g.links.couple_father[couple],
                          g.links.couple_mother[couple]};
  for (int k = 0; k < 2; ++k) {
    if (members[k] == 0 || !is_barred(g, members[k])) continue;
    const auto spouses = spouses_of(g.links, members[k]);
    if (std::binary_search(spouses.begin(), spouses.end(), members[1 - k])) {
      return true;
    }
  }
  return false;
}

int node_of(Graph& g, int id) {
  if (g.local[id] == kNone) {
    g.local[id] = static_cast<int>(g.nodes.size());
    g.nodes.push_back(Node{.id = id});
  }
  return g.local[id];
}

void note_from(Node& node, int side, int from) {
  std::array<int, 2>& f = node.from[side];
  if (f[0] == kNone) {
    f[0] = from;
  } else if (f[1] == kNone && f[0] != from) {
    f[1] = from;
  }
}

// Breadth first from the side's individuals: the queue holds individuals in
// order of their generations, and a couple's members are reached when the
// couple is, at its generation, so the first node a walk comes from is on a
// nearest line. A node is entered once, so a cycle of parents ends the walk.
void walk(Graph& g, int side) {
  std::vector<int> queue;
  for (int individual : g.sides[side]) {
    const int n = node_of(g, individual);
    note_from(g.nodes[n], side, side_root(side));
    if (g.nodes[n].generation[side] < 0) {
      g.nodes[n].generation[side] = 0;
      queue.push_back(n);
    }
  }
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const int person = queue[next];
    const int couple = g.links.parents_couple[g.nodes[person].id];
    if (couple == 0 || is_barred_couple(g, couple)) continue;
    const int father = g.links.couple_father[couple];
    const int mother = g.links.couple_mother[couple];
    // A couple of barred individuals alone leads nowhere and is no top.
    if ((father == 0 || is_barred(g, father)) &&
        (mother == 0 || is_barred(g, mother))) {
      continue;
    }
    const int u = node_of(g, g.links.count + couple);
    g.nodes[person].up[0] = u;
    note_from(g.nodes[u], side, person);
    if (g.nodes[u].generation[side] >= 0) continue;
    const int generation = g.nodes[person].generation[side] + 1;
    g.nodes[u].generation[side] = generation;
    int k = 0;
    for (int member : {father, mother}) {
      if (member == 0 || (k == 1 && member == father) || is_barred(g, member)) {
        continue;
      }
      const int m = node_of(g, member);
      g.nodes[u].up[k++] = m;
      note_from(g.nodes[m], side, u);
      if (g.nodes[m].generation[side] < 0) {
        g.nodes[m].generation[side] = generation;
        queue.push_back(m);
      }
    }
  }
}

// The nodes that lead to each node, as start offsets into one list.
struct Incoming {
  std::vector<int> start, list;
  std::span<const int> of(int node) const {
    return std::span<const int>(list).subspan(start[node],
                                              start[node + 1] - start[node]);
  }
};

// The K-th node that NODE leads to, or kNone past the last.
int up_at(const Graph& g, int node, std::size_t k) {
  if (node == kRoot) return k < 2 ? side_root(static_cast<int>(k)) : kNone;
  if (node < kFirstNode) {
    const std::span<const int> side = g.sides[node - 1];
    return k < side.size() ? g.local[side[k]] : kNone;
  }
  return k < 2 ? g.nodes[node].up[k] : kNone;
}

template <typename F>
void for_each_up(const Graph& g, int node, F f) {
  for (std::size_t k = 0;; ++k) {
    const int next = up_at(g, node, k);
    if (next == kNone) return;
    f(next);
  }
}

Incoming incoming(const Graph& g) {
  const int count = static_cast<int>(g.nodes.size());
  Incoming in;
  in.start.assign(count + 1, 0);
  for (int n = 0; n < count; ++n) {
    for_each_up(g, n, [&](int next) { ++in.start[next + 1]; });
  }
  for (int n = 0; n < count; ++n) in.start[n + 1] += in.start[n];
  in.list.resize(in.start[count]);
  std::vector<int> fill(in.start.begin(), in.start.end() - 1);
  for (int n = 0; n < count; ++n) {
    for_each_up(g, n, [&](int next) { in.list[fill[next]++] = n; });
  }
  return in;
}

// The immediate dominator of every node from the root, by the iterative
// method over the reverse postorder (Cooper, Harvey and Kennedy). Without a
// cycle that order has every node after all the nodes that lead to it, and
// one pass settles every node; a cycle of parents in damaged data takes
// passes until nothing changes.
std::vector<int> dominators(const Graph& g, const Incoming& in) {
  const int count = static_cast<int>(g.nodes.size());
  std::vector<int> postorder(count, kNone), order;
  order.reserve(count);
  std::vector<std::pair<int, std::size_t>> stack = {{kRoot, 0}};
  std::vector<char> state(count, 0);  // 1 on the stack, 2 done
  state[kRoot] = 1;
  bool cycle = false;
  while (!stack.empty()) {
    const int node = stack.back().first;
    const int next = up_at(g, node, stack.back().second++);
    if (next == kNone) {
      postorder[node] = static_cast<int>(order.size());
      order.push_back(node);
      state[node] = 2;
      stack.pop_back();
    } else if (state[next] == 0) {
      state[next] = 1;
      stack.push_back({next, 0});
    } else if (state[next] == 1) {
      cycle = true;
    }
  }
  std::vector<int> idom(count, kNone);
  idom[kRoot] = kRoot;
  auto intersect = [&](int a, int b) {
    while (a != b) {
      while (postorder[a] < postorder[b]) a = idom[a];
      while (postorder[b] < postorder[a]) b = idom[b];
    }
    return a;
  };
  for (bool changed = true; changed; changed = changed && cycle) {
    changed = false;
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
      int dominator = kNone;
      for (int before : in.of(*it)) {
        if (idom[before] == kNone) continue;
        dominator = dominator == kNone ? before : intersect(before, dominator);
      }
      if (idom[*it] != dominator) {
        idom[*it] = dominator;
        changed = true;
      }
    }
  }
  return idom;
}

// SIDE's nearest line down from ENTRY, a node it came to the top from, to
// its individual: the nodes on the way, ENTRY first.
void nearest_line(const Graph& g, int side, int entry, std::vector<int>& line) {
  line.clear();
  for (int n = entry; n >= kFirstNode; n = g.nodes[n].from[side][0]) {
    line.push_back(n);
  }
}

// The nodes below TOP, found downwards from it, TOP first; INDEX gives each
// one's place among them (kNone for the others).
std::vector<int> nodes_below(const Graph& g, const Incoming& in, int top,
                             std::vector<int>& index) {
  std::vector<int> below = {top};
  index.assign(g.nodes.size(), kNone);
  index[top] = 0;
  for (std::size_t next = 0; next < below.size(); ++next) {
    if (below[next] == kRoot) continue;
    for (int before : in.of(below[next])) {
      if (index[before] != kNone) continue;
      index[before] = static_cast<int>(below.size());
      below.push_back(before);
    }
  }
  return below;
}

// A network of arcs of capacity 1 for a least-cost flow. Arc 2k + 1 runs
// back along arc 2k; first[] and next_arc chain the arcs leaving each point.
struct FlowNetwork {
  struct Arc {
    int to, capacity, cost, next_arc;
  };
  std::vector<int> first;
  std::vector<Arc> arcs;
};

inline void add_arc(FlowNetwork& net, int from, int to, int cost) {
  net.arcs.push_back({to, 1, cost, net.first[from]});
  net.first[from] = static_cast<int>(net.arcs.size()) - 1;
  net.arcs.push_back({from, 0, -cost, net.first[to]});
  net.first[to] = static_cast<int>(net.arcs.size()) - 1;
}

// The network of the nodes BELOW a top: node i enters at 2i and leaves
// from 2i + 1, through an arc of no cost but for the root's, which is
// left only; the top (node 0) is entered only. A step from an individual
// up to a couple costs a generation.
FlowNetwork generations_network(const Graph& g, const std::vector<int>& below,
                                const std::vector<int>& index) {
  FlowNetwork net;
  net.first.assign(2 * below.size(), kNone);
  net.arcs.reserve(8 * below.size());
  for (std::size_t i = 1; i < below.size(); ++i) {
    const int node = below[i];
    const int self = static_cast<int>(i);
    if (node != kRoot) add_arc(net, 2 * self, 2 * self + 1, 0);
    for_each_up(g, node, [&](int up) {
      if (index[up] == kNone) return;
      const bool generation = !is_couple(g, node) && is_couple(g, up);
      add_arc(net, 2 * self + 1, 2 * index[up], generation ? 1 : 0);
    });
  }
  return net;
}

// What the search for a cheapest way keeps, once for both ways.
struct WaySearch {
  std::vector<int> cost, arc_in;
  std::vector<char> queued;
  std::vector<int> queue;
};

// One more unit from SOURCE to SINK along the cheapest way left, by the
// queue-based Bellman-Ford: the arcs back along the first way cost less
// than nothing, but no cycle does. Each point taken from the queue spends
// one of BUDGET. False when no way is left, or the budget ran out first.
bool augment(FlowNetwork& net, int source, int sink, WaySearch& w,
             long& budget) {
  std::fill(w.cost.begin(), w.cost.end(), INT_MAX);
  std::fill(w.queued.begin(), w.queued.end(), 0);
  w.queue.assign(1, source);
  w.cost[source] = 0;
  for (std::size_t next = 0; next < w.queue.size(); ++next) {
    if (--budget < 0) return false;
    const int at = w.queue[next];
    w.queued[at] = 0;
    for (int a = net.first[at]; a != kNone; a = net.arcs[a].next_arc) {
      const FlowNetwork::Arc& arc = net.arcs[a];
      if (arc.capacity == 0 || w.cost[at] + arc.cost >= w.cost[arc.to]) {
        continue;
      }
      w.cost[arc.to] = w.cost[at] + arc.cost;
      w.arc_in[arc.to] = a;
      if (!w.queued[arc.to]) {
        w.queued[arc.to] = 1;
        w.queue.push_back(arc.to);
      }
    }
  }
  if (w.cost[sink] == INT_MAX) return false;
  for (int at = sink; at != source; at = net.arcs[w.arc_in[at] ^ 1].to) {
    --net.arcs[w.arc_in[at]].capacity;
    ++net.arcs[w.arc_in[at] ^ 1].capacity;
  }
  return true;
}

// The two ways the flow takes: each unit leaves the root through one
// side's root; follow the arcs it filled up to the top. False when a way
// breaks off.
bool flow_lines(FlowNetwork& net, int source, int sink,
                const std::vector<int>& below,
                std::array<std::vector<int>, 2>& lines) {
  auto& arcs = net.arcs;
  for (int start = net.first[source]; start != kNone;
       start = arcs[start].next_arc) {
    if (start % 2 != 0 || arcs[start].capacity != 0) continue;
    std::vector<int> way;
    for (int at = arcs[start].to; at != sink;) {
      if (at % 2 == 0) way.push_back(below[at / 2]);
      int step = net.first[at];
      while (step != kNone && (step % 2 != 0 || arcs[step].capacity != 0)) {
        step = arcs[step].next_arc;
      }
      if (step == kNone) return false;
      arcs[step].capacity = 1;  // taken
      at = arcs[step].to;
    }
    // WAY runs from a side's root up to just below the top.
    const int side = way.front() - side_root(0);
    lines[side].assign(way.rbegin(), way.rend() - 1);
  }
  return true;
}

// The two lines from TOP down to the two sides that share no one and have
// the fewest generations in all: two units of least cost from the root to
// TOP through a graph in which every node but these two takes one unit, and
// a step from an individual up to a couple costs a generation (Suurballe's
// pair of disjoint ways, as two augmentations of a least-cost flow). Only
// the nodes below TOP take part, each met spending one of BUDGET. False
// when there are no two such lines, or the budget runs out first.
bool fewest_generations(const Graph& g, const Incoming& in, int top,
                        std::array<std::vector<int>, 2>& lines, long& budget) {
  std::vector<int> index;
  const std::vector<int> below = nodes_below(g, in, top, index);
  budget -= static_cast<long>(below.size());
  if (index[kRoot] == kNone || budget < 0) return false;
  FlowNetwork net = generations_network(g, below, index);
  const int points = static_cast<int>(net.first.size());
  const int source = 2 * index[kRoot] + 1, sink = 0;
  WaySearch search{std::vector<int>(points),
                   std::vector<int>(points),
                   std::vector<char>(points),
                   {}};
  for (int unit = 0; unit < 2; ++unit) {
    if (!augment(net, source, sink, search, budget)) return false;
  }
  return flow_lines(net, source, sink, below, lines);
}

// The generations of a line down from TOP: one for every couple on it.
int generations(const Graph& g, int top, const std::vector<int>& line) {
  int n = is_couple(g, top) ? 1 : 0;
  for (int node : line) n += is_couple(g, node) ? 1 : 0;
  return n;
}

// The generations of SIDE's nearest line into TOP through ENTRY.
int entry_generations(const Graph& g, int top, int side, int entry) {
  if (entry < kFirstNode) return 0;
  return g.nodes[entry].generation[side] + (is_couple(g, top) ? 1 : 0);
}

// The nearness of the nearest lines into TOP, whether they share anyone or
// not: no two lines from it are nearer.
std::tuple<int, int, int> nearest_possible(const Graph& g, int top) {
  const auto& from = g.nodes[top].from;
  return nearness(entry_generations(g, top, 0, from[0][0]),
                  entry_generations(g, top, 1, from[1][0]));
}

// The nearest lines into TOP through ENTRIES, a node each side came to it
// from, into LINES; true when they share no one.
bool nearest_lines_apart(const Graph& g, const std::array<int, 2>& entries,
                         std::array<std::vector<int>, 2>& lines,
                         std::vector<int>& mark, int& stamp) {
  if (entries[0] == kNone || entries[1] == kNone) return false;
  nearest_line(g, 0, entries[0], lines[0]);
  nearest_line(g, 1, entries[1], lines[1]);
  ++stamp;
  for (int n : lines[0]) mark[n] = stamp;
  return std::none_of(lines[1].begin(), lines[1].end(),
                      [&](int n) { return mark[n] == stamp; });
}

// The nearest lines of TOP when they share no one, which is the usual case
// (when both sides come in through one node, one of them takes its second
// way in, whichever is nearer), or else two others as near as the nearest
// possible, into LINES. False when the nearest ways down from TOP meet:
// its lines are then the two of fewest generations in all.
bool nearest_lines_of(const Graph& g, int top,
                      std::array<std::vector<int>, 2>& lines,
                      std::vector<int>& mark, int& stamp) {
  const auto& from = g.nodes[top].from;
  auto near = [&](const std::array<int, 2>& e) {
    return nearness(entry_generations(g, top, 0, e[0]),
                    entry_generations(g, top, 1, e[1]));
  };
  std::array<int, 2> entries = {from[0][0], from[1][0]};
  if (entries[0] == entries[1]) {
    const std::array<int, 2> a = {from[0][1], from[1][0]};
    const std::array<int, 2> b = {from[0][0], from[1][1]};
    const bool take_a = a[0] != kNone && (b[1] == kNone || near(a) <= near(b));
    entries = take_a ? a : b;
  }
  if (nearest_lines_apart(g, entries, lines, mark, stamp)) return true;
  // A second way in at the same generations as the first is as near: two
  // such that share no one are the nearest lines there are.
  const std::tuple<int, int, int> best = nearest_possible(g, top);
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      const std::array<int, 2> e = {from[0][i], from[1][j]};
      if (e == entries || e[0] == kNone || e[1] == kNone || e[0] == e[1] ||
          near(e) != best) {
        continue;
      }
      if (nearest_lines_apart(g, e, lines, mark, stamp)) return true;
    }
  }
  return false;
}

// What the search of the lines of fewest generations may spend in one call
// of common_descents, in nodes met, for a graph of NODES nodes: a few
// searches over the whole graph, a small multiple of what the walks took.
// A family of people not descended from one another over and over needs
// only a little of it; a pedigree that meets itself at every turn, through
// hundreds of tops, would need a thousand times as much.
long fewest_generations_budget(int nodes) {
  return std::max(1L << 15, 16L * nodes);
}

CommonDescent descent_of(const Graph& g, int top,
                         const std::array<std::vector<int>, 2>& lines) {
  CommonDescent d;
  d.top = g.nodes[top].id;
  d.g1 = generations(g, top, lines[0]);
  d.g2 = generations(g, top, lines[1]);
  for (int side = 0; side < 2; ++side) {
    std::vector<int>& out = side == 0 ? d.first_line : d.second_line;
    for (int n : lines[side]) {
      if (!is_couple(g, n)) out.push_back(g.nodes[n].id);
    }
  }
  return d;
}

}  // namespace

AncestorSet ancestor_set(const IndividualLinks& links,
                         std::span<const int> sources) {
  AncestorSet a;
  a.in.assign(links.count + 1, 0);
  for (int individual : sources) {
    if (!a.in[individual]) {
      a.in[individual] = 1;
      a.list.push_back(individual);
    }
  }
  for (std::size_t next = 0; next < a.list.size(); ++next) {
    const int person = a.list[next];
    for (int parent : {links.father[person], links.mother[person]}) {
      if (parent != 0 && !a.in[parent]) {
        a.in[parent] = 1;
        a.list.push_back(parent);
      }
    }
  }
  return a;
}

bool share_anyone(const AncestorSet& a, const AncestorSet& b) {
  const AncestorSet& fewer = a.list.size() <= b.list.size() ? a : b;
  const AncestorSet& more = &fewer == &a ? b : a;
  return std::any_of(fewer.list.begin(), fewer.list.end(),
                     [&](int individual) { return more.in[individual] != 0; });
}

DescentSearch search_common_descents(const IndividualLinks& links,
                                     std::span<const int> first_side,
                                     std::span<const int> second_side,
                                     std::span<const int> barred) {
  DescentSearch search;
  std::vector<CommonDescent>& found = search.found;
  if (first_side.empty() || second_side.empty()) return search;
  Graph g{links, barred, {first_side, second_side}, {}, {}};
  g.local.assign(links.count + links.couple_count + 1, kNone);
  g.nodes.resize(kFirstNode);
  g.nodes.reserve(128);
  walk(g, 0);
  walk(g, 1);
  const int count = static_cast<int>(g.nodes.size());
  bool meet = false;
  for (int n = kFirstNode; n < count && !meet; ++n) {
    meet = g.nodes[n].generation[0] >= 0 && g.nodes[n].generation[1] >= 0;
  }
  if (!meet) return search;

  const Incoming in = incoming(g);
  const std::vector<int> idom = dominators(g, in);
  std::vector<int> mark(count, 0);
  int stamp = 0;
  std::array<std::vector<int>, 2> lines;
  // Tops whose nearest ways meet, nearest possible first: what the budget
  // of the search for their lines allows goes to the nearest of them.
  std::vector<std::pair<std::tuple<int, int, int>, int>> meeting;
  std::vector<std::pair<int, CommonDescent>> by_top;
  for (int top = kFirstNode; top < count; ++top) {
    const Node& node = g.nodes[top];
    if (idom[top] != kRoot || node.generation[0] < 0 ||
        node.generation[1] < 0 ||
        (node.generation[0] == 0 && node.generation[1] == 0)) {
      continue;
    }
    if (nearest_lines_of(g, top, lines, mark, stamp)) {
      by_top.emplace_back(top, descent_of(g, top, lines));
    } else {
      meeting.emplace_back(nearest_possible(g, top), top);
    }
  }
  std::sort(meeting.begin(), meeting.end());
  long budget = fewest_generations_budget(count);
  for (const auto& [near, top] : meeting) {
    if (fewest_generations(g, in, top, lines, budget)) {
      by_top.emplace_back(top, descent_of(g, top, lines));
    } else if (budget < 0) {
      search.complete = false;
      break;
    }
  }
  // In the order of the walks, as the tops were met.
  std::sort(by_top.begin(), by_top.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [top, d] : by_top) found.push_back(std::move(d));
  return search;
}

std::vector<CommonDescent> common_descents(const IndividualLinks& links,
                                           std::span<const int> first_side,
                                           std::span<const int> second_side,
                                           std::span<const int> barred) {
  return search_common_descents(links, first_side, second_side, barred).found;
}

}  // namespace lin
