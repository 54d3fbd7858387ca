#include "relate/relationship_search.h"

#include "state.h"

namespace lin {

void relationship_search(State&) {}
int slot_generation(int) { return 0; }

}  // namespace lin
