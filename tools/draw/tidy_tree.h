// The tidy drawing of a tree (Walker's rules, in the linear-time form of
// Buchheim, Jünger and Leipert): nodes of one depth on one row, none closer
// to its neighbour than a gap, each parent centred over its first and last
// child, subtrees of the same shape drawn alike, and the whole as narrow as
// those rules allow. It places nodes along a row only; the charts turn rows
// into columns where they grow sideways.
#pragma once

#include <vector>

namespace lin {

struct TidyNode {
  std::vector<int> children;  // indexes of the children, left to right
  double extent = 0;          // the node's size along its row
};

// The centre of every node along its row, node 0 being the root, with the
// leftmost edge of the drawing at 0. Neighbours on a row that share a parent
// are at least SIBLING_GAP apart, others at least COUSIN_GAP. Takes time in
// proportion to the number of nodes.
// REQUIRES: NODES is a tree rooted at node 0 (every other node is the child
// of exactly one node).
std::vector<double> tidy_tree_positions(const std::vector<TidyNode>& nodes,
                                        double sibling_gap, double cousin_gap);

}  // namespace lin
