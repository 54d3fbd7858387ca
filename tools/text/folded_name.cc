#include "text/folded_name.h"

#include "console/utf8.h"
#include "text/combining_marks.h"
#include "text/unicode_library.h"

namespace lin {

namespace {

// Latin letters whose mark is part of the letter, so that taking a
// letter apart does not reach it.
char32_t without_stroke(char32_t c) {
  switch (c) {
    case 0x0142:
      return 'l';  // ł
    case 0x00F8:
      return 'o';  // ø
    case 0x0111:
      return 'd';  // đ
    case 0x0127:
      return 'h';  // ħ
    case 0x0167:
      return 't';  // ŧ
    case 0x0131:
      return 'i';  // ı
    case 0x0180:
      return 'b';  // ƀ
    case 0x01B6:
      return 'z';  // ƶ
    default:
      return c;
  }
}

bool is_blank(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0; }

bool is_ascii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// Appends C to OUT, a run of blanks as one and none at the start.
void append_folded(std::string& out, char32_t c) {
  if (is_blank(c)) {
    if (!out.empty() && out.back() != ' ') out += ' ';
  } else if (c < 0x80) {
    out += static_cast<char>(c);
  } else {
    put_utf8(out, c);
  }
}

}  // namespace

std::string folded_name(std::string_view name) {
  std::string out;
  if (is_ascii(name)) {  // most names: ICU is not even loaded
    for (char c : name) {
      append_folded(out, c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
  } else {
    if (!is_valid_utf8(name)) return std::string(name);
    const UnicodeLibrary& unicode = unicode_library();
    for (std::size_t at = 0; at < name.size();) {
      char32_t c = next_utf8(name, &at);
      if (is_combining_mark(c)) continue;
      c = static_cast<char32_t>(
          unicode.fold_case(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
      // A letter taken apart down to its base: "ǘ" is "ü" and a mark.
      for (MarkedParts parts = split_mark(c); parts.mark != 0;
           parts = split_mark(c)) {
        c = parts.base;
      }
      c = without_stroke(c);
      if (c == 0xDF) {  // ß, which a capital may spell SS
        out += "ss";
      } else {
        append_folded(out, c);
      }
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace lin
