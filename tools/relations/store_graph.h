// The family store as a family graph: every individual of the store, each
// read from its links when the search first comes to it.
#pragma once

#include <unordered_map>
#include <vector>

#include "relations/family_graph.h"
#include "store/family_walk.h"

namespace lin {

class Store;

class StoreGraph : public FamilyGraph {
 public:
  // Reads STORE as one commit left it, for the graph's life (a FamilyWalk).
  // REQUIRES: STORE outlives the graph and nothing writes it meanwhile.
  explicit StoreGraph(Store& store);

  // The husband and wife of the first family PERSON is a child of by
  // birth (a link without a pedigree, or "birth"), in PERSON's order of
  // families, else of the first family PERSON is a child of at all: as the
  // chart view takes an individual's parents from a GEDCOM file. A husband
  // recorded as female with a wife recorded as male are taken the other
  // way round; PERSON as a parent of their own, or one individual as both,
  // counts once or not at all, as the view's records have it.
  Parents parents_of(PersonId person) override;
  // Everyone PERSON is a partner with in a family.
  std::span<const PersonId> partners_of(PersonId person) override;
  // 'M' and 'F' of the store as '1' and '2'.
  char sex_of(PersonId person) override;

 private:
  FamilyWalk walk_;
  std::unordered_map<PersonId, std::vector<PersonId>> partners_;
};

}  // namespace lin
