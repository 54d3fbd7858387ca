// The lines of a GEDCOM file: a level number, an optional cross-reference
// identifier, a tag and a value, with CONC and CONT lines joined onto the
// line they continue. Lines may end in CR, LF or CR LF.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace lin {

inline constexpr int kMaxGedcomLevel = 99;

// TAG is the tag LITERAL: compared with the literal's own length, which
// the compiler turns into a few instructions (every line is compared with
// several tags).
template <std::size_t N>
inline bool is_tag(std::string_view tag, const char (&literal)[N]) {
  return tag.size() == N - 1 && std::memcmp(tag.data(), literal, N - 1) == 0;
}

struct GedcomLine {
  int level = 0;
  std::string_view xref;   // "@I1@", or empty
  std::string_view tag;    // "INDI", "NAME", "_UID"...
  std::string_view value;  // continuations joined: CONT as a line end
  long number = 0;         // line number in the file, from 1
  // True when VALUE was joined from continuation lines: it then lives in
  // the reader and lasts only until the next line is read.
  bool joined = false;
};

// Reads TEXT (UTF-8) line by line. Plain data: the read position, the line
// count and the line read ahead to see whether continuations follow.
struct GedcomReader {
  explicit GedcomReader(std::string_view t) : text(t) {}
  std::string_view text;
  std::size_t position = 0;
  long line_count = 0;
  int previous_level = -1;
  bool has_ahead = false;
  GedcomLine ahead;
  std::string pending_error;  // a bad line found while reading ahead
  long pending_error_line = 0;
  std::string joined;  // the value of the last continued line
  // After a bad line of a known level, the lines deeper than it hang under
  // it and are passed over, counted.
  int skip_deeper_than = kMaxGedcomLevel + 1;
  long lines_under_bad = 0;
  long error_line = 0;        // the line of the last error
  std::size_t next_lf = 0;    // the next LF at or after the position, or size
  std::size_t next_zero = 0;  // likewise the next zero byte
  bool zero_known = false;
  bool binary = false;  // the last error was a zero byte
};

enum class ReadResult { kLine, kEnd, kError };

// The next line into LINE. On kError, ERROR holds "line N: what is wrong"
// (N also in the reader's error_line); reading may go on after it, passing
// over the bad line and the lines deeper than it. Blank lines are skipped;
// leading blanks and tabs are allowed. A line must begin with a level
// number at most one deeper than the line before and hold a tag; CONC or
// CONT at level 0 continue nothing and are errors too.
ReadResult read_gedcom_line(GedcomReader& reader, GedcomLine& line,
                            std::string& error);

// The share of the text read so far, 0 to 100.
int reader_percent(const GedcomReader& reader);

}  // namespace lin
