// The indented descendants chart.
#pragma once

namespace lin {

struct State;

void descendants_chart(State& s);

}  // namespace lin
