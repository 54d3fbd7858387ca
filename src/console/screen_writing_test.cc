#include "console/screen_writing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"
#include "support/screen_text.h"

namespace lin {
namespace {

TEST(BreakLine, BreaksAtTheLastBlankThatFitsOrCutsAtTheWidth) {
  struct Case {
    const char* what;
    const char* text;
    std::size_t width;
    BreakBlanks blanks;
    const char* line;
    const char* rest;
  } cases[] = {
      {"fits whole", "ab cd", 5, BreakBlanks::kAll, "ab cd", ""},
      {"a blank just past the width", "ab cd ef", 5, BreakBlanks::kAll, "ab cd",
       "ef"},
      {"an earlier blank", "ab cdef", 5, BreakBlanks::kAll, "ab", "cdef"},
      {"no blank", "abcdefgh", 5, BreakBlanks::kAll, "abcde", "fgh"},
      {"a blank only first", " abcdefg", 5, BreakBlanks::kAll, " abcd", "efg"},
      {"every blank after the break dropped", "ab   cd", 3, BreakBlanks::kAll,
       "ab ", "cd"},
      {"only the blank broken at dropped", "ab   cd", 3, BreakBlanks::kOne,
       "ab ", " cd"},
      {"nothing left after the blank", "abc ", 3, BreakBlanks::kOne, "abc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BrokenLine broken = break_line(c.text, c.width, c.blanks);
    EXPECT_EQ(broken.line, c.line);
    EXPECT_EQ(broken.rest, c.rest);
  }
}

TEST(WrappedLines, EndWithWhatIsLeftOnceItFitsEvenWhenEmpty) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(wrapped_lines("", 3, BreakBlanks::kOne), Lines{""});
  EXPECT_EQ(wrapped_lines("abc def  gh", 4, BreakBlanks::kOne),
            (Lines{"abc", "def ", "gh"}));
  EXPECT_EQ(wrapped_lines("abc  de", 3, BreakBlanks::kOne),
            (Lines{"abc", " de"}));
  EXPECT_EQ(wrapped_lines("abc  de", 3, BreakBlanks::kAll),
            (Lines{"abc", "de"}));
  EXPECT_EQ(wrapped_lines("abc ", 3, BreakBlanks::kAll), (Lines{"abc", ""}));
}

TEST(BlankRows, BlanksColumns1To79AndNeverScrolls) {
  Screen screen;
  write_at(screen, 1, 1, "top");
  write_at(screen, 5, 1, std::string(80, 'x'));
  blank_rows(screen, 5, 5);
  EXPECT_EQ(row_text(screen, 5), std::string(79, ' ') + "x");
  blank_rows(screen, 24, 25);
  EXPECT_EQ(row_text(screen, 1), padded("top"));
  EXPECT_EQ(screen.cursor_row(), 25);
  EXPECT_EQ(screen.cursor_column(), 80);
}

TEST(BlankWholeRows, BlanksColumn80TooAndEndsOnTheNextRow) {
  Screen screen;
  write_at(screen, 1, 1, "top");
  for (int row = 21; row <= 23; ++row) {
    write_at(screen, row, 1, std::string(80, 'x'));
  }
  blank_whole_rows(screen, 22, 23);
  EXPECT_EQ(row_text(screen, 21), std::string(80, 'x'));
  EXPECT_EQ(row_text(screen, 22), std::string(80, ' '));
  EXPECT_EQ(row_text(screen, 23), std::string(80, ' '));
  EXPECT_EQ(row_text(screen, 1), padded("top"));
  EXPECT_EQ(screen.cursor_row(), 24);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(DrawBox, DrawsCornersSidesAndRules) {
  Screen s;
  draw_box(s, 2, 5, 5, 9);
  EXPECT_EQ(row_text(s, 1), std::string(80, ' '));
  EXPECT_EQ(row_text(s, 2).substr(3, 7), " \xda\xc4\xc4\xc4\xbf ");
  EXPECT_EQ(row_text(s, 3).substr(3, 7), " \xb3   \xb3 ");
  EXPECT_EQ(row_text(s, 4).substr(3, 7), " \xb3   \xb3 ");
  EXPECT_EQ(row_text(s, 5).substr(3, 7), " \xc0\xc4\xc4\xc4\xd9 ");
  EXPECT_EQ(row_text(s, 6), std::string(80, ' '));
}

}  // namespace
}  // namespace lin
