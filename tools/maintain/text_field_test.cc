#include "maintain/text_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/graphemes.h"
#include "console/keys.h"
#include "console/screen.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"

namespace lin {
namespace {

using namespace std::string_literals;

// A key of a case: text typed one character at a time, or one key.
struct Key {
  std::string text;
  bool typed = true;
};
Key key(const std::string& k) { return {k, false}; }

void script(ScriptedPlatform& platform, const std::vector<Key>& keys) {
  for (const Key& k : keys) {
    if (k.typed) {
      platform.type_utf8(k.text);
    } else {
      platform.keys({k.text});
    }
  }
}

TEST(TextField, EditsByGraphemeAndKeepsTheTextComposed) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Key> keys;
    std::string result;
    int cursor_column;  // on the screen, the field starting at column 11
    std::string shown;  // the field's columns as the terminal shows them
  } cases[] = {
      {"letters of the code page", "", {{"Kraków"}}, "Kraków", 17, "Kraków"},
      {"a combining acute typed after its letter",
       "",
       {{"Rene"}, {"\u0301"}, {"e"}},
       "Renée",
       16,
       "Renée"},
      {"a text given decomposed is composed",
       "Rene\u0301e",
       {key(kEnd)},
       "Renée",
       16,
       "Renée"},
      {"wide characters take two columns",
       "",
       {{"王 小明"}},
       "王 小明",
       18,
       "王 小明"},
      {"letters the code page lacks",
       "",
       {{"Zieliński, Łucja"}},
       "Zieliński, Łucja",
       20,
       "ki, Łucja"},
      {"Left and Right step over a wide character",
       "王小明",
       {key(kRight), key(kRight), key(kLeft)},
       "王小明",
       13,
       "王小明"},
      {"typing inserts at the cursor",
       "Ash, Jhn",
       {key(kEnd), key(kLeft), key(kLeft), {"o"}},
       "Ash, John",
       18,
       "Ash, John"},
      {"Backspace takes a letter with its mark",
       "Zoe\u0308x",
       {key(kEnd), key(kLeft), key(kBackspace)},
       "Zox",
       13,
       "Zox"},
      {"Delete takes the grapheme under the cursor",
       "王小明",
       {key(kRight), key(kDelete)},
       "王明",
       13,
       "王明"},
      {"Home and End",
       "Ash",
       {key(kEnd), {"!"}, key(kHome), {"¡"}},
       "¡Ash!",
       12,
       "¡Ash!"},
      {"Insert switches to overtype",
       "王小明",
       {key(kInsert), {"X"}, key(kInsert), {"Y"}},
       "XY小明",
       13,
       "XY小明"},
      {"overtype at the end appends",
       "ab",
       {key(kInsert), key(kEnd), {"c"}},
       "abc",
       14,
       "abc"},
      {"a mark in overtype joins its letter",
       "ax",
       {key(kInsert), key(kRight), {"\u0301"}},
       "áx",
       12,
       "áx"},
      {"control, format and direction characters are ignored",
       "",
       {{"a\t\u202Eb\u200Bc\u00AD"}, key("\x7f"s)},
       "abc",
       14,
       "abc"},
      {"extended keys it has no use for are ignored",
       "a",
       {key("\0I"s), key(kF2.substr(0, 1) + "D")},
       "a",
       11,
       "a"},
      {"a text wider than the field scrolls to the cursor",
       "",
       {{"Aleksandrowicz"}},
       "Aleksandrowicz",
       20,
       "androwicz"},
      {"Home scrolls back to the start",
       "Aleksandrowicz",
       {key(kEnd), key(kHome)},
       "Aleksandrowicz",
       11,
       "Aleksandro"},
      {"a wide character at the field's end scrolls whole",
       "",
       {{"abcdefghi王"}},
       "abcdefghi王",
       20,
       "cdefghi王"},
      {"a wide character that crosses the end is left out",
       "abcdefghi王",
       {},
       "abcdefghi王",
       11,
       "abcdefghi"},
      {"Backspace at the end shows the start again",
       "Aleksandrowicz",
       {key(kEnd), key(kBackspace), key(kBackspace), key(kBackspace),
        key(kBackspace), key(kBackspace)},
       "Aleksandr",
       20,
       "Aleksandr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedPlatform platform;
    Screen screen;
    script(platform, c.keys);
    platform.keys({kEnter});
    TextFieldPlace place{.row = 5, .column = 11, .width = 10};
    const TextEntry entry = edit_text_field(screen, platform, place, c.text);
    EXPECT_EQ(entry.text, c.result);
    EXPECT_EQ(entry.key, kEnter);
    EXPECT_EQ(screen.cursor_column(), c.cursor_column);
    // The field's ten columns, then the rest of the row untouched.
    const std::size_t blanks = 10 - text_columns(c.shown) + 60;
    EXPECT_EQ(row_shown(screen, 5).substr(10),
              c.shown + std::string(blanks, ' '));
    EXPECT_FALSE(screen.cursor_visible());
  }
}

TEST(TextField, ShowsTheRecordFormBesideItAndSaysWhenItIsCut) {
  struct Case {
    std::string text;
    std::size_t record_width;
    std::string row;  // code page 437 bytes, 30 or 36 columns
  } cases[] = {
      {"Kraków, Poland", 20, "Krak\xA2w, Poland" + std::string(16, ' ')},
      {"Chicago, Illinois, USA", 20, "Chicago, Illinois, U cut to 20"},
      {"Zieliński, Łucja", 26, "Zielinski, Lucja" + std::string(20, ' ')},
      {"王 小明", 26, "Wang Xiao Ming" + std::string(22, ' ')},
      {"كريم", 26, "Krym" + std::string(32, ' ')},
      {"כהן, שרה", 26, "Khn, Srh" + std::string(28, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptedPlatform platform;
    Screen screen;
    platform.keys({kEnter});
    TextFieldPlace place{.row = 8,
                         .column = 15,
                         .width = 60,
                         .record_width = c.record_width,
                         .record_row = 9,
                         .record_column = 15};
    const TextEntry entry = edit_text_field(screen, platform, place, c.text);
    EXPECT_EQ(entry.text, c.text);
    EXPECT_EQ(row_text(screen, 9).substr(14, c.row.size()), c.row);
    EXPECT_EQ(row_shown(screen, 8).substr(14, c.text.size()), c.text);
  }
}

TEST(TextField, EndsOnEnterEscAndTheFormKeysAndTakesNoMoreThanItsLimit) {
  struct Case {
    const char* what;
    bool form_keys;
    std::vector<std::string> keys;
    std::string text;
    std::string key;
  } cases[] = {
      {"Enter", true, {"a", kEnter}, "a", kEnter},
      {"Esc keeps the edits", true, {"a", kEsc}, "a", kEsc},
      {"Up", true, {"a", kUp}, "a", kUp},
      {"Down", true, {kDown}, "", kDown},
      {"F2", true, {"a", kF2}, "a", kF2},
      {"no form keys: Up and F2 are ignored",
       false,
       {kUp, "a", kF2, kEnter},
       "a",
       kEnter},
      {"no more graphemes than the limit",
       true,
       {"a", "b", "c", "d", "e", "f", kEnter},
       "abcde",
       kEnter},
      {"a mark at the limit still joins its letter",
       true,
       {"a", "b", "c", "d", "e", "\u0301", "\u0301", kEnter},
       "abcd\u00E9\u0301",
       kEnter},
      {"trailing blanks are dropped",
       true,
       {"a", " ", " ", kEnter},
       "a",
       kEnter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedPlatform platform;
    Screen screen;
    for (const std::string& k : c.keys) platform.keys({k});
    TextFieldPlace place{.row = 8, .limit = 5, .form_keys = c.form_keys};
    const TextEntry entry = edit_text_field(screen, platform, place, "");
    EXPECT_EQ(entry.text, c.text);
    EXPECT_EQ(entry.key, c.key);
    EXPECT_EQ(platform.keys_left(), 0u);
  }
}

}  // namespace
}  // namespace lin
