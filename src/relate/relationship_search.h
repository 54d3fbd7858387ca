// How two individuals are related: a common ancestor within six generations,
// or a link through the spouse of either.
#pragma once

namespace lin {

struct State;

void relationship_search(State& s);

// The generations between slot S and slot 1: floor(log2 s). REQUIRES: s >= 1.
int slot_generation(int s);

}  // namespace lin
