#include "select/name_entry.h"

#include "state.h"

namespace lin {

void select_individual(State&) {}
void enter_generations(State&) {}
int find_individual(State&, const std::string&) { return 0; }

}  // namespace lin
