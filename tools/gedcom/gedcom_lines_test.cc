/*
 * Feeds short texts to the reader and checks the lines, joined values and error messages that come
 * back. A helper collects everything up to the first error; the test of reading on after errors
 * drives the reader itself. The last test covers the limits of size and depth.
 */
#include "gedcom/gedcom_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lin {
namespace {

struct Lines {
  std::vector<GedcomLine> lines;
  // A joined value is a view of a buffer in the reader that later lines overwrite, so each value
  // is copied when its line arrives. Tests must read these and not lines[i].value.
  std::vector<std::string> values;  // each line's value, kept
  std::string error;
};

// Every line of TEXT, or the lines before the first error and the error.
void read_all(const std::string& text, Lines& out) {
  // The reader is gone on return, but tags and identifiers are views of TEXT, so they hold as long
  // as the caller keeps it.
  GedcomReader reader(text);
  GedcomLine line;
  for (;;) {
    ReadResult r = read_gedcom_line(reader, line, out.error);
    if (r != ReadResult::kLine) return;
    out.lines.push_back(line);
    out.values.emplace_back(line.value);
  }
}

TEST(ReadGedcomLine, SplitsLinesWhateverTheirEnds) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(testing::Message()
                 << "line end " << (end[0] == '\r' ? "CR" : "")
                 << (end[1] == '\n' || end[0] == '\n' ? "LF" : ""));
    std::string e = end;
    std::string text = "0 HEAD" + e + "0 @I1@ INDI" + e + e +
                       "  1 NAME John /Smith/ " + e + "1 SEX" + e + "0 TRLR";
    Lines got;
    read_all(text, got);
    EXPECT_EQ(got.error, "");
    // Asserted, not just expected, because the checks below index into the list.
    ASSERT_EQ(got.lines.size(), 5u);
    EXPECT_EQ(got.lines[1].xref, "@I1@");
    EXPECT_EQ(got.lines[1].tag, "INDI");
    EXPECT_EQ(got.lines[2].level, 1);
    EXPECT_EQ(got.lines[2].tag, "NAME");
    EXPECT_EQ(got.values[2], "John /Smith/ ");
    EXPECT_EQ(got.lines[2].number, 4);  // the blank line counts
    EXPECT_EQ(got.values[3], "");
    EXPECT_EQ(got.lines[4].tag, "TRLR");
  }
}

TEST(ReadGedcomLine, JoinsContinuationLines) {
  Lines got;
  read_all(
      "0 HEAD\n1 NOTE first\n2 CONC  half\n2 CONT second\n2 CONT\n"
      "1 NAME Ann /Lee/\n0 TRLR\n",
      got);
  EXPECT_EQ(got.error, "");
  ASSERT_EQ(got.lines.size(), 4u);
  // "first" and " half" join directly, then each CONT adds a line end before its value; the empty
  // one leaves just the line end. A joined line keeps the number of its first physical line.
  EXPECT_EQ(got.values[1], "first half\nsecond\n");
  EXPECT_TRUE(got.lines[1].joined);
  EXPECT_EQ(got.lines[1].number, 2);
  EXPECT_EQ(got.values[2], "Ann /Lee/");
  EXPECT_FALSE(got.lines[2].joined);
}

TEST(ReadGedcomLine, NamesTheLineAndWhatIsWrong) {
  struct Case {
    const char* what;
    std::string text;
    // Lines returned before the error. It shows that an error met while reading ahead does not
    // swallow the whole line before it.
    std::size_t good_lines;
    std::string error;
  };
  const Case cases[] = {
      {"no level", "0 HEAD\nNAME x\n", 1,
       "line 2: the line does not begin with a level number"},
      {"level jump", "0 HEAD\n1 SOUR x\n\n3 VERS 1\n", 2,
       "line 4: level 3 follows a line of level 1"},
      {"first line not level 0", "1 HEAD\n", 0,
       "line 1: the first line must be of level 0"},
      {"no tag", "0 HEAD\n0 @I1@\n", 1, "line 2: the tag is missing"},
      {"open identifier", "0 HEAD\n0 @I1 INDI\n", 1,
       "line 2: the cross-reference identifier @I1 does not end with @"},
      {"digits run into the tag", "0 HEAD\n1NAME x\n", 1,
       "line 2: the level number is not followed by a blank"},
      {"too deep", "0 HEAD\n100 X\n", 1, "line 2: level 100 is deeper than 99"},
      {"zero byte", std::string("0 HEAD\n1 NOTE a\0b\n", 17), 1,
       "line 2: a zero byte: this is not a GEDCOM text file"},
      {"continuation of nothing", "0 HEAD\n0 CONC x\n", 1,
       "line 2: CONC at level 0 continues nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines got;
    read_all(c.text, got);
    EXPECT_EQ(got.lines.size(), c.good_lines);
    EXPECT_EQ(got.error, c.error);
  }
}

TEST(ReadGedcomLine, ReadingGoesOnAfterABadLinePassingOverWhatHangsUnderIt) {
  GedcomReader reader(
      "0 HEAD\n1 MARR\n3 NOTE jump\n4 CONT under it\n5 X deeper\n"
      "2 DATE 1900\nloose text\n1 X\n0 CONC nothing\n1 Y under it\n"
      "0 TRLR\n");
  std::vector<std::string> got;
  GedcomLine line;
  std::string error;
  for (;;) {
    ReadResult r = read_gedcom_line(reader, line, error);
    if (r == ReadResult::kEnd) break;
    got.push_back(r == ReadResult::kLine
                      ? std::string(line.tag)
                      : "error at " + std::to_string(reader.error_line));
  }
  EXPECT_EQ(
      got, (std::vector<std::string>{"HEAD", "MARR", "error at 3", "DATE",
                                     "error at 7", "X", "error at 9", "TRLR"}));
  EXPECT_EQ(reader.lines_under_bad, 3);
}

TEST(ReadGedcomLine, HugeLinesAndDeepNestingAreReadInOnePass) {
  std::string text = "0 HEAD\n1 NOTE " + std::string(1 << 20, 'x') + "\n";
  for (int level = 1; level <= kMaxGedcomLevel; ++level) {
    text += std::to_string(level) + " _DEEP\n";
  }
  Lines got;
  read_all(text, got);
  EXPECT_EQ(got.error, "");
  // HEAD and NOTE, then one line for each level from 1 to 99: 101 lines.
  ASSERT_EQ(got.lines.size(), 2u + kMaxGedcomLevel);
  EXPECT_EQ(got.values[1].size(), 1u << 20);
  EXPECT_EQ(got.lines.back().level, kMaxGedcomLevel);
}

}  // namespace
}  // namespace lin
