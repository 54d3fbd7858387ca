#include "console/screen_writing.h"

#include <cassert>

#include "console/screen.h"

namespace lin {

namespace {

constexpr char kHorizontal = '\xc4';
constexpr char kVertical = '\xb3';
constexpr char kTopLeft = '\xda';
constexpr char kTopRight = '\xbf';
constexpr char kBottomLeft = '\xc0';
constexpr char kBottomRight = '\xd9';

}  // namespace

void write_at(Screen& screen, int row, int column, std::string_view text) {
  screen.move_cursor(row, column);
  screen.put_text(text);
}

void blank_rows(Screen& screen, int first, int last) {
  const std::string blanks(kScreenColumns - 1, ' ');
  for (int row = first; row <= last; ++row) write_at(screen, row, 1, blanks);
}

void blank_whole_rows(Screen& screen, int first, int last) {
  assert(last <= 23);
  const std::string blanks(kScreenColumns, ' ');
  for (int row = first; row <= last; ++row) write_at(screen, row, 1, blanks);
}

BrokenLine break_line(std::string_view text, std::size_t width,
                      BreakBlanks blanks) {
  assert(width > 0);
  if (text.size() <= width) return {text, {}};
  std::size_t cut = text.rfind(' ', width);
  if (cut == std::string_view::npos || cut == 0) cut = width;
  std::string_view rest = text.substr(cut);
  if (blanks == BreakBlanks::kOne) {
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  } else {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  return {text.substr(0, cut), rest};
}

std::vector<std::string> wrapped_lines(std::string_view text, std::size_t width,
                                       BreakBlanks blanks) {
  std::vector<std::string> lines;
  while (text.size() > width) {
    const BrokenLine broken = break_line(text, width, blanks);
    lines.emplace_back(broken.line);
    text = broken.rest;
  }
  lines.emplace_back(text);
  return lines;
}

void draw_box(Screen& screen, int top, int left, int bottom, int right) {
  assert(top < bottom && left < right);
  const std::string rule(static_cast<std::size_t>(right - left - 1),
                         kHorizontal);
  write_at(screen, top, left, kTopLeft + rule + kTopRight);
  for (int row = top + 1; row < bottom; ++row) {
    write_at(screen, row, left, std::string_view(&kVertical, 1));
    write_at(screen, row, right, std::string_view(&kVertical, 1));
  }
  write_at(screen, bottom, left, kBottomLeft + rule + kBottomRight);
}

}  // namespace lin
