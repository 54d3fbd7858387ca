// The family as the relationship search walks it: the parents, partners and
// sex of one individual at a time, asked for only when the search comes to
// them. The chart view's records and the family store each stand behind
// it, so that one search answers over either.
#pragma once

#include <cstdint>
#include <span>

namespace lin {

// An individual: a first record of the chart view, or a record id of the
// family store. 0 is nobody.
using PersonId = std::int64_t;

struct Parents {
  PersonId father = 0;  // 0 where none is recorded
  PersonId mother = 0;
};

class FamilyGraph {
 public:
  virtual ~FamilyGraph() = default;

  // PERSON's parents: one father and one mother, as the chart view gives
  // each individual (see the implementations for which family they come
  // from). Never PERSON, and never one individual as both.
  virtual Parents parents_of(PersonId person) = 0;
  // PERSON's partners, each once, in ascending order, never PERSON. The
  // span stays valid for the graph's life.
  virtual std::span<const PersonId> partners_of(PersonId person) = 0;
  // PERSON's sex as the chart module codes it: '1' male, '2' female, ' '
  // for neither or not recorded.
  virtual char sex_of(PersonId person) = 0;
};

}  // namespace lin
