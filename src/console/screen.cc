/*
 * Keeps the screen as one array of cells, row after row, with a cursor and a current attribute.
 * Text goes in through put_text, which hands the cursor to line_end when a row is full.
 */
#include "console/screen.h"

#include <algorithm>
#include <cassert>

namespace lin {

Screen::Screen() { clear_screen(); }

Cell& Screen::at(int row, int column) {
  assert(row >= 1 && row <= kScreenRows);
  assert(column >= 1 && column <= kScreenColumns);
  // Row 2, column 1 is index 80; row 25, column 80 is index 1999.
  return cells_[(row - 1) * kScreenColumns + (column - 1)];
}

const Cell& Screen::cell(int row, int column) const {
  assert(row >= 1 && row <= kScreenRows);
  assert(column >= 1 && column <= kScreenColumns);
  return cells_[(row - 1) * kScreenColumns + (column - 1)];
}

unsigned char Screen::screen_char(int row, int column) const {
  return cell(row, column).ch;
}

void Screen::move_cursor(int row, int column) {
  assert(row >= 1 && row <= kScreenRows);
  assert(column >= 1 && column <= kScreenColumns);
  row_ = row;
  column_ = column;
  ++version_;
}

// Leaves the version alone, since no cell or cursor changes until text is written.
void Screen::set_colours(int foreground, int background) {
  if (foreground >= 16) {
    attr_ = Attr::kBlink;
  } else if (background == 7) {
    attr_ = Attr::kReverse;
  } else {
    attr_ = Attr::kNormal;
  }
}

void Screen::clear_screen() {
  cells_.fill(Cell{});
  row_ = 1;
  column_ = 1;
  ++version_;
}

void Screen::line_end() {
  if (row_ >= kScreenRows - 1) {
    // Rows 1-24 scroll; row 25 is left alone.
    auto first = cells_.begin();
    auto row24 = first + (kScreenRows - 2) * kScreenColumns;
    // Rows 2-24 move up by one. The ranges overlap, which std::copy allows because the destination
    // starts before the source.
    std::copy(first + kScreenColumns, row24 + kScreenColumns, first);
    std::fill(row24, row24 + kScreenColumns, Cell{});
    row_ = kScreenRows - 1;
  } else {
    ++row_;
  }
  column_ = 1;
}

void Screen::put_text(std::string_view text) {
  for (char c : text) {
    at(row_, column_) = Cell{static_cast<unsigned char>(c), attr_};
    // The wrap happens as column 80 is filled, not at the next character, so the cursor never
    // rests past the row.
    if (column_ == kScreenColumns) {
      line_end();
    } else {
      ++column_;
    }
  }
  ++version_;
}

void Screen::put_line(std::string_view text) {
  put_text(text);
  line_end();
  ++version_;
}

}  // namespace lin
