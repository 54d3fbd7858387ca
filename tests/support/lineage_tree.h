// A generated family store with the shape of a real one: founding couples
// whose descendants marry mostly people from outside the family (some of
// them with a few generations of their ancestors recorded), now and then a
// cousin, and sometimes a second time; so that each person's recorded
// ancestry is tens to hundreds of people, as in a real tree, however many
// the store holds. For measuring and testing the searches that walk it.
#pragma once

#include <vector>

#include "store/store_records.h"

namespace lin {

class Transaction;

struct LineageTree {
  // Every individual born into the family, generation by generation
  // (founders first); those who married in are in no generation.
  std::vector<std::vector<RecordId>> generations;
  int people = 0;  // individuals made, married-in ones included
};

// Adds about PEOPLE individuals (stopping within a family of the last
// generation) inside TX: given and family name (a child takes the
// father's), sex, birth year and most a death. The same PEOPLE and SEED
// always give the same tree; in an empty store the individuals are I1,
// I2...
LineageTree generate_lineage_tree(Transaction& tx, int people,
                                  unsigned seed = 1);

}  // namespace lin
