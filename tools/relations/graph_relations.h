// The full relationship search over a family graph walked by need: the
// ancestries of the two individuals and of their partners are read from
// the graph, and the one search of kinship_search.h runs over that part of
// the family alone. So a family store of any size answers in the time its
// two ancestries take, never the whole family's.
#pragma once

#include <array>
#include <vector>

#include "relations/family_graph.h"
#include "relations/kinship_search.h"

namespace lin {

// The individuals a relation runs through, as DescentLines gives them, by
// the graph's own identities.
struct GraphLines {
  std::array<PersonId, 2> top = {0, 0};
  std::vector<PersonId> first_line, second_line;
};

struct GraphRelation {
  FoundRelation relation;
  GraphLines lines;
};

// search_relations for FIRST and SECOND of GRAPH, each relation with its
// lines: the same relations, in the same order, as over the individual
// links of a whole family that holds them. Asks GRAPH for the partners of
// the two and for the parents of them, of their partners and of every
// ancestor of these, each once.
// REQUIRES: FIRST and SECOND are different individuals of GRAPH.
struct GraphSearch {
  std::vector<GraphRelation> relations;
  bool complete = true;  // see RelationSearch
};
GraphSearch search_relations(FamilyGraph& graph, PersonId first,
                             PersonId second);

// The relations of search_relations, without their lines.
std::vector<FoundRelation> find_relations(FamilyGraph& graph, PersonId first,
                                          PersonId second);

}  // namespace lin
