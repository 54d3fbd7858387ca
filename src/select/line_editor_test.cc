/*
 * Feeds scripted keys to edit_line and checks rows 3 and 4 of the screen, the returned text and
 * the escaped flag. CursorWatch notes the cursor at every wait, since its state during entry is
 * gone once edit_line has returned. Marks in column 80 reveal a write beyond the 79 columns. The
 * key table covers the two limits of typing, the field width and the end of the buffer.
 */
#include "select/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "state.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"

namespace lin {
namespace {

// Records where the cursor stands each time the editor waits for a key.
class CursorWatch : public ScriptedPlatform {
 public:
  struct Seen {
    int row;
    int column;
    bool visible;
  };
  // Records before the scripted key is fetched, so entry N shows the cursor as the keys before the
  // Nth left it.
  std::string wait_key(const Screen& screen) override {
    seen.push_back(
        {screen.cursor_row(), screen.cursor_column(), screen.cursor_visible()});
    return ScriptedPlatform::wait_key(screen);
  }
  std::vector<Seen> seen;
};

struct EditLineTest : testing::Test {
  // Declared before s, which is constructed from it.
  CursorWatch fake;
  State s{fake};

  // Writes a mark into column 80 of rows 3 and 4, which the editor must not
  // touch.
  void mark_column_80() {
    for (int row : {3, 4}) {
      s.screen.move_cursor(row, 80);
      s.screen.put_text("#");
    }
  }
};

TEST_F(EditLineTest, ShowsPromptAndTextCutOrFilledTo79Columns) {
  mark_column_80();
  // Old text across the whole row shows that the blank fill reaches column 79, not just the end of
  // the new name.
  s.screen.move_cursor(4, 1);
  s.screen.put_text(std::string(79, 'x'));
  fake.keys({kEnter});
  edit_line(s, "Specify Name of Individual", "Smith, John");
  EXPECT_EQ(row_text(s, 3),
            "Specify Name of Individual" + std::string(53, ' ') + "#");
  EXPECT_EQ(row_text(s, 4), "Smith, John" + std::string(68, ' ') + "#");

  // Longer than the row: the display is cut to 79 characters while the buffer holds all 90 and 40
  // blanks more.
  const std::string long_text(90, 'L');
  fake.keys({kEnter});
  EditResult r = edit_line(s, std::string(85, 'P'), long_text);
  EXPECT_EQ(row_text(s, 3), std::string(79, 'P') + "#");
  EXPECT_EQ(row_text(s, 4), std::string(79, 'L') + "#");
  // The part beyond column 79 is not shown but is not lost either.
  EXPECT_EQ(r.text, long_text);
}

TEST_F(EditLineTest, CursorIsVisibleOnlyDuringEntry) {
  // Three keys make three waits: at column 1, at 2 after "a", and at 3 after Right.
  fake.keys({"a", kRight, kEnter});
  edit_line(s, "Prompt", "Smith");
  ASSERT_EQ(fake.seen.size(), 3u);
  EXPECT_EQ(fake.seen[0].row, 4);
  EXPECT_EQ(fake.seen[0].column, 1);
  EXPECT_EQ(fake.seen[1].column, 2);
  EXPECT_EQ(fake.seen[2].column, 3);
  for (const auto& seen : fake.seen) EXPECT_TRUE(seen.visible);
  EXPECT_FALSE(s.screen.cursor_visible());
}

TEST_F(EditLineTest, KeysEditTheText) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string text;
    // One element per key press. Keys that hold a NUL are written with the s suffix, as a plain
    // literal would convert to a string that ends before the NUL.
    std::vector<std::string> keys;
    std::string result;
    bool escaped;
  };
  auto repeat = [](const std::string& key, int times) {
    return std::vector<std::string>(times, key);
  };
  // Takes its first list by value, so it can be extended and returned.
  auto join = [](std::vector<std::string> a,
                 const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"overtype from the first column",
       "Smith, John",
       {"J", "o", "n", "e", "s", kEnter},
       "Jones, John",
       false},
      {"Enter on unchanged text",
       "Smith, John",
       {kEnter},
       "Smith, John",
       false},
      {"Backspace at column 1 stays there",
       "Smith",
       {kBackspace, "X", kEnter},
       "Xmith",
       false},
      {"Left at column 1 stays there",
       "Smith",
       {kLeft, kLeft, "X", kEnter},
       "Xmith",
       false},
      {"Backspace moves left without erasing",
       "Smith",
       {"a", "b", kBackspace, kEnter},
       "abith",
       false},
      {"Left then overtype",
       "Smith",
       {"a", "b", kLeft, "X", kEnter},
       "aXith",
       false},
      {"Right skips characters",
       "Smith",
       {kRight, kRight, "X", kEnter},
       "SmXth",
       false},
      {"Right stops at column 79", std::string(50, 'a'),
       join(repeat(kRight, 100), {"X", kEnter}),
       std::string(50, 'a') + std::string(28, ' ') + "X", false},
      {"a character after column 79 is ignored", std::string(50, 'a'),
       join(repeat(kRight, 78),
            {"Y", "Z", kBackspace, kBackspace, "W", kEnter}),
       std::string(50, 'a') + std::string(27, ' ') + "WY", false},
      {"typing past the 40 blanks of room is ignored", "",
       join(repeat("q", 45), {kEnter}), std::string(40, 'q'), false},
      {"room is the old text plus 40", "ab", join(repeat("q", 45), {kEnter}),
       std::string(42, 'q'), false},
      {"other keys and characters are ignored",
       "Smith",
       {kUp, kDown, kHome, kEnd, "\0S"s, "{", "|", "}", "~", "\x7f", "\x80",
        "\xe9", "\xff", "\t", "\0"s, "J", kEnter},
       "Jmith",
       false},
      {"lower case stays as typed",
       "",
       {"s", "m", "i", "t", "h", kEnter},
       "smith",
       false},
      {"leading and inner blanks stay",
       "",
       {" ", "a", " ", " ", "b", kEnter},
       " a  b",
       false},
      {"blanks only give the empty text", "   ", {kEnter}, "", false},
      {"blanked text gives the empty text", "Smith",
       join(repeat(" ", 5), {kEnter}), "", false},
      {"Esc keeps the edits", "Smith", {"J", "o", kEsc}, "Joith", true},
      {"Esc on unchanged text", "Smith  ", {kEsc}, "Smith", true},
  };
  // For "WY", 78 Rights lead to column 79, where "Y" is written; the position is then 80 and "Z"
  // is dropped. Two Backspaces go to 79 and 78, and "W" lands just before "Y". In the room cases
  // the buffer ends first: 45 "q" over an empty text fill 40 places, over "ab" 42.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& key : c.keys) fake.keys({key});
    EditResult r = edit_line(s, "Specify Name of Individual", c.text);
    EXPECT_EQ(r.text, c.result);
    EXPECT_EQ(r.escaped, c.escaped);
    // Keys left over would mean that the entry ended too early.
    EXPECT_EQ(fake.keys_left(), 0u);
  }
}

TEST_F(EditLineTest, TypedCharactersAppearOnRow4WithinColumns1To79) {
  mark_column_80();
  // From column 1, 78 Rights reach column 79: "Y" fits there and "Z" must not replace the mark.
  for (int i = 0; i < 78; ++i) fake.keys({kRight});
  fake.keys({"Y", "Z", kEnter});
  edit_line(s, "Prompt", std::string(50, 'a'));
  EXPECT_EQ(row_text(s, 4), std::string(50, 'a') + std::string(28, ' ') + "Y#");
  EXPECT_EQ(row_text(s, 5), std::string(80, ' '));

  fake.keys({"J", "o", "n", "e", "s", kEnter});
  edit_line(s, "Prompt", "Smith, John");
  // The twelfth column is compared too, to see that the "a" of the previous entry is gone.
  EXPECT_EQ(row_text(s, 4).substr(0, 12), "Jones, John ");

  // Beyond the buffer of a short text nothing is written either.
  for (int i = 0; i < 60; ++i) fake.keys({"q"});
  fake.keys({kEnter});
  edit_line(s, "Prompt", "");
  EXPECT_EQ(row_text(s, 4), std::string(40, 'q') + std::string(39, ' ') + "#");
}

}  // namespace
}  // namespace lin
