// Printing the report file in overlapping 80-column strips, each report
// heading starting a new page in every strip.
#pragma once

#include <string>

namespace lin {

struct State;

void print_report_file(State& s);
// One pass over the file printing columns S to S + 79; updates the longest
// line LONGEST.
void print_report_strip(State& s, int strip_start, int& longest);
void print_heading_block(State& s, int strip_start,
                         const std::string& marker_line);

}  // namespace lin
