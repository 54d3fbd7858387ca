// Fan charts: the ancestor fan, the person at the centre and each
// generation of ancestors a ring further out, father's side on the left;
// and the descendant fan, the person at the centre and each generation of
// descendants a ring further out, every child's sector split among their own
// children by how many descendants each has. Half fans span the top half of
// a circle, full ones the whole of it. Names stand along the ring where the
// sector is wider than it is deep and across it (along the radius) where it
// is narrow, whichever lets the name be larger, shrunk to fit. Each ring is
// as deep as its texts need; where the outer rings' sectors are too narrow
// for a line of the least size, the fan inside them is drawn larger, texts
// and all, rather than an empty band left.
#pragma once

#include "draw/chart_layout.h"
#include "draw/chart_options.h"
#include "draw/family_tree.h"

namespace lin {

// ROOT's ancestors over OPTIONS.generations generations, the root's own
// included, half or full (OPTIONS.circle) and shaded by OPTIONS.colour. An
// unknown ancestor leaves their sector empty.
// REQUIRES: ROOT is a person of TREE; generations >= 1.
ChartLayout fan_layout(const FamilyTree& tree, int root,
                       const ChartOptions& options, TextMeasure& measure);

// ROOT's descendants over OPTIONS.generations generations (0: all).
// REQUIRES: ROOT is a person of TREE.
ChartLayout descendant_fan_layout(const FamilyTree& tree, int root,
                                  const ChartOptions& options,
                                  TextMeasure& measure);

}  // namespace lin
