// The title lines at the top of every screen: rows 1, 2 and 5.
#pragma once

#include <string_view>

namespace lin {

struct State;

// The notice shown on row 1 from column 44 (at most 37 characters).
inline constexpr std::string_view kTitleNotice =
    "Family History for the Terminal";

// Row 1 "Lineacle" and the notice at column 44, row 2 a rule of 71 "-" and
// " Ver 1.10", row 5 a row of 80 "=", each in the current colours. Rows 3 and
// 4 are not touched. The cursor ends at row 6, column 1.
void draw_title_lines(State& s);

}  // namespace lin
