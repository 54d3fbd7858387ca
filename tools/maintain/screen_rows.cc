#include "maintain/screen_rows.h"

#include <algorithm>

#include "console/screen_writing.h"
#include "report/report_line.h"
#include "state.h"

namespace lin {
namespace {

constexpr std::size_t kLastColumn = 79;
// "Press [Esc] to continue" after the notice.
constexpr std::size_t kPromptRoom = 23;

}  // namespace

std::string three_digits(int n) {
  std::string digits = std::to_string(n);
  // The inner min keeps the unsigned subtraction from wrapping: 7 gets two zeros, while 1234 gets
  // none and stays whole.
  return std::string(3 - std::min<std::size_t>(3, digits.size()), '0') + digits;
}

void write_lines(State& s, int first, int last, std::string_view text) {
  constexpr std::size_t kWidth = 76;
  for (int row = first; row <= last && !text.empty(); ++row) {
    const BrokenLine broken = break_line(text, kWidth, BreakBlanks::kAll);
    write_at(s.screen, row, 3, broken.line);
    text = broken.rest;
  }
}

void blank_work_area(State& s) {
  // Column 80 too where a browser's box may stand, short of rows 24 and 25.
  blank_whole_rows(s.screen, 6, 23);
  blank_rows(s.screen, 24, 25);
}

void blank_below_titles(State& s) {
  blank_rows(s.screen, 3, 4);
  blank_work_area(s);
}

void draw_heading(State& s, std::string_view keyword, std::string_view text,
                  std::string_view hint) {
  blank_rows(s.screen, 3, 4);
  s.screen.move_cursor(3, 1);
  s.screen.set_colours(0, 7);
  s.screen.put_text(keyword.substr(0, kLastColumn));
  s.screen.set_colours(7, 0);
  const std::size_t used = std::min(keyword.size(), kLastColumn);
  s.screen.put_text(text.substr(0, kLastColumn - used));
  write_at(s.screen, 4, 1, hint.substr(0, kLastColumn));
}

void show_message(State& s, std::string_view message) {
  blank_rows(s.screen, 25, 25);
  if (message.size() + 5 + kPromptRoom <= kLastColumn) {
    show_notice(s, std::string(message) + " ... ", "", "");
    return;
  }
  // A reason names two people and their numbers: what does not fit on row
  // 24 goes on row 23 above it, broken at a blank, rather than being lost.
  const auto [first, second] =
      break_line(message, kLastColumn, BreakBlanks::kAll);
  const int top = second.empty() ? 24 : 23;
  blank_rows(s.screen, top, 24);
  write_at(s.screen, top, 1, first);
  if (!second.empty()) {
    write_at(s.screen, 24, 1, second.substr(0, kLastColumn));
  }
  s.screen.move_cursor(25, 1);
  wait_for_escape(s);
  blank_rows(s.screen, top, 24);
}

}  // namespace lin
