/*
 * Checks the decoder by building small GEDCOM files as raw bytes and comparing the UTF-8 that
 * comes out. The first tests cover how the character set is chosen and how broken bytes are read;
 * the next ones cover the lifetime of the text view and decoding in parts, which must agree with
 * decoding at once. The last test calls the ANSEL decoder directly, without a header. Many byte
 * strings are split into adjacent literals because a hex escape swallows every hex digit after it:
 * "\xE2" followed by "e" in one literal would be a single escape.
 */
#include "gedcom/charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gedcom/ansel.h"
#include "gedcom/gedcom_test_support.h"

namespace lin {
namespace {

TEST(DecodeGedcom, EveryCharacterSetGivesTheSameText) {
  const std::string text =
      "0 HEAD\r\n1 CHAR X\r\n0 @I1@ INDI\r\n1 NAME Renée\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    Charset charset;
  };
  // The label X in the shared text names no known set, so those cases are decided by the
  // byte-order mark, the zero byte beside the first digit, or the well-formed é. In the last case
  // the valid UTF-8 outweighs the ANSI label.
  const Case cases[] = {
      {"UTF-8 without a mark", text, Charset::kUtf8},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + text, Charset::kUtf8},
      {"UTF-16 LE with a mark", "\xFF\xFE" + utf16(text, false),
       Charset::kUtf16Le},
      {"UTF-16 BE with a mark", "\xFE\xFF" + utf16(text, true),
       Charset::kUtf16Be},
      {"UTF-16 LE without a mark", utf16(text, false), Charset::kUtf16Le},
      {"UTF-16 BE without a mark", utf16(text, true), Charset::kUtf16Be},
      {"ANSEL",
       "0 HEAD\r\n1 CHAR ANSEL\r\n0 @I1@ INDI\r\n1 NAME Ren\xE2"
       "ee\r\n",
       Charset::kAnsel},
      {"ANSI",
       "0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Ren\xE9"
       "e\r\n",
       Charset::kCp1252},
      {"ASCII holding code page 1252",
       "0 HEAD\r\n1 CHAR ASCII\r\n0 @I1@ INDI\r\n1 NAME Ren\xE9"
       "e\r\n",
       Charset::kCp1252},
      {"UTF-8 labelled ANSI",
       "0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Renée\r\n",
       Charset::kUtf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedText decoded = decode_gedcom(c.bytes);
    EXPECT_EQ(decoded.charset, c.charset);
    std::string got(decoded.text);
    std::size_t name = got.find("NAME ");
    ASSERT_NE(name, std::string::npos);
    // Compared from the NAME line on, since the CHAR lines before it differ between the cases.
    EXPECT_EQ(got.substr(name), "NAME Renée\r\n");
    // A byte-order mark left in the text would push "0 HEAD" away from the start.
    EXPECT_EQ(got.substr(0, 6), "0 HEAD");
  }
}

TEST(DecodeGedcom, BrokenBytesAreReadAsWellAsTheyCanBe) {
  // A UTF-8 file with one code page 1252 byte in it keeps that letter.
  DecodedText mixed =
      decode_gedcom("0 HEAD\n1 CHAR UTF-8\n1 NOTE caf\xE9 and café\n");
  EXPECT_EQ(mixed.text, "0 HEAD\n1 CHAR UTF-8\n1 NOTE café and café\n");
  // An odd byte at the end of UTF-16 and a lone surrogate become U+FFFD.
  std::string odd =
      "\xFF\xFE" + utf16("0 HEAD\n", false) + std::string("\x00\xD8x", 3);
  // The three bytes added are 00 D8, the high surrogate D800, and a lone 'x'. No full unit follows
  // the surrogate, so it gives one U+FFFD and the odd byte gives the other. The explicit length 3
  // is needed because the literal begins with a zero byte.
  EXPECT_EQ(decode_gedcom(odd).text, "0 HEAD\n\uFFFD\uFFFD");
}

TEST(DecodeGedcom, ReadsEveryLabelAStandardConverterKnows) {
  struct Case {
    const char* label;
    std::string name;  // the bytes of the name in that set
    const char* utf8;
    Charset charset;
  };
  // ISO-8859-1 is read as code page 1252 and not by a converter, which is why its byte 0x80 comes
  // out as the euro sign. An unknown label ends at the same code page.
  const Case cases[] = {
      {"ISO-8859-2",
       "\xA3\xF3"
       "d\xBC",
       "Łódź", Charset::kLabelled},
      {"ISO8859-5", "\xB6\xE3\xDA\xDE\xD2", "Жуков", Charset::kLabelled},
      {"MACINTOSH",
       "Ren\x8E"
       "e",
       "Renée", Charset::kLabelled},
      {"WINDOWS-1250",
       "\x8A"
       "koda",
       "Škoda", Charset::kLabelled},
      {"CP850",
       "Ren\x82"
       "e",
       "Renée", Charset::kLabelled},
      {"ISO-8859-1",
       "Ren\xE9"
       "e \x80",
       "Renée €", Charset::kCp1252},
      {"NO SUCH SET",
       "Ren\xE9"
       "e",
       "Renée", Charset::kCp1252},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DecodedText d = decode_gedcom(std::string("0 HEAD\n1 CHAR ") + c.label +
                                  "\n0 @I1@ INDI\n1 NAME " + c.name + "\n");
    EXPECT_EQ(d.charset, c.charset);
    EXPECT_EQ(d.text.substr(d.text.find("NAME ") + 5),
              std::string(c.utf8) + "\n");
  }
  DecodedText latin2 = decode_gedcom("0 HEAD\n1 CHAR ISO-8859-2\n");
  // The label is the header's own value, not the name the converter goes by.
  EXPECT_EQ(latin2.charset_label, "ISO-8859-2");
  // A set that does not keep ASCII cannot have written its own header.
  EXPECT_EQ(labelled_converter("UTF-16"), "");
  // UTF-16 is turned away for its two-byte units; IBM037 is EBCDIC, with single bytes, and fails
  // the ASCII probe instead.
  EXPECT_EQ(labelled_converter("IBM037"), "");
}

// A converted text short enough to live inside the string object itself
// must move with it: the view follows its storage.
TEST(DecodeGedcom, TheTextOutlivesEveryMoveAndCopy) {
  // The first input decodes to the single letter "x", short enough for the string object itself.
  // The last one is plain UTF-8 and stays a view into the input, which lives as long as the loop's
  // turn.
  const std::string inputs[] = {
      "\xFF\xFE" + utf16("x", false), "0 HEAD\n1 CHAR ANSEL\n",
      "0 HEAD\n1 CHAR ANSI\n\xE9",    "0 HEAD\n1 CHAR CP850\n",
      "0 HEAD\n1 CHAR UTF-8\n",
  };
  for (const std::string& bytes : inputs) {
    SCOPED_TRACE(bytes);
    const std::string expected(decode_gedcom(bytes).text);
    DecodedText assigned;
    assigned = decode_gedcom(bytes);
    EXPECT_EQ(assigned.text, expected);
    DecodedText moved(std::move(assigned));
    EXPECT_EQ(moved.text, expected);
    DecodedText copied(moved);
    // Emptying the source shows that the copy's view points into its own storage and not into that
    // of the object it came from.
    moved = DecodedText();
    EXPECT_EQ(copied.text, expected);
    std::vector<DecodedText> grown;
    // Nine additions make the vector reallocate several times, so its first element is moved from
    // place to place.
    for (int i = 0; i < 9; ++i) grown.push_back(copied);
    EXPECT_EQ(grown.front().text, expected);
  }
}

// A large file is decoded part by part; the parts must join into the text
// decoded at once, wherever the cuts fall.
TEST(DecodeGedcom, PartsJoinIntoTheWholeText) {
  const std::string lines =
      "0 HEAD\r\n1 CHAR X\r\n0 @I1@ INDI\r\n1 NAME Ren\xC3\xA9"
      "e /\xC5\x81\xC3\xB3"
      "d\xC5\xBA/\r\n\r\n1 NOTE x\n";
  // The cuts are tried on two-byte units, on ANSEL marks that wait at a line end, on single-byte
  // sets, and on UTF-8 whose byte-order mark may be dropped from the first part only.
  const std::string cases[] = {
      "\xFF\xFE" + utf16(lines, false),
      utf16(lines, true),
      "0 HEAD\n1 CHAR ANSEL\n1 NOTE \xE2\n\xE2"
      "e\xE8\n\xA1\xE2od\xE2z\n",
      "0 HEAD\n1 CHAR ANSI\n1 NOTE caf\xE9\n\x80\n",
      "0 HEAD\n1 CHAR ISO-8859-2\n1 NOTE \xA3\xF3"
      "d\xBC\n\xA3\n",
      "\xEF\xBB\xBF"
      "0 HEAD\n1 NOTE caf\xE9 and caf\xC3\xA9\n",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    DecodedText how = detect_decoding(bytes);
    ASSERT_TRUE(how.needs_conversion);
    const std::string whole(decode_gedcom(bytes).text);
    // Each smallest part size is tried, odd ones included: with UTF-16 and a step of 3 the search
    // for a line end starts at byte 4, on a whole unit.
    for (std::size_t step = 1; step <= bytes.size(); ++step) {
      std::string joined;
      std::size_t from = 0;
      while (from < bytes.size()) {
        std::size_t next = 0;
        joined += decode_gedcom_part(bytes, how, from, step, &next);
        // A part that did not advance would keep this loop running for ever.
        ASSERT_GT(next, from);
        from = next;
      }
      EXPECT_EQ(joined, whole) << "parts of at least " << step;
    }
  }
}

TEST(AnselToUtf8, MarksBeforeALetterAreComposedOntoIt) {
  struct Case {
    const char* what;
    std::string ansel;
    std::string utf8;
  };
  // Marks are composed in the order they are written: for \xE3\xE2 the circumflex turns a into â,
  // then the acute gives U+1EA5. A mark that finds no composed letter is written after its base,
  // as with q.
  const Case cases[] = {
      {"acute",
       "\xE2"
       "e",
       "é"},
      {"umlaut", "M\xE8uller", "Müller"},
      {"special letters", "\xA1\xE2od\xE2z", "Łódź"},
      {"caron",
       "\xE9"
       "Capek",
       "Čapek"},
      {"two marks on one letter",
       "\xE3\xE2"
       "a",
       "\u1EA5"},  // ấ
      {"a mark with no precomposed letter stays combining", "\xE8q", "q\u0308"},
      {"sharp s, both places", "\xC7\xCF", "ßß"},
      {"mark before a line end stays on its line", "a\xE2\nb", "a\u0301\nb"},
      {"undefined byte", "\x90", "\uFFFD"},
      {"non-sorting marks and joiners show nothing",
       "\x88The\x89 Ab\x8D"
       "c\x8E"
       "d",
       "The Ab\u200Dc\u200Cd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ansel_to_utf8(c.ansel), c.utf8);
  }
}

}  // namespace
}  // namespace lin
