#include "draw/tidy_tree.h"

#include <algorithm>
#include <limits>

namespace lin {

namespace {

struct Work {
  int parent = -1;
  int index = 0;  // among its siblings
  int ancestor;   // the "a" pointer of the algorithm
  int default_ancestor = -1;
  int thread = -1;
  double prelim = 0, mod = 0, change = 0, shift = 0;
};

class TidyLayout {
 public:
  TidyLayout(const std::vector<TidyNode>& nodes, double sibling_gap,
             double cousin_gap)
      : nodes_(nodes),
        work_(nodes.size()),
        sibling_gap_(sibling_gap),
        cousin_gap_(cousin_gap) {
    for (std::size_t v = 0; v < nodes.size(); ++v) {
      work_[v].ancestor = static_cast<int>(v);
      const auto& children = nodes[v].children;
      for (std::size_t i = 0; i < children.size(); ++i) {
        work_[children[i]].parent = static_cast<int>(v);
        work_[children[i]].index = static_cast<int>(i);
      }
    }
  }

  std::vector<double> run() {
    // Post-order (children left to right before their parent) without
    // recursion: a tree may be as deep as it is large.
    std::vector<int> order;
    order.reserve(nodes_.size());
    std::vector<int> stack = {0};
    while (!stack.empty()) {
      const int v = stack.back();
      stack.pop_back();
      order.push_back(v);
      for (int c : nodes_[v].children) stack.push_back(c);
    }
    // ORDER is a pre-order with children right to left; reversed it is a
    // post-order with children left to right.
    for (auto it = order.rbegin(); it != order.rend(); ++it) first_walk(*it);

    std::vector<double> x(nodes_.size());
    // Pre-order from the reversed post-order's reverse: parents first.
    for (int v : order) {
      const int p = work_[v].parent;
      const double parent_mod = p < 0 ? 0 : work_[p].mod;
      x[v] = work_[v].prelim + parent_mod;
      work_[v].mod += parent_mod;
    }
    double left = std::numeric_limits<double>::max();
    for (std::size_t v = 0; v < nodes_.size(); ++v) {
      left = std::min(left, x[v] - nodes_[v].extent / 2);
    }
    for (double& value : x) value -= left;
    return x;
  }

 private:
  double separation(int a, int b) const {
    const double gap =
        work_[a].parent == work_[b].parent ? sibling_gap_ : cousin_gap_;
    return (nodes_[a].extent + nodes_[b].extent) / 2 + gap;
  }

  int next_left(int v) const {
    const auto& c = nodes_[v].children;
    return c.empty() ? work_[v].thread : c.front();
  }
  int next_right(int v) const {
    const auto& c = nodes_[v].children;
    return c.empty() ? work_[v].thread : c.back();
  }

  void move_subtree(int wm, int wp, double shift) {
    const double change = shift / (work_[wp].index - work_[wm].index);
    work_[wp].change -= change;
    work_[wp].shift += shift;
    work_[wm].change += change;
    work_[wp].prelim += shift;
    work_[wp].mod += shift;
  }

  void execute_shifts(int v) {
    double shift = 0, change = 0;
    const auto& c = nodes_[v].children;
    for (auto it = c.rbegin(); it != c.rend(); ++it) {
      Work& w = work_[*it];
      w.prelim += shift;
      w.mod += shift;
      change += w.change;
      shift += w.shift + change;
    }
  }

  int next_ancestor(int vim, int v, int ancestor) const {
    const int a = work_[vim].ancestor;
    return work_[a].parent == work_[v].parent ? a : ancestor;
  }

  int apportion(int v, int w, int ancestor) {
    if (w < 0) return ancestor;
    int vip = v, vop = v, vim = w;
    int vom = nodes_[work_[v].parent].children.front();
    double sip = work_[vip].mod, sop = work_[vop].mod;
    double sim = work_[vim].mod, som = work_[vom].mod;
    while (true) {
      vim = next_right(vim);
      vip = next_left(vip);
      if (vim < 0 || vip < 0) break;
      vom = next_left(vom);
      vop = next_right(vop);
      work_[vop].ancestor = v;
      const double shift = work_[vim].prelim + sim - work_[vip].prelim - sip +
                           separation(vim, vip);
      if (shift > 0) {
        move_subtree(next_ancestor(vim, v, ancestor), v, shift);
        sip += shift;
        sop += shift;
      }
      sim += work_[vim].mod;
      sip += work_[vip].mod;
      som += work_[vom].mod;
      sop += work_[vop].mod;
    }
    if (vim >= 0 && next_right(vop) < 0) {
      work_[vop].thread = vim;
      work_[vop].mod += sim - sop;
    }
    if (vip >= 0 && next_left(vom) < 0) {
      work_[vom].thread = vip;
      work_[vom].mod += sip - som;
      ancestor = v;
    }
    return ancestor;
  }

  void first_walk(int v) {
    Work& wv = work_[v];
    const int p = wv.parent;
    const int w = p >= 0 && wv.index > 0
                      ? nodes_[p].children[wv.index - 1]
                      : -1;
    const auto& children = nodes_[v].children;
    if (!children.empty()) {
      execute_shifts(v);
      const double midpoint =
          (work_[children.front()].prelim + work_[children.back()].prelim) / 2;
      if (w >= 0) {
        wv.prelim = work_[w].prelim + separation(v, w);
        wv.mod = wv.prelim - midpoint;
      } else {
        wv.prelim = midpoint;
      }
    } else if (w >= 0) {
      wv.prelim = work_[w].prelim + separation(v, w);
    }
    if (p >= 0) {
      Work& wp = work_[p];
      const int start = wp.default_ancestor >= 0 ? wp.default_ancestor
                                                 : nodes_[p].children.front();
      wp.default_ancestor = apportion(v, w, start);
    }
  }

  const std::vector<TidyNode>& nodes_;
  std::vector<Work> work_;
  double sibling_gap_, cousin_gap_;
};

}  // namespace

std::vector<double> tidy_tree_positions(const std::vector<TidyNode>& nodes,
                                        double sibling_gap,
                                        double cousin_gap) {
  if (nodes.empty()) return {};
  return TidyLayout(nodes, sibling_gap, cousin_gap).run();
}

}  // namespace lin
