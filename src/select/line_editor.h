// The one-line overtype editor on rows 3 (prompt) and 4 (text) that takes
// names and numbers of generations.
#pragma once

#include <string>

namespace lin {

struct State;

struct EditResult {
  std::string text;      // trailing blanks removed
  bool escaped = false;  // ended with Esc rather than Enter
};

// Shows PROMPT on row 3 and TEXT on row 4, each blank-filled or cut to 79
// characters, and lets the user overtype TEXT from column 1 with the cursor
// visible. Backspace and Left move one column left, Right one column right,
// within columns 1-79; they erase nothing. Characters " " to "z" overtype the
// one under the cursor; every other key is ignored, as is a character typed
// past column 79 or past the end of the edit buffer (TEXT followed by 40
// blanks). Enter or Esc ends the entry; the edits stand in both cases. The
// cursor is hidden again on return.
EditResult edit_line(State& s, const std::string& prompt,
                     const std::string& text);

}  // namespace lin
