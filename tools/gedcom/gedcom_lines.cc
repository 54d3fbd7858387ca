/*
 * Reads GEDCOM text in two layers. The lower one finds the next physical line, checks it and
 * splits it into views of the text; the upper one joins CONC and CONT lines onto the line before
 * them. Joining means reading one line too far, so that line, or the error found in it, is kept in
 * the reader and handed out by the next call. All state is in GedcomReader, and its text must
 * outlive the lines.
 */
#include "gedcom/gedcom_lines.h"

#include <cstring>

namespace lin {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string at_line(long number, const std::string& what) {
  return "line " + std::to_string(number) + ": " + what;
}

// The next physical line that is not blank, split into its parts.
ReadResult read_physical_line(GedcomReader& r, GedcomLine& line,
                              std::string& error) {
  const std::string_view text = r.text;
  const std::size_t size = text.size();
  while (r.position < size) {
    std::size_t start = r.position;
    // The line ends at the first CR or LF: LF found with memchr and kept
    // for the lines before it, so that a file of CR line ends is not
    // searched to its end for every line.
    if (r.next_lf < start || r.next_lf == 0) {
      const void* lf = std::memchr(text.data() + start, '\n', size - start);
      r.next_lf = lf == nullptr
                      ? size
                      : static_cast<std::size_t>(static_cast<const char*>(lf) -
                                                 text.data());
    }
    std::size_t end = r.next_lf;
    if (const void* cr = std::memchr(text.data() + start, '\r', end - start)) {
      end =
          static_cast<std::size_t>(static_cast<const char*>(cr) - text.data());
    }
    // The position moves on before the line is checked, so a call after an error starts at the
    // next line and cannot meet the same one again.
    r.position = end;
    if (r.position < size) {
      // CR LF is one line end; CR alone and LF alone are one each.
      bool cr = text[r.position] == '\r';
      ++r.position;
      if (cr && r.position < size && text[r.position] == '\n') ++r.position;
    }
    // Counted before blank or passed-over lines are dropped, so the numbers match the file.
    ++r.line_count;

    std::string_view raw = text.substr(start, end - start);
    std::size_t i = 0;
    while (i < raw.size() && is_blank(raw[i])) ++i;
    if (i == raw.size()) continue;  // a blank line
    // A bad line: what hangs under a line of level LEVEL is passed over.
    auto bad = [&](const std::string& what, int level) {
      // LEVEL is that of the bad line if it is known. Otherwise callers give kMaxGedcomLevel + 1,
      // so that no line of a valid level is passed over.
      error = at_line(r.line_count, what);
      r.error_line = r.line_count;
      r.skip_deeper_than = level;
      return ReadResult::kError;
    };
    r.binary = false;
    // Remembers the next zero byte, so that clean text is searched once and not again for each
    // line. zero_known tells "not searched yet" from a zero byte at position 0.
    if (!r.zero_known || r.next_zero < start) {
      const void* zero = std::memchr(text.data() + start, '\0', size - start);
      r.next_zero = zero == nullptr
                        ? size
                        : static_cast<std::size_t>(
                              static_cast<const char*>(zero) - text.data());
      r.zero_known = true;
    }
    if (r.next_zero < end) {
      r.binary = true;
      return bad("a zero byte: this is not a GEDCOM text file",
                 kMaxGedcomLevel + 1);
    }
    if (raw[i] < '0' || raw[i] > '9') {
      return bad("the line does not begin with a level number",
                 kMaxGedcomLevel + 1);
    }
    int level = 0;
    while (i < raw.size() && raw[i] >= '0' && raw[i] <= '9') {
      // Adding stops once the level is above 99, so it never exceeds 999 and a long run of digits
      // cannot overflow: "12345" stops at 123. The index still moves past all the digits.
      if (level <= kMaxGedcomLevel) level = level * 10 + (raw[i] - '0');
      ++i;
    }
    if (level > r.skip_deeper_than) {
      ++r.lines_under_bad;
      continue;
    }
    r.skip_deeper_than = kMaxGedcomLevel + 1;
    if (level > kMaxGedcomLevel) {
      return bad("level " + std::string(raw.substr(0, i)) + " is deeper than " +
                     std::to_string(kMaxGedcomLevel),
                 kMaxGedcomLevel + 1);
    }
    // previous_level starts at -1, so only level 0 can come first. Bad lines leave it alone: after
    // levels 1 and a faulty 3, a 2 is accepted.
    if (level > r.previous_level + 1) {
      return bad(r.previous_level < 0 ? "the first line must be of level 0"
                                      : "level " + std::to_string(level) +
                                            " follows a line of level " +
                                            std::to_string(r.previous_level),
                 level);
    }
    if (i < raw.size() && !is_blank(raw[i])) {
      return bad("the level number is not followed by a blank", level);
    }
    while (i < raw.size() && is_blank(raw[i])) ++i;

    line.level = level;
    line.number = r.line_count;
    line.xref = {};
    if (i < raw.size() && raw[i] == '@') {
      std::size_t x = i;
      while (x < raw.size() && !is_blank(raw[x])) ++x;
      std::string_view xref = raw.substr(i, x - i);
      // The shortest identifier is one character between two @. The message quotes at most 40
      // characters, as the text up to the next blank may be huge.
      if (xref.size() < 3 || xref.back() != '@') {
        return bad("the cross-reference identifier " +
                       std::string(xref.substr(0, 40)) + " does not end with @",
                   level);
      }
      line.xref = xref;
      i = x;
      while (i < raw.size() && is_blank(raw[i])) ++i;
    }
    std::size_t t = i;
    while (t < raw.size() && !is_blank(raw[t])) ++t;
    if (t == i) return bad("the tag is missing", level);
    line.tag = raw.substr(i, t - i);
    // Only one blank separates tag and value; further ones belong to the value. "CONC  half" thus
    // gives " half", which keeps the words apart when joined.
    line.value = t < raw.size() ? raw.substr(t + 1) : std::string_view{};
    line.joined = false;
    r.previous_level = level;
    return ReadResult::kLine;
  }
  return ReadResult::kEnd;
}

bool is_continuation(const GedcomLine& line) {
  return is_tag(line.tag, "CONC") || is_tag(line.tag, "CONT");
}

}  // namespace

