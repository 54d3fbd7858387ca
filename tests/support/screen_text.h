// Reading the screen back in tests: a row's 80 characters and its attributes
// as letters ('.' normal, 'R' reverse, 'B' blinking), and building the rows a
// test expects.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace lin {

class Screen;
struct State;

std::string row_text(const Screen& screen, int row);
std::string row_attrs(const Screen& screen, int row);
// The row as the terminal shows it, in UTF-8: each byte as its code page
// glyph, each grapheme as it is, nothing for the right half of a wide one.
std::string row_shown(const Screen& screen, int row);
// One letter per cell: 'b' a code page byte, 'c' a grapheme, 'W' the left
// and 'w' the right half of a wide one.
std::string row_kinds(const Screen& screen, int row);
std::string row_text(const State& s, int row);
std::string row_attrs(const State& s, int row);
// The 25 rows, numbered, one per line, for failure messages.
std::string screen_dump(const Screen& screen);

// TEXT followed by blanks to WIDTH columns. A longer TEXT is kept whole, so
// that an expectation too long for the row fails instead of being cut to fit.
std::string padded(const std::string& text, int width = 80);
// The attribute letters of an 80-column row with columns [column, column +
// length) in reverse video, for each (column, length) given.
std::string highlight(int column, int length);
std::string highlight(std::initializer_list<std::pair<int, int>> ranges);

}  // namespace lin
