#include "console/typed_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace lin {
namespace {

// The key texts BYTES give, one byte at a time, with "|" between keys: the
// chart module's, or the text keys of a screen that takes any character.
std::string keys_of(const std::string& bytes, bool text = false) {
  TypedKeys typed;
  std::string out;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    const std::string key = text ? typed.feed_text(byte) : typed.feed(byte);
    if (key.empty()) continue;
    if (!out.empty()) out += '|';
    out += key;
  }
  return out;
}

TEST(TypedKeys, PutsCharactersTogetherAndDropsWhatIsNotUtf8) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string keys;
  } cases[] = {
      {"ASCII", "ab", "a|b"},
      {"e acute", "\xc3\xa9", "\x82"},
      {"a box corner", "\xe2\x94\x8c", "\xda"},
      {"a character outside the code page", "\xe2\x82\xac", ""},
      {"a four-byte character",
       "\xf0\x9f\x98\x80"
       "a",
       "a"},
      {"an overlong form",
       "\xc0\xaf"
       "a",
       "a"},
      {"a surrogate",
       "\xed\xa0\x80"
       "a",
       "a"},
      {"beyond U+10FFFF",
       "\xf4\x90\x80\x80"
       "a",
       "a"},
      {"a stray continuation byte",
       "\x80"
       "a",
       "a"},
      // The byte that breaks a character is read afresh, and the bounds of
      // the broken character's second byte are not carried over to the
      // next one: after E0 the next may be C3 87 (below A0), after ED the
      // next may be C3 A9 (above 9F), after F0 or F4 likewise.
      {"a letter after a broken E0",
       "\xe0"
       "A\xc3\x87",
       "A|\x80"},
      {"a letter after a broken ED",
       "\xed"
       "A\xc3\xa9",
       "A|\x82"},
      {"a letter after a broken F0",
       "\xf0"
       "A\xc3\x87",
       "A|\x80"},
      {"a letter after a broken F4",
       "\xf4"
       "A\xc3\xa9",
       "A|\x82"},
      {"a new lead byte inside a character", "\xe2\xc3\xa9", "\x82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(keys_of(c.bytes), c.keys);
  }
}

TEST(TypedKeys, AResetForgetsTheBoundsOfTheCharacterItDrops) {
  TypedKeys typed;
  EXPECT_EQ(typed.feed(0xED), "");
  typed.reset();  // a special key arrived in between
  EXPECT_EQ(typed.feed(0xC3), "");
  EXPECT_EQ(typed.feed(0xA9), "\x82");
}

TEST(TypedKeys, TextKeysCarryEveryCharacterAndChartKeysOnlyTheCodePage) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text_keys;
    std::string chart_keys;  // the text keys through chart_key
  } cases[] = {
      {"ASCII, Enter and Backspace", "a\n\x7f", "a|\r|\b", "a|\r|\b"},
      {"a letter of the code page", "\xc3\xb3", "\xc3\xb3", "\xa2"},
      {"a letter the code page lacks", "\xc5\x84", "\xc5\x84", ""},
      {"a Han character", "\xe7\x8e\x8b", "\xe7\x8e\x8b", ""},
      {"a combining acute after its letter", "e\xcc\x81", "e|\xcc\x81", "e"},
      {"an emoji", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", ""},
      {"a C1 control",
       "\xc2\x9b"
       "a",
       "a", "a"},
      {"a typed arrow glyph is no Esc", "\xe2\x86\x90", "\xe2\x86\x90", ""},
      {"a malformed byte",
       "\xff"
       "a",
       "a", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = keys_of(c.bytes, true);
    EXPECT_EQ(text, c.text_keys);
    // Every chart key is what the chart module's own reading gives.
    EXPECT_EQ(keys_of(c.bytes), c.chart_keys);
    std::string charted;
    TypedKeys typed;
    for (char b : c.bytes) {
      std::string key =
          chart_key(typed.feed_text(static_cast<unsigned char>(b)));
      if (key.empty()) continue;
      if (!charted.empty()) charted += '|';
      charted += key;
    }
    EXPECT_EQ(charted, c.chart_keys);
  }
  // Extended keys pass both ways untouched; a code page byte becomes UTF-8.
  const std::string left("\0K", 2);
  EXPECT_EQ(chart_key(left), left);
  EXPECT_EQ(text_key(left), left);
  EXPECT_EQ(text_key("\x82"), "\xc3\xa9");
  EXPECT_EQ(text_key("\xda"), "\xe2\x94\x8c");
  EXPECT_EQ(chart_key(text_key("\x82")), "\x82");
}

}  // namespace
}  // namespace lin
