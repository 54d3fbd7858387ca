// The relationship chart: two people and the lines from each up to the
// common ancestor (or ancestral couple) they descend from, side by side
// under it, with the words of the relationship under the picture. Where the
// link runs through a spouse, the spouse stands beside the person at the end
// of the line.
#pragma once

#include <string>
#include <vector>

#include "draw/chart_layout.h"
#include "draw/chart_options.h"
#include "draw/family_tree.h"

namespace lin {

enum class LinkKind {
  none,                  // not related
  spouse,                // married to each other
  blood,                 // the two descend from one ancestor
  through_first_spouse,  // a spouse of the first descends with the second
  through_second_spouse,  // the first descends with a spouse of the second
  through_both_spouses,  // a spouse of each
};

// The blood link a relation rests on: its common ancestor is G1 generations
// above the first's side and G2 above the second's (0: that side itself).
struct RelationshipLink {
  LinkKind kind = LinkKind::none;
  int g1 = 0;
  int g2 = 0;
};

// FIRST and SECOND joined by LINK, WORDS written under them one a line.
// A link whose common ancestor cannot be found in TREE (the search saw the
// family otherwise) is drawn as no link, with the words all the same.
// REQUIRES: FIRST and SECOND are different people of TREE.
ChartLayout relationship_layout(const FamilyTree& tree, int first, int second,
                                const RelationshipLink& link,
                                const std::vector<std::string>& words,
                                const ChartOptions& options,
                                TextMeasure& measure);

}  // namespace lin
