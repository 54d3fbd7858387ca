// The full search for how two individuals are related: every link through
// common ancestors at any depth, through a marriage, and through the
// relatives of spouses, over the links of the whole family.
#pragma once

#include <array>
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

// The individuals a relation runs through, for drawing it.
struct DescentLines {
  // Where the two lines start: the common ancestor (and 0), or the father
  // and the mother of the couple both lines descend from (one of them 0 when
  // only one is recorded). Both 0 for a marriage.
  std::array<int, 2> top = {0, 0};
  // The individuals of each line, first records, from the child of the top
  // down to the first individual (the second), or to the spouse that stands
  // for them in an in-law relation; empty when the top is that individual.
  std::vector<int> first_line, second_line;
};

// A relation and the lines of descent it runs through.
struct TracedRelation {
  FoundRelation relation;
  DescentLines lines;
};

// Every relation between the individuals FIRST and SECOND (first records),
// nearest first, with its lines; empty when they are not related. A spouse
// comes before blood, blood before step and in-law relations, and these
// before the in-law of an in-law, which is looked for only when nothing else
// links the two. Within each, the nearer common ancestor first: fewer
// generations from the nearer of the two sides, then fewer from both, then
// fewer from the first.
// Each relation is a line of its own: a common ancestor or couple from
// which one line of descent runs to each side (the two, or the spouses that
// stand for them), the lines sharing no one but it and passing through
// neither of the two. A couple gives one relation, not one for each of its
// members, and an ancestor reached only through a nearer common ancestor
// adds nothing; lines through different couples of a pedigree that meets
// itself are relations of their own. A relation through a spouse never runs
// through a child of that marriage (the grandfather's wife does not make his
// grandchild also his grand daughter-in-law), and a relation through the
// same ancestor or couple as one before it is left out. The lines of each
// relation are its nearest ones that share no one. In-laws are looked for
// through all spouses of every record of a side at once, each ancestor or
// couple giving its link through the nearest spouse. Each walk visits an
// individual once, so cycles in damaged data end like any other search.
// REQUIRES: FIRST and SECOND are different first records of LINKS.
std::vector<TracedRelation> trace_relations(const IndividualLinks& links,
                                            int first, int second);

// The relations of trace_relations, and whether they are all there are:
// in a pedigree that meets itself over and over, the search for lines of
// descent is bounded (see common_descents), and relations beyond the bound
// are left out.
struct RelationSearch {
  std::vector<TracedRelation> relations;
  bool complete = true;
};
RelationSearch search_relations(const IndividualLinks& links, int first,
                                int second);

// The relations of trace_relations, without their lines.
std::vector<FoundRelation> find_relations(const IndividualLinks& links,
                                          int first, int second);

// The same relation seen from the second individual.
FoundRelation reversed(const FoundRelation& relation);

}  // namespace lin
