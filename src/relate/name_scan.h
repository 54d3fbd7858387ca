// The scan for every name that contains a typed text.
#pragma once

namespace lin {

struct State;

void partial_name_scan(State& s);

}  // namespace lin
