// The box pedigree: the person at the left, their parents to the right of
// them, the grandparents further right, and so on, each box joined to its
// parents' boxes by an elbow line; ancestors that are not known take no
// room.
#pragma once

#include "draw/chart_layout.h"
#include "draw/chart_options.h"
#include "draw/family_tree.h"

namespace lin {

// The pedigree of ROOT over OPTIONS.generations generations, the root's own
// included. Someone who appears a second time (an ancestor on two lines) has
// a dashed box each time after the first, in the order father before mother,
// nearer generations first; their ancestors are shown again.
// REQUIRES: ROOT is a person of TREE; generations >= 1.
ChartLayout pedigree_layout(const FamilyTree& tree, int root,
                            const ChartOptions& options, TextMeasure& measure);

}  // namespace lin
