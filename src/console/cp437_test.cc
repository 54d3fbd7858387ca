#include "console/cp437.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/temp_folder.h"

namespace lin {
namespace {

// The system's own converter is the reference for the upper half.
std::u32string iconv_cp437(const std::string& bytes) {
  write_file("bytes.bin", bytes);
  FILE* pipe = popen("iconv -f CP437 -t UTF-32LE bytes.bin", "r");
  if (pipe == nullptr) return U"";
  std::u32string out;
  unsigned char b[4];
  while (std::fread(b, 1, 4, pipe) == 4) {
    out.push_back(static_cast<char32_t>(b[0] | b[1] << 8 | b[2] << 16 |
                                        static_cast<char32_t>(b[3]) << 24));
  }
  pclose(pipe);
  return out;
}

TEST(Cp437, UpperHalfMatchesTheSystemConverter) {
  TempFolder folder;
  std::string bytes;
  for (int b = 0x80; b <= 0xfe; ++b) bytes.push_back(static_cast<char>(b));
  std::u32string expected = iconv_cp437(bytes);
  ASSERT_EQ(expected.size(), bytes.size()) << "iconv -f CP437 failed";
  for (int b = 0x80; b <= 0xfe; ++b) {
    EXPECT_EQ(cp437_to_unicode(static_cast<unsigned char>(b)),
              expected[b - 0x80])
        << "byte 0x" << std::hex << b;
  }
}

TEST(Cp437, ControlBytesShowAsGlyphsAndBlanksStayBlank) {
  struct Case {
    unsigned char byte;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x03, U'\u2665'},
      {0x07, U'\u2022'}, {0x0a, U'\u25D9'}, {0x0d, U'\u266A'},
      {0x18, U'\u2191'}, {0x19, U'\u2193'}, {0x1a, U'\u2192'},
      {0x1b, U'\u2190'}, {0x1f, U'\u25BC'}, {0x20, U' '},
      {0x41, U'A'},      {0x7e, U'~'},      {0x7f, U'\u2302'},
      {0xc4, U'\u2500'}, {0xda, U'\u250C'}, {0xff, U' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(cp437_to_unicode(c.byte), c.glyph);
  }
  // Nothing a data byte becomes may act on the terminal.
  for (int b = 0; b <= 0xff; ++b) {
    char32_t u = cp437_to_unicode(static_cast<unsigned char>(b));
    EXPECT_TRUE(u >= 0x20 && !(u >= 0x7f && u < 0xa0)) << b;
  }
}

TEST(Cp437, GlyphsMapBackToTheirBytes) {
  for (int b = 0x01; b <= 0xfe; ++b) {
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(static_cast<unsigned char>(b))),
              b)
        << b;
  }
  EXPECT_EQ(unicode_to_cp437(U' '), 0x20);
  EXPECT_EQ(unicode_to_cp437(U'\u00A0'), 0xff);
  EXPECT_EQ(unicode_to_cp437(U'\u20AC'), -1);  // the euro sign
  EXPECT_EQ(unicode_to_cp437(U'\u0100'), -1);
  EXPECT_EQ(unicode_to_cp437(0x1F600), -1);
}

TEST(Cp437, TextAsUtf8IsTheGlyphsTheTerminalShows) {
  // A box corner, e acute, an arrow from the control range, the blanks.
  EXPECT_EQ(cp437_to_utf8("\xda\xc4 Ren\x82 \x1a"),
            "\u250c\u2500 Ren\u00e9 \u2192");
  EXPECT_EQ(cp437_to_utf8(std::string("\0\xff", 2)), "  ");
  EXPECT_EQ(cp437_to_utf8(""), "");
}

}  // namespace
}  // namespace lin
