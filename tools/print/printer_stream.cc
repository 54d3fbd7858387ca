/*
 * Bytes pass one at a time through obey, which moves the head, changes pitch or spacing, or adds a
 * character to the page being built. A completed page is parked in finished, and read_page stops
 * there to hand it over before it takes another byte. finish_stream belongs after the last byte,
 * to release what is still in the printer.
 */
#include "print/printer_stream.h"

#include <utility>

namespace lin {

namespace {

constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kFormFeed = 12;
constexpr unsigned char kCarriageReturn = 13;
constexpr unsigned char kCondensed = 15;
constexpr unsigned char kNormal = 18;
constexpr unsigned char kEscape = 27;
constexpr unsigned char kDelete = 127;

// Leaves x, pitch and spacing alone, so text after an automatic page break goes on in the same
// column and print.
void end_page(PrinterStream& p) {
  p.finished = std::move(p.page);
  p.page = PrintedPage{};
  p.page_used = false;
  p.page_characters = 0;
  p.y = 0;
  ++p.summary.pages;
}

void line_feed(PrinterStream& p) {
  p.y += p.line_spacing;
  p.page_used = true;
  // At 12 points the 65th feed gives y = 780, which still has room for a line (780 + 12 = 792);
  // the 66th gives 792 and ends the page.
  if (p.y + p.line_spacing > kFormLength) end_page(p);
}

void form_feed(PrinterStream& p) {
  p.x = 0;
  if (p.page_used) end_page(p);
}

void print_character(PrinterStream& p, unsigned char c) {
  const int pitch = p.condensed ? kCondensedPitch : kNormalPitch;
  // Past the right margin the printer starts a new line by itself.
  if (p.x + pitch > kCarriageWidth) {
    p.x = 0;
    // This may finish the page, in which case the character below is already the first of the next
    // one.
    line_feed(p);
  }
  if (p.page_characters >= kMaxPageCharacters) {
    ++p.summary.dropped_characters;
    // The head moves even for a dropped character, so long lines still break and the paper still
    // advances.
    p.x += pitch;
    return;
  }
  std::vector<PrintedLine>& lines = p.page.lines;
  if (lines.empty() || lines.back().y != p.y) {
    lines.push_back(PrintedLine{p.y, {}});
  }
  std::vector<PrintedRun>& runs = lines.back().runs;
  // A run grows only while the head stands where its text ends; a pitch change or a CR starts
  // another.
  if (runs.empty() || runs.back().condensed != p.condensed ||
      runs.back().x + static_cast<int>(runs.back().text.size()) * pitch !=
          p.x) {
    runs.push_back(PrintedRun{p.x, p.condensed, {}});
  }
  runs.back().text.push_back(static_cast<char>(c));
  ++p.page_characters;
  p.page_used = true;
  p.x += pitch;
}

void obey(PrinterStream& p, unsigned char c) {
  ++p.summary.bytes;
  if (p.after_escape) {
    p.after_escape = false;
    if (c == '2') {
      p.line_spacing = kSixLinesPerInch;
    } else if (c == '0') {
      p.line_spacing = kEightLinesPerInch;
    } else {
      // Both ESC and the byte after it count, even if that byte is a second ESC.
      p.summary.dropped_controls += 2;
    }
    return;
  }
  switch (c) {
    case kCarriageReturn:
      p.x = 0;
      break;
    case kLineFeed:
      line_feed(p);
      break;
    case kFormFeed:
      form_feed(p);
      break;
    case kCondensed:
      p.condensed = true;
      break;
    case kNormal:
      p.condensed = false;
      break;
    case kEscape:
      p.after_escape = true;
      break;
    default:
      if (c < 32 || c == kDelete) {
        ++p.summary.dropped_controls;
      } else {
        print_character(p, c);
      }
  }
}

}  // namespace

std::optional<PrintedPage> read_page(PrinterStream& p,
                                     std::string_view& bytes) {
  std::size_t taken = 0;
  while (taken < bytes.size() && !p.finished) {
    obey(p, static_cast<unsigned char>(bytes[taken++]));
  }
  bytes.remove_prefix(taken);
  std::optional<PrintedPage> page = std::move(p.finished);
  p.finished.reset();
  return page;
}

std::optional<PrintedPage> finish_stream(PrinterStream& p) {
  if (p.after_escape) {
    p.after_escape = false;
    ++p.summary.dropped_controls;
  }
  // A page begun by the last line feed of a full page is unused.
  if (p.page_used || p.summary.pages == 0) {
    end_page(p);
    std::optional<PrintedPage> page = std::move(p.finished);
    p.finished.reset();
    return page;
  }
  return std::nullopt;
}

}  // namespace lin
