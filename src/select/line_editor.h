// The one-line overtype editor on rows 3 (prompt) and 4 (text).
#pragma once

#include <string>

namespace lin {

struct State;

struct EditResult {
  std::string text;      // trailing blanks removed
  bool escaped = false;  // ended with Esc rather than Enter
};

EditResult edit_line(State& s, const std::string& prompt,
                     const std::string& text);

}  // namespace lin
