// The chart view's records as a family graph: its individuals are first
// records, with the parents, spouses and sex the records give them.
#pragma once

#include <span>
#include <vector>

#include "relations/family_graph.h"
#include "relations/individual_links.h"

namespace lin {

struct State;

class ViewGraph : public FamilyGraph {
 public:
  // The individuals of the database loaded in S. Reads every record once;
  // needs nothing of S afterwards.
  explicit ViewGraph(State& s);

  const IndividualLinks& links() const { return links_; }

  // The parents of the first record, as individual_links gives them.
  Parents parents_of(PersonId person) override;
  // Its spouses from all its records and those naming one of them.
  std::span<const PersonId> partners_of(PersonId person) override;
  // Its record's sex code.
  char sex_of(PersonId person) override;

 private:
  IndividualLinks links_;
  std::vector<PersonId> spouses_;  // links_.spouse_list, widened
  std::vector<char> sex_;          // by record
};

}  // namespace lin
