/*
 * Checks the text helpers on fixed inputs, mostly at their edges: zero width, empty text, values
 * too wide, bytes above 0x7F. The tests share no state, so each can run alone.
 */
#include "console/text.h"

#include <gtest/gtest.h>

#include <string>

namespace lin {
namespace {

TEST(Text, FixedWidthFields) {
  EXPECT_EQ(pad_or_cut("ASH", 5), "ASH  ");
  EXPECT_EQ(pad_or_cut("ASHGROVE", 3), "ASH");
  EXPECT_EQ(pad_or_cut("", 2), "  ");
  EXPECT_EQ(pad_or_cut("ASH", 0), "");

  EXPECT_EQ(zero_padded(7, 3), "007");
  EXPECT_EQ(zero_padded(0, 4), "0000");
  EXPECT_EQ(zero_padded(999, 3), "999");
  EXPECT_EQ(zero_padded(12345, 3), "345");
  EXPECT_EQ(zero_padded(-4, 3), "000");
}

TEST(Text, CaseChangesOnlyAsciiLetters) {
  // 0x82 and 0x90 are e acute and E acute in code page 437.
  const std::string mixed = "Ren\x82 \x90tienne-O'Hara 1890 [z]";
  // The hex escapes end at the blank and at the T, neither a hex digit; a letter A-F straight
  // after one would be read as part of it.
  EXPECT_EQ(to_ascii_upper(mixed), "REN\x82 \x90TIENNE-O'HARA 1890 [Z]");
  EXPECT_EQ(to_ascii_lower(mixed), "ren\x82 \x90tienne-o'hara 1890 [z]");
  // '@' is the byte just before 'A', so a range starting one too low would change it.
  EXPECT_EQ(to_ascii_lower("@#DJULIAN@"), "@#djulian@");
}

TEST(Text, CollapsedBlanks) {
  struct Case {
    const char* what;
    std::string text;
    std::string blanks;
    std::string collapsed;
  } cases[] = {
      {"runs inside", "Hollin   Cross  Farm", " ", "Hollin Cross Farm"},
      {"both ends", "  Owlcombe ", " ", "Owlcombe"},
      {"only blanks", "    ", " ", ""},
      {"empty", "", " ", ""},
      {"a tab is no blank by default", "a\tb", " ", "a\tb"},
      {"other blanks given", "\tJohn \r\n Paul\n", " \t\r\n", "John Paul"},
  };
  // In the last case the four bytes between the names (blank, CR, LF, blank) become one ' '.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(collapse_blanks(c.text, c.blanks), c.collapsed);
  }
}

TEST(Text, ZeroBytesAreBlanks) {
  // The length 8 is given because the text would otherwise end at its first zero byte.
  EXPECT_EQ(zero_bytes_as_blanks(std::string("Ann\0\0B\xff\0", 8)),
            "Ann  B\xff ");
  EXPECT_EQ(zero_bytes_as_blanks(""), "");
}

TEST(Text, TrimmedBlanks) {
  EXPECT_EQ(trim_blanks("  Hollin   Cross "), "Hollin   Cross");
  EXPECT_EQ(trim_blanks("Owlcombe"), "Owlcombe");
  EXPECT_EQ(trim_blanks("    "), "");
  EXPECT_EQ(trim_blanks(""), "");
  EXPECT_EQ(trim_blanks("\ta\t"), "\ta\t");
  EXPECT_EQ(trim_trailing_blanks("  Hollin Cross  "), "  Hollin Cross");
  EXPECT_EQ(trim_trailing_blanks("    "), "");
  EXPECT_EQ(trim_trailing_blanks(""), "");
}

TEST(Text, Digits) {
  EXPECT_TRUE(all_digits("0123456789"));
  EXPECT_FALSE(all_digits(""));
  EXPECT_FALSE(all_digits("12a"));
  EXPECT_FALSE(all_digits(" 12"));
  EXPECT_FALSE(all_digits("-1"));
  EXPECT_FALSE(all_digits("\xd9"));  // a byte above 0x7F is no digit
  EXPECT_TRUE(is_digit('0'));
  // '/' is the byte just before '0'.
  EXPECT_FALSE(is_digit('/'));
}

}  // namespace
}  // namespace lin
