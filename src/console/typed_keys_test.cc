#include "console/typed_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace lin {
namespace {

// The key texts BYTES give, one byte at a time, with "|" between keys.
std::string keys_of(const std::string& bytes) {
  TypedKeys typed;
  std::string out;
  for (char c : bytes) {
    const std::string key = typed.feed(static_cast<unsigned char>(c));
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

}  // namespace
}  // namespace lin
