// Writing on the screen by position: text at a place, blank rows, text
// broken into lines at blanks, and the single-line box. The chart module's
// browser and every screen of the programs around it draw through these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lin {

class Screen;

// TEXT at ROW, COLUMN in the current colours; the cursor ends after it,
// and text past column 80 wraps as put_text wraps it.
void write_at(Screen& screen, int row, int column, std::string_view text);

// Columns 1-79 of rows FIRST to LAST blanked: nothing reaches column 80,
// where a character on row 24 or 25 would scroll the screen. The cursor
// ends after the last blank.
void blank_rows(Screen& screen, int first, int last);

// Rows FIRST to LAST blanked whole, column 80 too, where a box may stand.
// The cursor ends at column 1 of the row after LAST.
// REQUIRES: LAST <= 23: column 80 of row 24 or 25 would scroll the screen.
void blank_whole_rows(Screen& screen, int first, int last);

// What a line broken at a blank drops from the start of the next one.
enum class BreakBlanks {
  kAll,  // every blank there
  kOne,  // the blank broken at: further blanks stay and indent the line
};

struct BrokenLine {
  std::string_view line;  // at most the width asked for
  std::string_view rest;  // what follows, "" when all of TEXT fits
};

// The first line of TEXT in WIDTH characters: all of it when it fits;
// otherwise up to its last blank within the first WIDTH + 1 characters
// (so a blank just past the width still lets the line fill it), or cut at
// WIDTH when the only blank there is its first character or there is none.
// The line itself is never empty. BLANKS says what the rest loses.
// REQUIRES: WIDTH > 0.
BrokenLine break_line(std::string_view text, std::size_t width,
                      BreakBlanks blanks);

// TEXT as lines of at most WIDTH characters, broken by break_line until
// what is left fits; that is the last line, which may be empty (an empty
// TEXT is one empty line). Every line before it is not.
std::vector<std::string> wrapped_lines(std::string_view text, std::size_t width,
                                       BreakBlanks blanks);

// A single-line box of code page 437 box characters with its corners at
// (TOP, LEFT) and (BOTTOM, RIGHT); the inside is left as it is.
// REQUIRES: TOP < BOTTOM and LEFT < RIGHT, all on the screen.
void draw_box(Screen& screen, int top, int left, int bottom, int right);

}  // namespace lin
