// The full search for how two individuals are related: every link through
// common ancestors at any depth, through a marriage, and through the
// relatives of spouses, over the links of the whole family.
#pragma once

#include <vector>

namespace lin {

struct IndividualLinks;

// How the first individual of a search is linked to the second.
enum class Kinship {
  spouse,              // married to each other
  blood,               // descended from one ancestor, or one from the other
  step_parent,         // the spouse of the second's parent, not a parent
  step_child,          // the child of the second's spouse, not a child
  spouse_of_relative,  // the spouse of the second's blood relative
  relative_of_spouse,  // a blood relative of the second's spouse
  in_law_of_in_law,    // the spouse of a blood relative of the second's spouse
};

// One relation, as what the first individual is to the second. The blood
// link it rests on (between the two, or between the spouses that stand for
// them) has the common ancestor g1 generations above the first's side and g2
// above the second's; 0 is that side's individual itself.
struct FoundRelation {
  Kinship kind = Kinship::blood;
  int g1 = 0;
  int g2 = 0;
  // Siblings, uncles and aunts, nephews and nieces through one shared parent
  // only: the two children of the common ancestor have their other parents
  // both recorded, and different.
  bool half = false;

  bool operator==(const FoundRelation&) const = default;
};

// Every relation between the individuals FIRST and SECOND (first records),
// nearest first; empty when they are not related. A spouse comes before
// blood, blood before step and in-law relations, and these before the in-law
// of an in-law, which is looked for only when nothing else links the two.
// Within each, the nearer common ancestor first: fewer generations from the
// nearer of the two sides, then fewer from both, then fewer from the first.
// A common ancestor counts when two of its children lead to the two sides
// (or it is one of the two): an ancestor reached only through a nearer
// common ancestor adds nothing. In-laws are looked for through all spouses
// of every record of a side at once, each common ancestor giving its link
// through the nearest spouse. Each walk visits an individual once, so cycles
// in damaged data end like any other search, and the whole search takes
// time in proportion to the family's size.
// REQUIRES: FIRST and SECOND are different first records of LINKS.
std::vector<FoundRelation> find_relations(const IndividualLinks& links,
                                          int first, int second);

// The same relation seen from the second individual.
FoundRelation reversed(const FoundRelation& relation);

}  // namespace lin
