// Drawing on the rows the MAINTENANCE screens share with the charts: the
// heading on rows 3 and 4, the work area and the notices of row 25. Text at
// a place, blank rows and the box are console/screen_writing.h's.
#pragma once

#include <string>
#include <string_view>

namespace lin {

struct State;

// A record or place number as three digits with leading zeros (7 as 007).
std::string three_digits(int n);

// The work area blanked: rows 6-23 whole (a browser's box reaches column
// 80), rows 24 and 25 in columns 1-79.
void blank_work_area(State& s);

// Everything but the title lines blanked: rows 3, 4 and the work area.
void blank_below_titles(State& s);

// TEXT from column 3 of row FIRST on, broken at blanks into lines of at
// most 76 characters, down to row LAST at most (the rest is cut).
void write_lines(State& s, int first, int last, std::string_view text);

// Row 3: KEYWORD in reverse video, then TEXT; row 4: HINT. Both rows are
// written over columns 1-79.
void draw_heading(State& s, std::string_view keyword, std::string_view text,
                  std::string_view hint);

// MESSAGE and " ... " as a row-25 notice with the continue prompt, waiting for
// Esc. A message too long to share row 25 with the prompt stands on row 24,
// and one longer than a row on rows 23 and 24 (blanked again afterwards).
void show_message(State& s, std::string_view message);

}  // namespace lin
