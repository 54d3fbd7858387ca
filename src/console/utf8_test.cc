#include "console/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lin {
namespace {

TEST(Utf8, EncodesEveryScalarValueAndReplacesTheRest) {
  struct Case {
    char32_t c;
    const char* bytes;
  } cases[] = {
      {U'A', "A"},
      {0x7F, "\x7f"},
      {0x80, "\xc2\x80"},
      {0x7FF, "\xdf\xbf"},
      {0x800, "\xe0\xa0\x80"},
      {0xFFFD, "\xef\xbf\xbd"},
      {0x1F600, "\xf0\x9f\x98\x80"},
      {0xD800, "\xef\xbf\xbd"},  // a surrogate
      {0x110000, "\xef\xbf\xbd"},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    put_utf8(out, c.c);
    EXPECT_EQ(out, std::string("x") + c.bytes) << static_cast<long>(c.c);
  }
}

// The characters BYTES decode to, as hexadecimal values with the offset
// after each: "41@1 FFFD@2".
std::string decoded(const std::string& bytes) {
  std::string out;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const char32_t c = next_utf8(bytes, &pos);
    char item[32];
    std::snprintf(item, sizeof item, "%s%X@%zu", out.empty() ? "" : " ",
                  static_cast<unsigned>(c), pos);
    out += item;
  }
  return out;
}

TEST(Utf8, DecodesWellFormedCharactersAndReplacesEachBrokenByte) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string characters;
    bool valid;
  } cases[] = {
      {"ASCII", "Az", "41@1 7A@2", true},
      {"the least and greatest of each length",
       "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf"
       "\xbf",
       "80@2 7FF@4 800@7 FFFF@10 10000@14 10FFFF@18", true},
      {"the last before and the first after the surrogates",
       "\xed\x9f\xbf\xee\x80\x80", "D7FF@3 E000@6", true},
      {"overlong forms", "\xc0\xaf\xc1\xbf\xe0\x9f\xbf\xf0\x8f\xbf\xbf",
       "FFFD@1 FFFD@2 FFFD@3 FFFD@4 FFFD@5 FFFD@6 FFFD@7 FFFD@8 FFFD@9 "
       "FFFD@10 FFFD@11",
       false},
      {"a surrogate", "\xed\xa0\x80", "FFFD@1 FFFD@2 FFFD@3", false},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "FFFD@1 FFFD@2 FFFD@3 FFFD@4",
       false},
      {"bytes that begin nothing", "\x80\xbf\xf5\xff",
       "FFFD@1 FFFD@2 FFFD@3 FFFD@4", false},
      {"a character cut short by the end", "a\xe2\x94", "61@1 FFFD@2 FFFD@3",
       false},
      {"a character cut short by ASCII",
       "\xe2\x94"
       "a",
       "FFFD@1 FFFD@2 61@3", false},
      {"a character cut short by another", "\xe2\xc3\xa9", "FFFD@1 E9@3",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decoded(c.bytes), c.characters);
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
    // The same inside a run of ASCII long enough for the reader's blocks.
    const std::string padding(40, 'x');
    EXPECT_EQ(is_valid_utf8(padding + c.bytes + padding), c.valid);
    // Made valid, it reads as the same characters.
    std::string repaired;
    for (std::size_t pos = 0; pos < c.bytes.size();) {
      put_utf8(repaired, next_utf8(c.bytes, &pos));
    }
    EXPECT_EQ(valid_utf8(c.bytes), repaired);
  }
}

// Every value below U+0800, and above it those at the ends of each run of
// 256, which holds every boundary of a length and of the surrogates.
TEST(Utf8, ReadsBackTheScalarValuesItWrites) {
  std::vector<char32_t> values;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (c < 0x800 || (c & 0xFF) < 8 || (c & 0xFF) >= 0xF8) values.push_back(c);
  }
  std::string all;
  for (char32_t c : values) put_utf8(all, c);
  ASSERT_TRUE(is_valid_utf8(all));
  EXPECT_EQ(utf8_character_count(all), values.size());
  const std::string_view view = all;
  std::size_t pos = 0;
  char32_t first_wrong = 0;
  for (char32_t c : values) {
    const std::size_t at = pos;
    const bool read = next_utf8(view, &pos) == c &&
                      utf8_character_length(view.substr(at, 4)) == pos - at;
    if (!read) {
      first_wrong = c == 0 ? 0x110000 : c;
      break;
    }
  }
  EXPECT_EQ(first_wrong, 0u);
  EXPECT_EQ(pos, all.size());
}

TEST(Utf8, CountsCharactersAsTheBytesThatBeginOne) {
  EXPECT_EQ(utf8_character_count(""), 0u);
  EXPECT_EQ(utf8_character_count("M\xc3\xbcnchen"), 7u);
  EXPECT_EQ(utf8_character_count("\xe2\x94\x8c\xff"), 2u);
  EXPECT_EQ(utf8_character_length(""), 0u);
  EXPECT_EQ(utf8_character_length("\xe2\x94"), 0u);
  EXPECT_EQ(valid_utf8("a\xff"
                       "b\xe2\x94"),
            "a\xef\xbf\xbd"
            "b\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_EQ(valid_utf8("M\xc3\xbcnchen \xef\xbf\xbd"),
            "M\xc3\xbcnchen \xef\xbf\xbd");
}

}  // namespace
}  // namespace lin
