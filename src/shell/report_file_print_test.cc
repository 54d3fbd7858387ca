/*
 * Writes LNACLE.RPT by hand, runs print_report_file on it without any menu, and compares the bytes
 * that arrive in LNACLE.PRN. The expected output is put together from the control codes, a form
 * feed for each heading block, and the lines of one strip after another. The cases centre on two
 * rules: the longest line outside the heading blocks sets the number of strips, and lines inside a
 * block are filled with "=" or blanks while the others are printed as they are.
 */
#include "shell/report_file_print.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "state.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// Sent once, ahead of the first strip. The literal is split because "\x1b2" would be read as one
// hexadecimal escape.
const std::string kCodes =
    "\x12\x1b"
    "2";
// 71 + 1 + 8 = 80 characters, with "=" in the 6th and 7th, so is_marker_line takes it for the
// start of a block.
const std::string kDateRule = std::string(71, '=') + " 12-22-26";
const std::string kClosingRule(80, '=');

struct PrintReportFileTest : testing::Test {
  TempFolder folder;
  ScriptedPlatform fake;
  State s{fake};

  static void write_report_file(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& l : lines) bytes += l + "\r\n";
    write_file("LNACLE.RPT", bytes);
  }
  // The heading a report opens with, as it stands in the report file.
  static std::vector<std::string> heading(const std::string& title) {
    // The block ends with the closing rule; the empty line after it is an ordinary line and is
    // printed without filling.
    return {kDateRule, std::string(34, ' ') + title, kClosingRule, ""};
  }
  // Lines of a printed strip, each with its line end.
  static std::string printed(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
  }
  static std::string blanks(int n) { return std::string(n, ' '); }
  static std::string rule(int n) { return std::string(n, '='); }
  // A line whose every character tells its column (digits repeating).
  static std::string numbered_line(int length) {
    std::string line;
    // Offset 78 gives "8", so a second strip of such a line, which starts at column 79, begins
    // with 8.
    for (int i = 0; i < length; ++i) line.push_back('0' + i % 10);
    return line;
  }
};

