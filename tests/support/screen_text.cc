#include "support/screen_text.h"

#include <cstdio>

#include "console/cp437.h"
#include "console/utf8.h"
#include "state.h"

namespace lin {

std::string row_text(const Screen& screen, int row) {
  std::string out;
  for (int c = 1; c <= kScreenColumns; ++c) {
    out.push_back(static_cast<char>(screen.screen_char(row, c)));
  }
  return out;
}

std::string row_shown(const Screen& screen, int row) {
  std::string out;
  for (int c = 1; c <= kScreenColumns; ++c) {
    const Cell& cell = screen.cell(row, c);
    switch (cell.kind) {
      case CellKind::kByte:
        put_utf8(out, cp437_to_unicode(cell.ch));
        break;
      case CellKind::kCharacter:
      case CellKind::kWide:
        out += cell.grapheme();
        break;
      case CellKind::kWideRight:
        break;
    }
  }
  return out;
}

std::string row_kinds(const Screen& screen, int row) {
  std::string out;
  for (int c = 1; c <= kScreenColumns; ++c) {
    out.push_back("bcWw"[static_cast<int>(screen.cell(row, c).kind)]);
  }
  return out;
}

std::string row_attrs(const Screen& screen, int row) {
  std::string out;
  for (int c = 1; c <= kScreenColumns; ++c) {
    switch (screen.cell(row, c).attr) {
      case Attr::kNormal:
        out.push_back('.');
        break;
      case Attr::kReverse:
        out.push_back('R');
        break;
      case Attr::kBlink:
        out.push_back('B');
        break;
    }
  }
  return out;
}

std::string row_text(const State& s, int row) {
  return row_text(s.screen, row);
}
std::string row_attrs(const State& s, int row) {
  return row_attrs(s.screen, row);
}

std::string screen_dump(const Screen& screen) {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    char num[8];
    std::snprintf(num, sizeof num, "%2d|", r);
    out += num + row_text(screen, r) + "|\n";
  }
  return out;
}

std::string padded(const std::string& text, int width) {
  std::string out = text;
  if (out.size() < static_cast<std::size_t>(width)) out.resize(width, ' ');
  return out;
}

std::string highlight(int column, int length) {
  return highlight({{column, length}});
}

std::string highlight(std::initializer_list<std::pair<int, int>> ranges) {
  std::string attrs(kScreenColumns, '.');
  for (auto [column, length] : ranges) {
    attrs.replace(column - 1, length, length, 'R');
  }
  return attrs;
}

}  // namespace lin
