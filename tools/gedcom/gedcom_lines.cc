#include "gedcom/gedcom_lines.h"

#include <cstring>

namespace lin {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string at_line(long number, const std::string& what) {
  return "line " + std::to_string(number) + ": " + what;
}

// The next physical line from R's position, to the first CR or LF (START
// is where it begins); R moves past its line end and counts it.
std::string_view next_physical_line(GedcomReader& r, std::size_t& start) {
  const std::string_view text = r.text;
  const std::size_t size = text.size();
  start = r.position;
  // LF is found with memchr and kept for the lines before it, so that a
  // file of CR line ends is not searched to its end for every line.
  if (r.next_lf < start || r.next_lf == 0) {
    const void* lf = std::memchr(text.data() + start, '\n', size - start);
    r.next_lf = lf == nullptr ? size
                              : static_cast<std::size_t>(
                                    static_cast<const char*>(lf) - text.data());
  }
  std::size_t end = r.next_lf;
  if (const void* cr = std::memchr(text.data() + start, '\r', end - start)) {
    end = static_cast<std::size_t>(static_cast<const char*>(cr) - text.data());
  }
  r.position = end;
  if (r.position < size) {
    // CR LF is one line end; CR alone and LF alone are one each.
    bool cr = text[r.position] == '\r';
    ++r.position;
    if (cr && r.position < size && text[r.position] == '\n') ++r.position;
  }
  ++r.line_count;
  return text.substr(start, end - start);
}

// True when a zero byte comes before END: the next zero byte from START
// on is found once and kept for the lines before it.
bool zero_byte_before(GedcomReader& r, std::size_t start, std::size_t end) {
  const std::string_view text = r.text;
  if (!r.zero_known || r.next_zero < start) {
    const void* zero =
        std::memchr(text.data() + start, '\0', text.size() - start);
    r.next_zero = zero == nullptr
                      ? text.size()
                      : static_cast<std::size_t>(
                            static_cast<const char*>(zero) - text.data());
    r.zero_known = true;
  }
  return r.next_zero < end;
}

// A bad line: what hangs under a line of level LEVEL is passed over. The
// messages are made apart from the reading of lines, which they would
// only slow.
ReadResult bad_line(GedcomReader& r, std::string& error,
                    const std::string& what, int level) {
  error = at_line(r.line_count, what);
  r.error_line = r.line_count;
  r.skip_deeper_than = level;
  return ReadResult::kError;
}

ReadResult bad_line(GedcomReader& r, std::string& error, const char* what,
                    int level) {
  return bad_line(r, error, std::string(what), level);
}

ReadResult too_deep(GedcomReader& r, std::string& error,
                    std::string_view digits) {
  return bad_line(r, error,
                  "level " + std::string(digits) + " is deeper than " +
                      std::to_string(kMaxGedcomLevel),
                  kMaxGedcomLevel + 1);
}

ReadResult level_jump(GedcomReader& r, std::string& error, int level) {
  return bad_line(r, error,
                  r.previous_level < 0 ? "the first line must be of level 0"
                                       : "level " + std::to_string(level) +
                                             " follows a line of level " +
                                             std::to_string(r.previous_level),
                  level);
}

ReadResult unended_xref(GedcomReader& r, std::string& error,
                        std::string_view xref, int level) {
  return bad_line(r, error,
                  "the cross-reference identifier " +
                      std::string(xref.substr(0, 40)) + " does not end with @",
                  level);
}

// The level number at RAW[I] on (at most one past kMaxGedcomLevel); I moves
// past its digits.
int read_level(std::string_view raw, std::size_t& i) {
  int level = 0;
  while (i < raw.size() && raw[i] >= '0' && raw[i] <= '9') {
    if (level <= kMaxGedcomLevel) level = level * 10 + (raw[i] - '0');
    ++i;
  }
  return level;
}

// RAW's parts after its level number LEVEL, which ends at RAW[I]: the
// cross-reference identifier, the tag and the value. Inline: it is most of
// the work of every line.
inline ReadResult split_line(GedcomReader& r, std::string_view raw,
                             std::size_t i, int level, GedcomLine& line,
                             std::string& error) {
  if (level > kMaxGedcomLevel) return too_deep(r, error, raw.substr(0, i));
  if (level > r.previous_level + 1) return level_jump(r, error, level);
  if (i < raw.size() && !is_blank(raw[i])) {
    return bad_line(r, error, "the level number is not followed by a blank",
                    level);
  }
  while (i < raw.size() && is_blank(raw[i])) ++i;

  line.level = level;
  line.number = r.line_count;
  line.xref = {};
  if (i < raw.size() && raw[i] == '@') {
    std::size_t x = i;
    while (x < raw.size() && !is_blank(raw[x])) ++x;
    std::string_view xref = raw.substr(i, x - i);
    if (xref.size() < 3 || xref.back() != '@') {
      return unended_xref(r, error, xref, level);
    }
    line.xref = xref;
    i = x;
    while (i < raw.size() && is_blank(raw[i])) ++i;
  }
  std::size_t t = i;
  while (t < raw.size() && !is_blank(raw[t])) ++t;
  if (t == i) return bad_line(r, error, "the tag is missing", level);
  line.tag = raw.substr(i, t - i);
  line.value = t < raw.size() ? raw.substr(t + 1) : std::string_view{};
  line.joined = false;
  r.previous_level = level;
  return ReadResult::kLine;
}

// The next physical line that is not blank, split into its parts.
ReadResult read_physical_line(GedcomReader& r, GedcomLine& line,
                              std::string& error) {
  while (r.position < r.text.size()) {
    std::size_t start = 0;
    const std::string_view raw = next_physical_line(r, start);
    std::size_t i = 0;
    while (i < raw.size() && is_blank(raw[i])) ++i;
    if (i == raw.size()) continue;  // a blank line
    r.binary = false;
    if (zero_byte_before(r, start, start + raw.size())) {
      r.binary = true;
      return bad_line(r, error, "a zero byte: this is not a GEDCOM text file",
                      kMaxGedcomLevel + 1);
    }
    if (raw[i] < '0' || raw[i] > '9') {
      return bad_line(r, error, "the line does not begin with a level number",
                      kMaxGedcomLevel + 1);
    }
    const int level = read_level(raw, i);
    if (level > r.skip_deeper_than) {
      ++r.lines_under_bad;
      continue;
    }
    r.skip_deeper_than = kMaxGedcomLevel + 1;
    return split_line(r, raw, i, level, line, error);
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
