// The descendants chart and the hourglass: a person at the top with their
// partners beside them, their children under each couple, and so on down,
// laid out as a tidy tree; the hourglass has the person's ancestors above
// them as well, parents over each person.
#pragma once

#include "draw/chart_layout.h"
#include "draw/chart_options.h"
#include "draw/family_tree.h"

namespace lin {

// ROOT's descendants over OPTIONS.generations generations (the root's own
// included; 0 for every generation there is), each with their partners.
// Someone shown a second time (a descendant married to another) has a
// dashed box, and the children of a couple are shown once, under the first
// of the two to be shown.
// REQUIRES: ROOT is a person of TREE.
ChartLayout descendants_layout(const FamilyTree& tree, int root,
                               const ChartOptions& options,
                               TextMeasure& measure);

// ROOT with OPTIONS.generations generations of ancestors above (the root's
// own included) and as many of descendants below.
// REQUIRES: ROOT is a person of TREE; generations >= 1.
ChartLayout hourglass_layout(const FamilyTree& tree, int root,
                             const ChartOptions& options,
                             TextMeasure& measure);

}  // namespace lin
