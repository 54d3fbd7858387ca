// The rows a test expects a terminal to show: texts and attribute letters of
// chosen rows, as a predicate over anything with row_text and row_attrs (a
// pseudo-terminal session), so that a test waits for the whole screen at once.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lin {

struct ExpectedRows {
  std::vector<std::pair<int, std::string>> text;   // (row, UTF-8 text)
  std::vector<std::pair<int, std::string>> attrs;  // (row, '.', 'R', 'B')

  template <class Terminal>
  bool operator()(const Terminal& t) const {
    for (const auto& [row, expected] : text) {
      if (t.row_text(row) != expected) return false;
    }
    for (const auto& [row, expected] : attrs) {
      if (t.row_attrs(row) != expected) return false;
    }
    return true;
  }
};

}  // namespace lin
