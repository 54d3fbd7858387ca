// Reading the screen back in tests: a row's 80 characters and its attributes
// as letters ('.' normal, 'R' reverse, 'B' blinking).
#pragma once

#include <string>

namespace lin {

class Screen;
struct State;

std::string row_text(const Screen& screen, int row);
std::string row_attrs(const Screen& screen, int row);
std::string row_text(const State& s, int row);
std::string row_attrs(const State& s, int row);
// The 25 rows, numbered, one per line, for failure messages.
std::string screen_dump(const Screen& screen);

}  // namespace lin
