/*
 * Feeds byte strings to the printer model and compares the pages as short texts, so that a case
 * shows what lands where. print plays the caller: it cuts a stream into chunks, drains each one
 * through read_page and then calls finish_stream, while describe turns a printed line into its
 * top, run positions, pitch and text. The tests cover the control codes, full pages, dropped
 * bytes, chunk boundaries and streams that fill or overprint a page without end.
 */
#include "print/printer_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lin {
namespace {

using namespace std::string_literals;

// A line as "Y: run run", each run "X/N:text" (N normal) or "X/C:text".
std::string describe(const PrintedLine& line) {
  std::string text = std::to_string(line.y) + ":";
  for (const PrintedRun& run : line.runs) {
    text += " " + std::to_string(run.x) + (run.condensed ? "/C:" : "/N:") +
            run.text;
  }
  return text;
}

struct Printed {
  std::vector<std::vector<std::string>> pages;
  StreamSummary summary;
};

// Feeds BYTES in pieces of CHUNK bytes, as a file is read.
Printed print(const std::string& bytes, std::size_t chunk = 4096) {
  Printed out;
  auto keep = [&](const PrintedPage& page) {
    std::vector<std::string> lines;
    for (const PrintedLine& line : page.lines) lines.push_back(describe(line));
    out.pages.push_back(lines);
  };
  // A new printer for each call, so pitch, spacing and counts from one stream cannot leak into the
  // next.
  PrinterStream p;
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    std::string_view rest = std::string_view(bytes).substr(at, chunk);
    // One piece may complete several pages. read_page removes what it took from rest, so the loop
    // goes on with the remainder until the piece is used up.
    while (!rest.empty()) {
      if (auto page = read_page(p, rest)) keep(*page);
    }
  }
  // Needed for a stream that does not end its last page itself, and for an empty stream, which
  // still yields one page.
  if (auto page = finish_stream(p)) keep(*page);
  out.summary = p.summary;
  return out;
}

// N lines of TEXT, each ended by CR LF, so the last one also moves the paper and can complete a
// page.
std::string lines(int n, const std::string& text) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text + "\r\n";
  return out;
}

using Pages = std::vector<std::vector<std::string>>;

