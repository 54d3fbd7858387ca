// The 25 x 80 text screen the program draws on: cells of code page 437
// characters with an attribute, a cursor and the current colours. It does no
// I/O; a Platform shows it. Rows and columns count from 1. The package's own
// screens may also put text in any script in its cells (put_utf8).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lin {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// How a cell is shown: colours 7 on 0, 0 on 7 and 23 on 0.
enum class Attr : std::uint8_t { kNormal, kReverse, kBlink };

// The colour pairs the program sets, as set_colours takes them.
struct Colours {
  int foreground;
  int background;
};
inline constexpr Colours kNormalColours{7, 0};
inline constexpr Colours kReverseColours{0, 7};
inline constexpr Colours kBlinkingColours{23, 0};

// The standing rows of every full-screen program: the menu bar, the
// description of its highlighted choice (also the line editor's entry row),
// the blinking message of a long step, and the prompts and notices.
inline constexpr int kMenuBarRow = 3;
inline constexpr int kDescriptionRow = 4;
inline constexpr int kMessageRow = 10;
inline constexpr int kPromptRow = 25;

// What a cell holds: a code page 437 byte, or a character the code page
// lacks (a grapheme: a base character with its marks), one or two columns
// wide. The cell after a wide character is its right half.
enum class CellKind : std::uint8_t { kByte, kCharacter, kWide, kWideRight };

// The UTF-8 bytes a cell keeps of a grapheme: a letter and four marks, as
// much as a terminal cell of ncursesw draws; a longer grapheme keeps the
// characters that fit. (A cell is then 16 bytes.)
inline constexpr std::size_t kCellTextBytes = 13;

struct Cell {
  unsigned char ch = ' ';  // a blank in a cell of any other kind
  Attr attr = Attr::kNormal;
  CellKind kind = CellKind::kByte;
  // kCharacter and kWide: the grapheme, zero-filled after it.
  std::array<char, kCellTextBytes> text{};
  bool operator==(const Cell&) const = default;

  // The grapheme of a kCharacter or kWide cell, else "".
  std::string_view grapheme() const {
    std::string_view all(text.data(), text.size());
    return all.substr(0, all.find('\0'));
  }
};

class Screen {
 public:
  Screen();

  // Moves the cursor. REQUIRES: 1 <= row <= 25, 1 <= column <= 80.
  void move_cursor(int row, int column);
  void show_cursor(bool visible) {
    cursor_visible_ = visible;
    ++version_;
  }

  // 7,0 is normal, 0,7 reverse video, 23,0 (any foreground of 16 or more)
  // blinking. Applies to text written afterwards.
  void set_colours(int foreground, int background);
  void set_colours(Colours c) { set_colours(c.foreground, c.background); }

  // Blanks all 25 rows; the cursor goes to row 1, column 1.
  void clear_screen();

  // Writes at the cursor, advancing it. After column 80 the cursor goes to
  // column 1 of the next row; leaving row 24 or 25 that way scrolls rows 1-24
  // up instead and puts the cursor at row 24, column 1. Row 25 never scrolls.
  void put_text(std::string_view text);
  // put_text, then a line end, which moves the cursor by the same rule.
  void put_line(std::string_view text);
  // Writes UTF-8 TEXT at the cursor, grapheme by grapheme, wrapping and
  // scrolling as put_text does. A character code page 437 shows (printable
  // ASCII, its upper half but 0xFF) becomes that byte, as put_text would
  // write it; any other grapheme a cell of its own, two for a wide one (which
  // never starts in column 80: that column is blanked and it goes to the
  // next row). Control characters show as U+FFFD, characters that change
  // the direction of the text are dropped, and so is a malformed byte's
  // meaning: it shows as U+FFFD.
  void put_utf8(std::string_view text);

  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  Attr current_attr() const { return attr_; }

  // The character code last written to the cell, whatever its colours; a
  // blank for a cell holding a character beyond the code page. A write over
  // either half of a wide character blanks its other half.
  unsigned char screen_char(int row, int column) const;
  const Cell& cell(int row, int column) const;

  // Counts every change, so a presenter can skip unchanged frames.
  std::uint64_t version() const { return version_; }

 private:
  void line_end();
  Cell& at(int row, int column);
  // Blanks the halves of wide characters that a write of COUNT cells from
  // the cursor would leave without their other half.
  void split_wide_edges(int count);
  // Writes one grapheme of COLUMNS columns (1 or 2) at the cursor.
  void put_grapheme(std::string_view grapheme, int columns);

  // Rows 1-24 are a ring, so that scrolling moves no cells: row 1 is held
  // at index top_ of it. Row 25 stays last.
  std::array<Cell, kScreenRows * kScreenColumns> cells_{};
  int top_ = 0;
  int row_ = 1;
  int column_ = 1;
  bool cursor_visible_ = false;
  Attr attr_ = Attr::kNormal;
  std::uint64_t version_ = 0;
};

}  // namespace lin
