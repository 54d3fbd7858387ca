#include "console/screen.h"

#include <algorithm>
#include <cassert>

namespace lin {

Screen::Screen() { clear_screen(); }

namespace {

constexpr int kScrollingRows = kScreenRows - 1;

// Where ROW is held, rows 1-24 being a ring that starts at TOP.
int held_row(int row, int top) {
  return row == kScreenRows ? row - 1 : (row - 1 + top) % kScrollingRows;
}

}  // namespace

Cell& Screen::at(int row, int column) {
  assert(row >= 1 && row <= kScreenRows);
  assert(column >= 1 && column <= kScreenColumns);
  return cells_[held_row(row, top_) * kScreenColumns + (column - 1)];
}

const Cell& Screen::cell(int row, int column) const {
  assert(row >= 1 && row <= kScreenRows);
  assert(column >= 1 && column <= kScreenColumns);
  return cells_[held_row(row, top_) * kScreenColumns + (column - 1)];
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
  top_ = 0;
  row_ = 1;
  column_ = 1;
  ++version_;
}

void Screen::line_end() {
  if (row_ >= kScreenRows - 1) {
    // Rows 1-24 scroll (row 2 becomes row 1, and row 24 a blank one); row
    // 25 is left alone.
    top_ = (top_ + 1) % kScrollingRows;
    Cell* row24 = &at(kScrollingRows, 1);
    std::fill(row24, row24 + kScreenColumns, Cell{});
    row_ = kScreenRows - 1;
  } else {
    ++row_;
  }
  column_ = 1;
}

void Screen::put_text(std::string_view text) {
  // A row's worth at a time: the cells up to the row's end, then the line
  // end that writing its last column brings.
  while (!text.empty()) {
    const std::size_t room = static_cast<std::size_t>(kScreenColumns - column_ + 1);
    const std::size_t n = std::min(room, text.size());
    Cell* cell = &at(row_, column_);
    for (std::size_t i = 0; i < n; ++i) {
      cell[i] = Cell{static_cast<unsigned char>(text[i]), attr_};
    }
    text.remove_prefix(n);
    if (n == room) {
      line_end();
    } else {
      column_ += static_cast<int>(n);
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
