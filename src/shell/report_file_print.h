// Printing the report file in overlapping vertical strips of 80 columns
// (columns 1-80, 79-158, ...) so that the printed strips can be laid side by
// side; each report heading starts a new page in every strip, with its rules
// drawn across the strip.
#pragma once

#include <string>

namespace lin {

struct State;

inline constexpr int kStripStep = 78;
inline constexpr int kStripWidth = kStripStep + 2;
// Heading-block lines are filled on the right up to this length.
inline constexpr int kHeadingFill = 255;
// Characters of one report-file line that are printed, at most: the rest of
// a longer line is read past, so that printing any file takes bounded
// memory (and at most 53 strips).
inline constexpr std::size_t kLongestPrintedLine = 4096;

// Sends the whole report file to the printer, as many strips as the longest
// line outside the heading blocks needs, with the blinking "Printing
// Diskette-File" on row 10 while it runs (blanked afterwards, cursor on row
// 10). Sets the printer width to 255 for the rest of the run. Creates the file
// empty when missing and leaves its contents unchanged. File 3 is closed
// afterwards, also when it was open before: the caller reopens it.
void print_report_file(State& s);

// One pass over the report file printing columns STRIP_START to
// STRIP_START + 79 of every line, one printer line per file line. LONGEST
// grows to the longest line read outside the heading blocks (a block's opening
// marker line counts, its inner lines and closing marker do not).
void print_report_strip(State& s, int strip_start, int& longest);

// Prints one heading block, whose opening MARKER_LINE has just been read from
// file 3, on a new page: lines are read up to and including the closing marker
// (or the end of the file), marker lines filled with "=" and the others with
// blanks up to 255 characters, and columns STRIP_START to STRIP_START + 79 of
// each printed.
void print_heading_block(State& s, int strip_start,
                         const std::string& marker_line);

}  // namespace lin