TEST_F(PrintReportFileTest, EmptyOrMissingFileSendsOnlyTheControlCodes) {
  struct Case {
    const char* what;
    bool exists;
  } cases[] = {{"missing", false}, {"empty", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The printer is closed first so that the next case writes to a new file and not to the
    // removed one.
    s.printer.close();
    std::filesystem::remove("LNACLE.RPT");
    std::filesystem::remove("LNACLE.PRN");
    if (c.exists) write_file("LNACLE.RPT", "");

    print_report_file(s);

    EXPECT_EQ(read_file("LNACLE.PRN"), kCodes);
    // Opening for append before the first pass creates a missing file, and the pass then finds no
    // lines.
    EXPECT_TRUE(std::filesystem::exists("LNACLE.RPT"));
    EXPECT_EQ(read_file("LNACLE.RPT"), "");
    EXPECT_EQ(row_text(s, 10), blanks(80));
    EXPECT_EQ(row_attrs(s, 10), std::string(80, '.'));
    EXPECT_EQ(s.screen.cursor_row(), 10);
    // The 30 blanks that wipe the message start in column 29 and leave the cursor at 29 + 30 = 59.
    EXPECT_EQ(s.screen.cursor_column(), 59);
    EXPECT_EQ(s.printer.printer_width(), 255);
    EXPECT_FALSE(s.report_file.is_open());
  }
}

TEST_F(PrintReportFileTest,
       EightyColumnReportsPrintOneStripWithAPagePerHeading) {
  std::vector<std::string> file = heading("PEDIGREE of ANN");
  file.push_back("body one");
  file.push_back(std::string(80, 'x'));
  for (const auto& l : heading("SCAN")) file.push_back(l);
  // Together with the empty line that ends the heading this makes two empty lines in the printed
  // strip.
  file.push_back("");
  file.push_back("body two");
  write_report_file(file);
  const std::string before = read_file("LNACLE.RPT");

  print_report_file(s);

  // Inner heading lines are filled to 255 and then cut to the strip, so the title is followed by
  // blanks up to column 80.
  std::string title1 = blanks(34) + "PEDIGREE of ANN";
  std::string title2 = blanks(34) + "SCAN";
  EXPECT_EQ(read_file("LNACLE.PRN"),
            kCodes + "\f" +
                printed({kDateRule, title1 + blanks(80 - int(title1.size())),
                         kClosingRule, "", "body one", std::string(80, 'x')}) +
                "\f" +
                printed({kDateRule, title2 + blanks(80 - int(title2.size())),
                         kClosingRule, "", "", "body two"}));
  EXPECT_EQ(read_file("LNACLE.RPT"), before);
}

TEST_F(PrintReportFileTest, WideLinesPrintASecondStripOfColumns79To158) {
  std::string wide = numbered_line(132);
  std::vector<std::string> file = heading("WIDE");
  file.push_back("short");
  file.push_back(wide);
  write_report_file(file);

  print_report_file(s);

  std::string title = blanks(34) + "WIDE";
  std::string strip1 =
      "\f" + printed({kDateRule, title + blanks(80 - int(title.size())),
                      kClosingRule, "", "short", wide.substr(0, 80)});
  // Columns 79 and 80 of the date rule hold the year; the rules run on with
  // "=" across the whole strip.
  std::string strip2 = "\f" + printed({"26" + rule(78), blanks(80), rule(80),
                                       "", "", wide.substr(78)});
  EXPECT_EQ(read_file("LNACLE.PRN"), kCodes + strip1 + strip2);
}

TEST_F(PrintReportFileTest, StripCountCoversTheLongestLineOutsideHeadings) {
  struct Case {
    const char* what;
    // After n strips the columns up to 2 + 78n are covered: 80, 158, 236, 314. A line of exactly
    // that length needs no further strip, and one character more does. Lines inside a block and
    // closing markers are not measured, opening markers are; the stray marker opens a block that
    // swallows the 132-character line, which leaves 12 as the longest.
    std::vector<std::string> lines;
    int strips;
  } cases[] = {
      {"80 characters", {std::string(80, 'a')}, 1},
      {"81 characters", {std::string(81, 'a')}, 2},
      {"158 characters", {std::string(158, 'a')}, 2},
      {"159 characters", {std::string(159, 'a')}, 3},
      {"236 characters", {std::string(236, 'a')}, 3},
      {"237 characters", {std::string(237, 'a')}, 4},
      {"255 characters", {std::string(255, 'a')}, 4},
      {"315 characters", {std::string(315, 'a')}, 5},
      {"long inner heading line",
       {kDateRule, std::string(200, 'a'), kClosingRule},
       1},
      {"long opening marker", {rule(100), "title", kClosingRule}, 2},
      {"long closing marker", {kDateRule, "title", rule(100)}, 1},
      {"long line after a stray marker",
       {"12345==stray", std::string(132, 'a')},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    s.printer.close();
    std::filesystem::remove("LNACLE.PRN");
    write_report_file(c.lines);

    print_report_file(s);

    std::string out = read_file("LNACLE.PRN");
    int line_ends = 0;
    for (std::size_t at = out.find("\r\n"); at != std::string::npos;
         at = out.find("\r\n", at + 2)) {
      ++line_ends;
    }
    // A strip prints one line per file line, even if empty, and a form feed adds no line end, so
    // the count divides evenly into strips.
    EXPECT_EQ(line_ends, c.strips * int(c.lines.size()));
  }
}

TEST_F(PrintReportFileTest, LinesLongerThan255LoseNoCharacters) {
  // Strips start at columns 1, 79, 157 and 235; the last holds the remaining 66 characters. The
  // "x" gives an empty line in strips two to four, which keeps the rows level.
  std::string longest = numbered_line(300);
  write_report_file({longest, "x"});

  print_report_file(s);

  EXPECT_EQ(read_file("LNACLE.PRN"),
            kCodes + printed({longest.substr(0, 80), "x"}) +
                printed({longest.substr(78, 80), ""}) +
                printed({longest.substr(156, 80), ""}) +
                printed({longest.substr(234), ""}));
}

TEST_F(PrintReportFileTest, HeadingLinesLongerThanTheFillAreNotCut) {
  // The seven "=" make the line a marker, and its 300 characters call for four strips.
  std::string marker = rule(7) + numbered_line(293);
  write_report_file({marker, numbered_line(260), kClosingRule});

  print_report_file(s);

  // The opening marker sets four strips; in the fourth, both over-long lines
  // show their own characters past column 255 and the short rule its fill.
  std::string out = read_file("LNACLE.PRN");
  // The closing rule is filled to column 255, which leaves 255 - 234 = 21 characters of it in this
  // strip.
  std::string strip4 =
      "\f" + printed({marker.substr(234, 66), numbered_line(260).substr(234),
                      rule(21)});
  // A shorter output would make the unsigned subtraction below wrap around.
  ASSERT_GE(out.size(), strip4.size());
  EXPECT_EQ(out.substr(out.size() - strip4.size()), strip4);
}

TEST_F(PrintReportFileTest, FileEndingInsideAHeadingEndsTheBlockAndStrip) {
  // This line stands outside the block, and its 100 characters bring about the second strip, which
  // reads the file from the start again.
  std::string wide(100, 'w');
  write_report_file({wide, kDateRule, "TITLE"});

  print_report_file(s);

  std::string title = "TITLE" + blanks(75);
  EXPECT_EQ(read_file("LNACLE.PRN"),
            kCodes + wide.substr(0, 80) + "\r\n\f" +
                printed({kDateRule, title}) + wide.substr(78) + "\r\n\f" +
                printed({"26" + rule(78), blanks(80)}));
}

TEST_F(PrintReportFileTest, StrayMarkerLineStartsAHeadingBlock) {
  // "=======" is just long enough for a marker, since the test needs seven characters, and closes
  // the block; "after" is then printed without filling.
  write_report_file({"12345==stray", "inside", "=======", "after"});

  print_report_file(s);

  EXPECT_EQ(read_file("LNACLE.PRN"),
            kCodes + "\f" +
                printed({"12345==stray" + rule(68), "inside" + blanks(74),
                         rule(80), "after"}));
}

TEST_F(PrintReportFileTest, PrinterFailureEndsWithTheFileAndErrorNamed) {
  std::filesystem::create_symlink("/dev/full", "LNACLE.PRN");
  write_report_file({"line"});

  try {
    print_report_file(s);
    FAIL() << "no FatalError";
  } catch (const FatalError& e) {
    EXPECT_EQ(std::string(e.what()), "LNACLE.PRN: No space left on device");
  }
  // The message was on screen, blinking, when the printer failed.
  EXPECT_EQ(row_text(s, 10).substr(28, 22), "Printing Diskette-File");
  // The exception leaves print_report_file before the lines that wipe the message.
  EXPECT_EQ(row_attrs(s, 10).substr(28, 22), std::string(22, 'B'));
  EXPECT_EQ(read_file("LNACLE.RPT"), "line\r\n");
}

}  // namespace
}  // namespace lin
