#include "charts/ancestor_slots.h"

#include "state.h"

namespace lin {

void clear_ancestor_table(State&) {}
void fill_pedigree_slots(State&, int) {}
int generation_count(const State&, int) { return 0; }

}  // namespace lin
