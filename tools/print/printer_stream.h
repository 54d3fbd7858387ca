// The line printer the chart module writes for, as a model: a byte stream of
// code page 437 text and control codes goes in, printed pages come out, one
// at a time, each a list of lines placed on an 11-inch form. It knows
// nothing of charts, and holds one page at most, whatever the stream's size.
//
// The codes it obeys: CR (13) back to the left margin; LF (10) down one line
// at the current spacing; FF (12) to the top of the next form; SI (15)
// condensed print; DC2 (18) normal print; ESC "2" six and ESC "0" eight lines
// per inch. Every other control byte (0-31, 127), and ESC with any other
// byte after it, is dropped and counted. Bytes 32-126 and 128-255 print.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lin {

// Across: 1/120 inch. The carriage prints 8 inches, 80 characters at ten
// per inch, 137 condensed (about 17 per inch).
inline constexpr int kCarriageWidth = 960;
inline constexpr int kNormalPitch = 12;
inline constexpr int kCondensedPitch = 7;
// Down: points (1/72 inch). An 11-inch form: 66 lines at six per inch, 88
// at eight.
inline constexpr int kFormLength = 792;
inline constexpr int kSixLinesPerInch = 12;
inline constexpr int kEightLinesPerInch = 9;
// Characters kept on one page. Only overprinting (CR without LF, again and
// again) comes near it; the characters beyond are dropped and counted.
inline constexpr std::size_t kMaxPageCharacters = std::size_t{1} << 16;

// Characters printed side by side in one pitch, from X (1/120 inch from the
// left margin). TEXT holds code page 437 bytes; blanks print nothing.
struct PrintedRun {
  int x = 0;
  bool condensed = false;
  std::string text;
  bool operator==(const PrintedRun&) const = default;
};

// One line of the form, its top Y points below the top of the form. A CR
// without LF prints over the same line: several runs may overlap.
struct PrintedLine {
  int y = 0;
  std::vector<PrintedRun> runs;
};

struct PrintedPage {
  std::vector<PrintedLine> lines;  // top to bottom
};

struct StreamSummary {
  long long bytes = 0;
  long pages = 0;               // pages handed out so far
  long dropped_controls = 0;    // control bytes not obeyed
  long dropped_characters = 0;  // overprinted past kMaxPageCharacters
};

// The printer's state: what a power-on printer starts with.
struct PrinterStream {
  bool condensed = false;
  int line_spacing = kSixLinesPerInch;
  int x = 0;  // the head, 1/120 inch from the left margin
  int y = 0;  // the line the head is on, points from the top of the form
  bool after_escape = false;
  // Something was printed on the page or the paper moved since its top.
  bool page_used = false;
  std::size_t page_characters = 0;
  PrintedPage page;
  std::optional<PrintedPage> finished;
  StreamSummary summary;
};

// Obeys BYTES until a page is finished or the bytes run out, and removes
// from BYTES what it took. A page is finished by FF and by a line feed that
// leaves no room for another line; a FF at the top of an unused page starts
// no new one, so a stream that opens with FF (as every report does) prints
// no empty sheet first. Returns the finished page, if any.
std::optional<PrintedPage> read_page(PrinterStream& p, std::string_view& bytes);

// At the end of the stream: the page in the printer, if anything was printed
// on it, or the one empty page of a stream that printed nothing at all.
std::optional<PrintedPage> finish_stream(PrinterStream& p);

}  // namespace lin
