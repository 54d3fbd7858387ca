#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_text.h"

namespace lin {
namespace {

TEST(Screen, WritingAdvancesAndWrapsToTheNextRow) {
  Screen s;
  s.move_cursor(3, 79);
  s.put_text("abc");
  EXPECT_EQ(s.screen_char(3, 79), 'a');
  EXPECT_EQ(s.screen_char(3, 80), 'b');
  EXPECT_EQ(s.screen_char(4, 1), 'c');
  EXPECT_EQ(s.cursor_row(), 4);
  EXPECT_EQ(s.cursor_column(), 2);
}

TEST(Screen, LeavingRow24Or25ScrollsRows1To24Only) {
  struct Case {
    const char* what;
    int row;
  } cases[] = {{"row 24", 24}, {"row 25", 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    s.move_cursor(1, 1);
    s.put_text("first");
    s.move_cursor(2, 1);
    s.put_text("second");
    s.move_cursor(25, 1);
    s.put_text("bottom");
    s.move_cursor(c.row, 1);
    s.put_text(std::string(80, 'x'));
    EXPECT_EQ(row_text(s, 1).substr(0, 6), "second");
    EXPECT_EQ(s.cursor_row(), 24);
    EXPECT_EQ(s.cursor_column(), 1);
    EXPECT_EQ(row_text(s, 24), std::string(80, ' '));
    if (c.row == 24) {
      EXPECT_EQ(row_text(s, 23), std::string(80, 'x'));
      EXPECT_EQ(row_text(s, 25).substr(0, 6), "bottom");
    } else {
      EXPECT_EQ(row_text(s, 25), std::string(80, 'x'));
    }
  }
}

TEST(Screen, ExactlyEightyCharactersEndAtColumnOneOfTheNextRow) {
  Screen s;
  s.put_text(std::string(80, '-'));
  EXPECT_EQ(s.cursor_row(), 2);
  EXPECT_EQ(s.cursor_column(), 1);
  s.put_line("x");
  EXPECT_EQ(s.cursor_row(), 3);
  EXPECT_EQ(s.cursor_column(), 1);
}

TEST(Screen, ScreenCharReturnsTheCharacterWhateverItsColours) {
  Screen s;
  s.set_colours(0, 7);
  s.put_text("R");
  s.set_colours(23, 0);
  s.put_text("B");
  s.set_colours(7, 0);
  EXPECT_EQ(s.screen_char(1, 1), 'R');
  EXPECT_EQ(s.screen_char(1, 2), 'B');
  EXPECT_EQ(row_attrs(s, 1).substr(0, 3), "RB.");
}

TEST(Screen, ClearBlanksEveryRowAndHomesTheCursor) {
  Screen s;
  s.move_cursor(25, 10);
  s.put_text("x");
  s.clear_screen();
  EXPECT_EQ(row_text(s, 25), std::string(80, ' '));
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_column(), 1);
}

TEST(ScreenText, PutsGraphemesInCellsAndWhatTheCodePageHasAsBytes) {
  struct Case {
    const char* what;
    std::string text;
    std::string shown;  // the start of the row as the terminal shows it
    std::string kinds;  // the start of row_kinds
    int column_after;
  } cases[] = {
      {"letters of the code page are its bytes", "Kraków", "Kraków", "bbbbbb",
       7},
      {"wide characters take two cells", "王 小明", "王 小明", "WwbWwWw", 8},
      {"letters the code page lacks take one", "Zieliński, Łucja",
       "Zieliński, Łucja", "bbbbbcbbbbbcbbbb", 17},
      {"a combining mark stays with its letter", "Rene\u0301e", "Rene\u0301e",
       "bbbcb", 6},
      {"a mark with nothing before it has a cell", "\u0301x", "\u0301x", "cb",
       3},
      {"an emoji and its skin tone are one wide character",
       "\U0001F44D\U0001F3FDa", "\U0001F44D\U0001F3FDa", "Wwb", 4},
      {"control characters show as U+FFFD", "a\x1b[1mb\x85",
       "a\uFFFD[1mb\uFFFD", "bcbbbbc", 8},
      {"direction controls are dropped", "a\u202Eb\u2067c\u200F", "abc", "bbb",
       4},
      {"a malformed byte shows as U+FFFD",
       "a\xff"
       "b",
       "a\uFFFDb", "bcb", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    s.move_cursor(2, 1);
    s.put_utf8(c.text);
    EXPECT_EQ(row_shown(s, 2).substr(0, c.shown.size()), c.shown);
    EXPECT_EQ(row_kinds(s, 2).substr(0, c.kinds.size() + 1), c.kinds + "b");
    EXPECT_EQ(s.cursor_column(), c.column_after);
    EXPECT_EQ(s.cursor_row(), 2);
  }
  // What the code page has is written exactly as the chart module writes it.
  Screen utf8;
  Screen bytes;
  utf8.put_utf8("Kraków, Müller");
  bytes.put_text("Krak\xA2w, M\x81ller");
  for (int c = 1; c <= kScreenColumns; ++c) {
    EXPECT_EQ(utf8.cell(1, c), bytes.cell(1, c)) << "column " << c;
  }
}

TEST(ScreenText, AWideCharacterNeverStartsInColumn80) {
  Screen s;
  s.move_cursor(1, 79);
  s.put_utf8("a王");
  EXPECT_EQ(row_kinds(s, 1).substr(78), "bb");
  EXPECT_EQ(s.screen_char(1, 80), ' ');
  EXPECT_EQ(row_kinds(s, 2).substr(0, 3), "Wwb");
  EXPECT_EQ(s.cursor_row(), 2);
  EXPECT_EQ(s.cursor_column(), 3);
  // Two columns left: it fits and the line ends after it.
  s.move_cursor(3, 79);
  s.put_utf8("王");
  EXPECT_EQ(row_kinds(s, 3).substr(78), "Ww");
  EXPECT_EQ(s.cursor_row(), 4);
  EXPECT_EQ(s.cursor_column(), 1);
}

TEST(ScreenText, AChartWriteOverAWideCharacterBlanksItsOtherHalf) {
  struct Case {
    const char* what;
    int column;
    const char* text;
    std::string shown;
    std::string kinds;
  } cases[] = {
      {"over the right half", 2, "x", " x小a", "bbWwc"},
      {"over the left half", 3, "y", "王y a", "Wwbbc"},
      {"over both halves of two", 2, "xyz", " xyza", "bbbbc"},
      {"over a letter with a mark", 5, "o", "王小o", "WwWwb"},
      {"a wide character over a wide one's half", 2, nullptr, " 王 a", "bWwbc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    s.put_utf8("王小a\u0301");
    s.set_colours(kReverseColours);
    s.move_cursor(1, c.column);
    if (c.text != nullptr) {
      s.put_text(c.text);
    } else {
      s.put_utf8("王");
    }
    EXPECT_EQ(row_shown(s, 1).substr(0, c.shown.size()), c.shown);
    EXPECT_EQ(row_kinds(s, 1).substr(0, c.kinds.size()), c.kinds);
  }
  // The screen scrolls graphemes with their rows, and clearing it leaves
  // bytes only.
  Screen s;
  s.move_cursor(2, 1);
  s.put_utf8("王 小明");
  s.move_cursor(24, 1);
  s.put_line("");
  EXPECT_EQ(row_shown(s, 1).substr(0, 10), "王 小明");
  s.clear_screen();
  EXPECT_EQ(row_kinds(s, 1), std::string(80, 'b'));
}

}  // namespace
}  // namespace lin
