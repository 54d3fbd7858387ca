// The family group sheet: a couple, their parents, places and dates, and their
// children.
#pragma once

namespace lin {

struct State;

void family_group_sheet(State& s);

}  // namespace lin
