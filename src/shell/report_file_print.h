// Printing the report file in overlapping vertical strips of 80 columns
// (columns 1-80, 79-158, ...) so that the printed strips can be laid side by
// side; each report heading starts a new page in every strip, with its rules
// drawn across the strip.
#pragma once

#include <string>

namespace lin {

struct State;

// Sends the whole report file to the printer, as many strips as the longest
// line outside the heading blocks needs, with the blinking "Printing
// Diskette-File" on row 10 while it runs (blanked afterwards, cursor on row
// 10). Sets the printer width to 255 for the rest of the run. Creates the file
// empty when missing and leaves its contents unchanged. File 3 is closed
// afterwards, also when it was open before: the caller reopens it.
void print_report_file(State& s);

}  // namespace lin
