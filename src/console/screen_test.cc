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

}  // namespace
}  // namespace lin
