#include "draw/tidy_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace lin {
namespace {

// Depth of every node.
std::vector<int> depths(const std::vector<TidyNode>& nodes) {
  std::vector<int> depth(nodes.size(), 0);
  for (std::size_t v = 0; v < nodes.size(); ++v) {
    for (int c : nodes[v].children) depth[c] = depth[v] + 1;
  }
  return depth;
}

TEST(TidyTree, PlacesAsTheRulesSay) {
  // 0 over 1 2 3; 1 over 4 5; 3 over 6: the leftmost edge at 0, siblings a
  // gap apart, every parent centred over its first and last child.
  std::vector<TidyNode> nodes(7);
  nodes[0].children = {1, 2, 3};
  nodes[1].children = {4, 5};
  nodes[3].children = {6};
  for (TidyNode& n : nodes) n.extent = 10;
  const std::vector<double> x = tidy_tree_positions(nodes, 2, 4);
  EXPECT_DOUBLE_EQ(x[4], 5);
  EXPECT_DOUBLE_EQ(x[5], 17);
  EXPECT_DOUBLE_EQ(x[1], 11);
  EXPECT_DOUBLE_EQ(x[2], 23);
  EXPECT_DOUBLE_EQ(x[0], (x[1] + x[3]) / 2);
  EXPECT_DOUBLE_EQ(x[6], x[3]);
  EXPECT_GE(x[6] - x[5], 10 + 4);  // cousins
}

TEST(TidyTree, NoOverlapAndCentredParentsOnGeneratedTrees) {
  for (unsigned seed : {1u, 7u, 42u}) {
    SCOPED_TRACE(seed);
    std::vector<TidyNode> nodes(1);
    unsigned state = seed;
    auto next = [&](unsigned n) {
      state = state * 1103515245u + 12345u;
      return (state >> 16) % n;
    };
    for (std::size_t v = 0; v < nodes.size() && nodes.size() < 3000; ++v) {
      const unsigned children = v == 0 ? 3 : next(4);
      for (unsigned c = 0; c < children; ++c) {
        nodes[v].children.push_back(static_cast<int>(nodes.size()));
        nodes.push_back({{}, 5.0 + next(40)});
      }
    }
    nodes[0].extent = 20;
    const std::vector<double> x = tidy_tree_positions(nodes, 3, 6);
    const std::vector<int> depth = depths(nodes);
    std::map<int, std::vector<int>> rows;
    for (std::size_t v = 0; v < nodes.size(); ++v) {
      rows[depth[v]].push_back(static_cast<int>(v));
      EXPECT_GE(x[v] - nodes[v].extent / 2, -1e-9);
      const auto& c = nodes[v].children;
      if (!c.empty()) {
        EXPECT_NEAR(x[v], (x[c.front()] + x[c.back()]) / 2, 1e-6);
      }
    }
    for (auto& [d, row] : rows) {
      std::sort(row.begin(), row.end(), [&](int a, int b) { return x[a] < x[b]; });
      for (std::size_t k = 1; k < row.size(); ++k) {
        const int a = row[k - 1], b = row[k];
        EXPECT_GE(x[b] - x[a] + 1e-6,
                  (nodes[a].extent + nodes[b].extent) / 2 + 3)
            << "depth " << d;
      }
    }
  }
}

TEST(TidyTree, ADeepChainNeedsNoDeepStack) {
  std::vector<TidyNode> nodes(100000);
  for (std::size_t v = 0; v + 1 < nodes.size(); ++v) {
    nodes[v].children = {static_cast<int>(v + 1)};
    nodes[v].extent = 1;
  }
  const std::vector<double> x = tidy_tree_positions(nodes, 1, 1);
  EXPECT_DOUBLE_EQ(x.front(), x.back());
}

}  // namespace
}  // namespace lin