ReadResult read_gedcom_line(GedcomReader& r, GedcomLine& line,
                            std::string& error) {
  // An error met while reading ahead is reported before anything further is read, which keeps
  // lines and errors in file order.
  if (!r.pending_error.empty()) {
    error = std::move(r.pending_error);
    r.pending_error.clear();
    r.error_line = r.pending_error_line;
    return ReadResult::kError;
  }
  if (!r.has_ahead) {
    ReadResult result = read_physical_line(r, r.ahead, error);
    if (result != ReadResult::kLine) return result;
  }
  r.has_ahead = false;
  // Copied out first, because reading ahead overwrites r.ahead.
  line = r.ahead;
  if (line.level == 0 && is_continuation(line)) {
    error = at_line(line.number, is_tag(line.tag, "CONC")
                                     ? "CONC at level 0 continues nothing"
                                     : "CONT at level 0 continues nothing");
    r.error_line = line.number;
    // Set before reading ahead, so the lines under this one are passed over.
    r.skip_deeper_than = 0;
    return ReadResult::kError;
  }
  line.joined = false;
  for (;;) {
    std::string ahead_error;
    ReadResult result = read_physical_line(r, r.ahead, ahead_error);
    if (result == ReadResult::kError) {
      // This line is whole: the bad one is reported by the next call.
      r.pending_error = ahead_error;
      r.pending_error_line = r.error_line;
      return ReadResult::kLine;
    }
    if (result == ReadResult::kEnd) return ReadResult::kLine;
    // A continuation must be exactly one level deeper than the line it continues; at another level
    // it is returned as a line of its own.
    if (!is_continuation(r.ahead) || r.ahead.level != line.level + 1) {
      r.has_ahead = true;
      return ReadResult::kLine;
    }
    // The text is copied only at the first continuation; other values stay views of the file.
    if (!line.joined) {
      r.joined.assign(line.value);
      line.joined = true;
    }
    if (is_tag(r.ahead.tag, "CONT")) r.joined += '\n';
    r.joined += r.ahead.value;
    // Set again after each addition, since a growing string may move its characters.
    line.value = r.joined;
  }
}

int reader_percent(const GedcomReader& r) {
  // Empty text counts as fully read, which also avoids dividing by zero. The position includes the
  // line read ahead, so the share can run slightly in front of the lines returned.
  if (r.text.empty()) return 100;
  std::size_t done = r.position < r.text.size() ? r.position : r.text.size();
  return static_cast<int>(done * 100 / r.text.size());
}

}  // namespace lin
