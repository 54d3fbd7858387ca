// The boxed individual browser on rows 8-13.
#pragma once

#include <string>

namespace lin {

struct State;

// Steps with Down and Up through the individuals whose name contains
// SEARCH_TEXT, around the TOP OF DATA and BOTTOM OF DATA markers. Returns the
// individual chosen with Space, 0 for Esc or Space on a marker.
int browse_individuals(State& s, const std::string& search_text);

// A single-line box of code page 437 box characters.
void draw_box(State& s, int top, int left, int bottom, int right);

}  // namespace lin
