// The title lines at the top of every screen: rows 1, 2 and 5.
#pragma once

namespace lin {

struct State;

// Row 1 the product name and a notice at column 44, row 2 the rule with the
// version, row 5 a row of "=". Rows 3 and 4 are not touched.
void draw_title_lines(State& s);

}  // namespace lin
