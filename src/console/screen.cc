#include "console/screen.h"

#include <algorithm>
#include <cassert>

#include "console/cp437.h"
#include "console/graphemes.h"
#include "console/utf8.h"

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
    const std::size_t room =
        static_cast<std::size_t>(kScreenColumns - column_ + 1);
    const std::size_t n = std::min(room, text.size());
    split_wide_edges(static_cast<int>(n));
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

void Screen::split_wide_edges(int count) {
  Cell& first = at(row_, column_);
  if (first.kind == CellKind::kWideRight && column_ > 1) {
    Cell& left = at(row_, column_ - 1);
    left = Cell{' ', left.attr};
  }
  const int last = column_ + count - 1;
  if (at(row_, last).kind == CellKind::kWide && last < kScreenColumns) {
    Cell& right = at(row_, last + 1);
    right = Cell{' ', right.attr};
  }
}

void Screen::put_grapheme(std::string_view grapheme, int columns) {
  if (columns == 2 && column_ == kScreenColumns) {
    // A wide character cannot begin in the last column: it goes to the
    // next row, as a terminal sends it.
    put_text(" ");
  }
  split_wide_edges(columns);
  Cell cell{' ', attr_, columns == 2 ? CellKind::kWide : CellKind::kCharacter};
  std::size_t length = 0;
  while (length < grapheme.size()) {
    const std::size_t next =
        length + std::max<std::size_t>(
                     1, utf8_character_length(grapheme.substr(length)));
    if (next > cell.text.size()) break;
    length = next;
  }
  std::copy_n(grapheme.data(), length, cell.text.data());
  at(row_, column_) = cell;
  if (columns == 2) {
    at(row_, column_ + 1) = Cell{' ', attr_, CellKind::kWideRight};
  }
  if (column_ + columns > kScreenColumns) {
    line_end();
  } else {
    column_ += columns;
  }
}

void Screen::put_utf8(std::string_view text) {
  // What never reaches a cell goes first: the characters that turn the
  // text's direction, and controls, which become U+FFFD.
  std::string clean;
  clean.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = next_utf8(text, &pos);
    if (is_direction_control(c)) continue;
    lin::put_utf8(clean, character_columns(c) < 0 ? kReplacementCharacter : c);
  }
  for (std::size_t pos = 0; pos < clean.size();) {
    const Grapheme g = next_grapheme(clean, pos);
    std::size_t after = pos;
    const char32_t c = next_utf8(clean, &after);
    const int byte = c < 0x80 ? static_cast<int>(c) : unicode_to_cp437(c);
    if (after == g.end && byte >= 0x20 && byte <= 0xFE && byte != 0x7F) {
      put_text(std::string(1, static_cast<char>(byte)));
    } else {
      put_grapheme(std::string_view(clean).substr(pos, g.end - pos), g.columns);
    }
    pos = g.end;
  }
  ++version_;
}

void Screen::put_line(std::string_view text) {
  put_text(text);
  line_end();
  ++version_;
}

}  // namespace lin
