#include "shell/report_file_print.h"

#include <string_view>

#include "shell/report_file.h"
#include "state.h"

namespace lin {

// Strips of 80 columns, each starting 78 columns after the one before.
constexpr int kStripStep = 78;
constexpr int kStripWidth = kStripStep + 2;
// Heading-block lines are filled on the right up to this length.
constexpr int kHeadingFill = 255;
// Characters of one report-file line that are printed, at most: the rest of
// a longer line is read past, so that printing any file takes bounded
// memory (and at most 53 strips).
constexpr std::size_t kLongestPrintedLine = 4096;

// One pass over the report file printing columns STRIP_START to
// STRIP_START + 79 of every line, one printer line per file line. LONGEST
// grows to the longest line read outside the heading blocks (a block's opening
// marker line counts, its inner lines and closing marker do not).
static void print_report_strip(State& s, int strip_start, int& longest);

// Prints one heading block, whose opening MARKER_LINE has just been read from
// file 3, on a new page: lines are read up to and including the closing marker
// (or the end of the file), marker lines filled with "=" and the others with
// blanks up to 255 characters, and columns STRIP_START to STRIP_START + 79 of
// each printed.
static void print_heading_block(State& s, int strip_start,
                                const std::string& marker_line);

namespace {

// A report heading opens and closes with a rule of "=": any line with "=" in
// its 6th and 7th characters is taken for one.
bool is_marker_line(std::string_view line) {
  return line.size() >= 7 && line[5] == '=' && line[6] == '=';
}

// Characters STRIP_START to STRIP_START + 79 of LINE, fewer when it is
// shorter, none when it ends before STRIP_START.
std::string_view strip_of(std::string_view line, int strip_start) {
  std::size_t from = static_cast<std::size_t>(strip_start - 1);
  if (from >= line.size()) return {};
  return line.substr(from, kStripWidth);
}

// LINE filled on the right with FILL up to 255 characters; a longer line is
// kept whole, so nothing past column 255 is lost.
std::string filled(std::string line, char fill) {
  if (line.size() < static_cast<std::size_t>(kHeadingFill)) {
    line.resize(kHeadingFill, fill);
  }
  return line;
}

}  // namespace

void print_report_file(State& s) {
  s.printer.set_printer_width(kPrinterNoWrap);
  int strip_start = 1;
  int covered_to = 2;
  int longest = 0;

  show_blinking_message(s.screen, s.platform, 29, "Printing Diskette-File");

  // End condensed print; six lines per inch.
  s.printer.printer_text("\x12");
  s.printer.printer_text(
      "\x1b"
      "2");

  const std::string name = report_file_name(s);
  if (on_only_if_yes(s.settings.report_file_on)) s.report_file.close();
  // So that a missing file prints as an empty one.
  s.report_file.open_append(name);
  s.report_file.close();

  for (;;) {
    print_report_strip(s, strip_start, longest);
    covered_to += kStripStep;
    if (longest <= covered_to) break;
    strip_start += kStripStep;
  }

  s.screen.move_cursor(kMessageRow, 29);
  s.screen.put_text(std::string(30, ' '));
}

void print_report_strip(State& s, int strip_start, int& longest) {
  s.report_file.open_input(report_file_name(s));
  while (!s.report_file.at_end()) {
    std::string line = s.report_file.read_line(kLongestPrintedLine);
    if (static_cast<int>(line.size()) > longest) {
      longest = static_cast<int>(line.size());
    }
    if (is_marker_line(line)) {
      print_heading_block(s, strip_start, line);
    } else {
      s.printer.printer_line(strip_of(line, strip_start));
    }
  }
  s.report_file.close();
}

void print_heading_block(State& s, int strip_start,
                         const std::string& marker_line) {
  s.printer.printer_text("\f");
  s.printer.printer_line(strip_of(filled(marker_line, '='), strip_start));
  // A file that ends inside a block ends the block (and so the strip) there.
  while (!s.report_file.at_end()) {
    std::string line = s.report_file.read_line(kLongestPrintedLine);
    if (is_marker_line(line)) {
      s.printer.printer_line(strip_of(filled(line, '='), strip_start));
      return;
    }
    s.printer.printer_line(strip_of(filled(line, ' '), strip_start));
  }
}

}  // namespace lin
