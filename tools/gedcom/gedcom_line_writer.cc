#include "gedcom/gedcom_line_writer.h"

namespace lin {

namespace {

void put_start(std::string& out, int level, std::string_view xref,
               std::string_view tag) {
  if (level < 10) {
    out += static_cast<char>('0' + level);
  } else {
    out += std::to_string(level);
  }
  out += ' ';
  if (!xref.empty()) {
    out += '@';
    out += xref;
    out += "@ ";
  }
  out += tag;
}

// The bytes PIECE takes once escaped: in 5.5.1 every "@" is doubled, in 7.0
// only one that starts a line.
std::size_t escaped_size(std::string_view piece, GedcomVersion version,
                         bool starts_line) {
  std::size_t n = piece.size();
  if (version == GedcomVersion::k551) {
    for (char c : piece) n += c == '@';
  } else if (starts_line && !piece.empty() && piece[0] == '@') {
    ++n;
  }
  return n;
}

void put_escaped(std::string& out, std::string_view piece,
                 GedcomVersion version) {
  if (piece.find('@') == std::string_view::npos) {
    out += piece;
    return;
  }
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] == '@' && (version == GedcomVersion::k551 || i == 0)) {
      out += '@';
    }
    out += piece[i];
  }
}

bool is_continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where to cut TEXT so that its first part takes at most ROOM bytes once
// escaped: a character boundary with no blank on either side, as late as
// there is one; 0 when none is (the text then stays whole on its line).
std::size_t cut_point(std::string_view text, std::size_t room) {
  std::size_t end = 0, used = 0;
  while (end < text.size()) {
    const std::size_t add = text[end] == '@' ? 2 : 1;
    if (used + add > room) break;
    used += add;
    ++end;
  }
  for (std::size_t at = end; at > 0; --at) {
    if (is_continuation_byte(text[at])) continue;
    if (text[at] == ' ' || text[at - 1] == ' ') continue;
    return at;
  }
  return 0;
}

// One line of TEXT (no line break) as the value of a line that already
// holds PREFIX bytes, cut into CONC lines at CONC_LEVEL as 5.5.1 needs.
void put_wrapped(std::string& out, GedcomVersion version, std::size_t prefix,
                 int conc_level, std::string_view text) {
  if (version != GedcomVersion::k551 ||
      prefix + 1 + escaped_size(text, version, true) <= kMaxGedcomLineLength) {
    if (!text.empty()) {
      out += ' ';
      put_escaped(out, text, version);
    }
    return;
  }
  const std::size_t conc_prefix =
      (conc_level < 10 ? 1 : std::to_string(conc_level).size()) + 5;
  bool first = true;
  while (!text.empty()) {
    const std::size_t room =
        kMaxGedcomLineLength - (first ? prefix : conc_prefix) - 1;
    std::size_t cut = escaped_size(text, version, true) <= room
                          ? text.size()
                          : cut_point(text, room);
    if (cut == 0) cut = text.size();
    if (!first) {
      out += '\n';
      put_start(out, conc_level, {}, "CONC");
    }
    out += ' ';
    put_escaped(out, text.substr(0, cut), version);
    text.remove_prefix(cut);
    first = false;
  }
}

}  // namespace

void put_pointer_line(std::string& out, int level, std::string_view xref,
                      std::string_view tag, std::string_view pointer) {
  put_start(out, level, xref, tag);
  if (!pointer.empty()) {
    out += " @";
    out += pointer;
    out += '@';
  }
  out += '\n';
}

void put_text_line(std::string& out, GedcomVersion version, int level,
                   std::string_view xref, std::string_view tag,
                   std::string_view text) {
  std::size_t start = out.size();
  put_start(out, level, xref, tag);
  std::size_t line_end = text.find('\n');
  put_wrapped(out, version, out.size() - start, level + 1,
              text.substr(0, line_end));
  while (line_end != std::string_view::npos) {
    text.remove_prefix(line_end + 1);
    line_end = text.find('\n');
    out += '\n';
    start = out.size();
    put_start(out, level + 1, {}, "CONT");
    put_wrapped(out, version, out.size() - start, level + 1,
                text.substr(0, line_end));
  }
  out += '\n';
}

}  // namespace lin
