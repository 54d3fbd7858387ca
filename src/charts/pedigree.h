// The sideways pedigree chart of up to 8 generations.
#pragma once

namespace lin {

struct State;

void pedigree_chart(State& s);

}  // namespace lin