TEST(PrinterStreamTest, ControlCodesChangeTheStateAsTheyAreNamed) {
  struct Case {
    const char* what;
    std::string stream;
    Pages pages;
  };
  // 80 characters of 12 units are 960, exactly the carriage width; one more character has to break
  // the line.
  const std::string wide(80, 'w');
  // Positions are in 1/120 inch: in "ab", SI, "cd", DC2, "e" the runs start at 0, 2 * 12 = 24 and
  // 24 + 2 * 7 = 38. String literals are split after a hex escape, because a digit right after
  // \x1b would be read as part of the escape.
  const Case cases[] = {
      {"plain lines at six per inch",
       "AB\r\nCD\r\n",
       {{"0: 0/N:AB", "12: 0/N:CD"}}},
      {"an empty line moves the paper",
       "A\r\n\r\nB",
       {{"0: 0/N:A", "24: 0/N:B"}}},
      {"condensed print and eight lines per inch",
       "N\r\n\x0f\x1b"
       "0C1\r\nC2\r\n",
       {{"0: 0/N:N", "12: 0/C:C1", "21: 0/C:C2"}}},
      {"DC2 and ESC 2 go back to normal",
       "\x0f\x1b"
       "0C\r\n\x12\x1b"
       "2N\r\nM",
       {{"0: 0/C:C", "9: 0/N:N", "21: 0/N:M"}}},
      {"pitch changed inside a line",
       "ab\x0f"
       "cd\x12"
       "e",
       {{"0: 0/N:ab 24/C:cd 38/N:e"}}},
      {"a form feed starts a new page at the left margin",
       "one\fxy\r\n",
       {{"0: 0/N:one"}, {"0: 0/N:xy"}}},
      {"a form feed on an unused page prints no empty sheet",
       "\f\x12\x1b"
       "2\fA\f\f",
       {{"0: 0/N:A"}}},
      {"a page used by a line feed alone is a page",
       "\r\n\fA",
       {{}, {"0: 0/N:A"}}},
      {"CR alone prints over the same line",
       "abc\r__",
       {{"0: 0/N:abc 0/N:__"}}},
      {"blanks keep their place", "  a b", {{"0: 0/N:  a b"}}},
      {"80 columns fill the line: no break",
       wide + "\r\n" + "x",
       {{"0: 0/N:" + wide, "12: 0/N:x"}}},
      {"the 81st column breaks the line",
       wide + "yz",
       {{"0: 0/N:" + wide, "12: 0/N:yz"}}},
      {"condensed lines break after 137 columns",
       "\x0f" + std::string(140, 'c'),
       {{"0: 0/C:" + std::string(137, 'c'), "12: 0/C:ccc"}}},
      {"code page 437 bytes print",
       "\xc9\xcd\xbb \x82t\xe9",
       {{"0: 0/N:\xc9\xcd\xbb \x82t\xe9"}}},
      {"an empty stream: one empty page", "", {{}}},
      {"only control codes: one empty page",
       "\f\x12\x1b"
       "2\x0f\x1b"
       "0",
       {{}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Printed printed = print(c.stream);
    EXPECT_EQ(printed.pages, c.pages);
    EXPECT_EQ(printed.summary.pages, static_cast<long>(c.pages.size()));
    // These streams hold only codes the printer obeys, so a dropped byte here means a code was not
    // recognised.
    EXPECT_EQ(printed.summary.dropped_controls, 0);
    EXPECT_EQ(printed.summary.bytes, static_cast<long long>(c.stream.size()));
  }
}

// Page breaks made by line feeds and by wrapping, at the edge of the form. With five lines at 12
// points and the rest at 9, the 81st small line has its top at 60 + 80 * 9 = 780; its feed gives
// 789, where another 9 points would pass 792, so the page holds 86 lines.
TEST(PrinterStreamTest, AFullPageGoesOnToTheNext) {
  struct Case {
    const char* what;
    std::string stream;
    std::vector<std::size_t> lines_per_page;
    int last_line_top;  // of the first page
  };
  const Case cases[] = {
      {"66 lines at six per inch", lines(67, "x"), {66, 1}, 780},
      {"88 lines at eight per inch",
       "\x1b"
       "0" +
           lines(89, "x"),
       {88, 1},
       783},
      {"five lines at six, then eight per inch: 81 more fit",
       lines(5, "h") +
           "\x1b"
           "0" +
           lines(82, "b"),
       {86, 1},
       60 + 80 * 9},
      {"exactly full: no empty page after it", lines(66, "x"), {66}, 780},
      {"a form feed after a full page starts no empty one",
       lines(66, "x") + "\fy",
       {66, 1},
       780},
      {"a line broken at the bottom goes on on the next page",
       lines(65, "x") + std::string(82, 'w'),
       {66, 1},
       780},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Printed printed = print(c.stream);
    std::vector<std::size_t> counts;
    for (const auto& page : printed.pages) counts.push_back(page.size());
    EXPECT_EQ(counts, c.lines_per_page);
    ASSERT_FALSE(printed.pages.empty());
    // The top of the last line shows that the page was filled to the bottom; the line count alone
    // would not show wrong spacing.
    EXPECT_EQ(printed.pages[0].back().substr(0, 4),
              std::to_string(c.last_line_top) + ":");
    if (printed.pages.size() > 1) {
      // The line after a break must start at the top of the new form, not at the y where the old
      // page ended.
      EXPECT_EQ(printed.pages[1][0].substr(0, 2), "0:");
    }
  }
}

TEST(PrinterStreamTest, OtherControlBytesAreDroppedAndCounted) {
  struct Case {
    const char* what;
    std::string stream;
    std::vector<std::string> lines;
    long dropped;
  };
  // The s suffix keeps the bytes after the embedded NUL. In "ESC E b ESC ESC 0 c" each ESC takes
  // the next byte with it, which makes four dropped bytes, and the 0 then prints as text.
  const Case cases[] = {
      {"NUL, BEL, TAB, DEL", "a\0b\x07\tc\x7f"s, {"0: 0/N:abc"}, 4},
      {"ESC with another command byte",
       "a\x1b"
       "Eb\x1b\x1b"
       "0c",
       {"0: 0/N:ab0c"},
       4},
      {"ESC at the end of the stream", "a\x1b", {"0: 0/N:a"}, 1},
      {"ESC 0 still counts after a dropped ESC",
       "\x1b"
       "E\x1b"
       "0a\r\nb",
       {"0: 0/N:a", "9: 0/N:b"},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Printed printed = print(c.stream);
    ASSERT_EQ(printed.pages.size(), 1u);
    EXPECT_EQ(printed.pages[0], c.lines);
    EXPECT_EQ(printed.summary.dropped_controls, c.dropped);
  }
}

// Each page here is 4,063 bytes long, so chunks of 1 and 7 bytes also split escape sequences and
// CR LF pairs, and the state must carry over between reads.
TEST(PrinterStreamTest, PagesComeOutOneAtATimeWhateverTheReads) {
  std::string stream;
  for (int page = 0; page < 50; ++page) {
    stream +=
        "\f\x12\x1b"
        "2" +
        lines(4, "heading") +
        "\x0f\x1b"
        "0" +
        lines(30, std::string(132, 'c'));
  }
  const Printed whole = print(stream);
  ASSERT_EQ(whole.pages.size(), 50u);
  // A page is handed out as soon as it is complete, so the printer never
  // holds more than the one it is printing.
  PrinterStream p;
  std::string_view rest = stream;
  auto first = read_page(p, rest);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->lines.size(), 34u);
  // The first page takes its own bytes and the form feed that opens the second, 4,064 in all, well
  // below the two pages' worth allowed.
  EXPECT_LT(stream.size() - rest.size(), 2 * stream.size() / 50);
  for (std::size_t chunk :
       {std::size_t{1}, std::size_t{7}, std::size_t{65536}}) {
    SCOPED_TRACE(chunk);
    EXPECT_EQ(print(stream, chunk).pages, whole.pages);
  }
}

TEST(PrinterStreamTest, MalformedStreamsStayWithinTheirBounds) {
  // A million characters without a line end fill pages line by line.
  const Printed long_line = print(std::string(1000000, 'x'));
  // A full page is 80 * 66 = 5,280 characters: 189 full pages and a partly filled one make 190.
  EXPECT_EQ(long_line.pages.size(), 1000000u / (80 * 66) + 1);
  EXPECT_EQ(long_line.pages[0].size(), 66u);

  // Overprinting without end keeps the page's size in bounds.
  std::string overprint;
  // 2,000 passes of 80 characters over one line are 160,000; 65,536 are kept and the other 94,464
  // counted as dropped.
  for (int i = 0; i < 2000; ++i) overprint += std::string(80, 'o') + "\r";
  const Printed over = print(overprint);
  ASSERT_EQ(over.pages.size(), 1u);
  EXPECT_EQ(over.summary.dropped_characters,
            static_cast<long>(2000 * 80 - kMaxPageCharacters));

  // A stream of NUL bytes prints one empty page.
  const Printed nul = print(std::string(10000, '\0'));
  EXPECT_EQ(nul.pages, Pages{{}});
  EXPECT_EQ(nul.summary.dropped_controls, 10000);
}

}  // namespace
}  // namespace lin
