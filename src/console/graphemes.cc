#include "console/graphemes.h"

#include <locale.h>
#include <wchar.h>

#include "console/utf8.h"

namespace lin {

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;

bool is_skin_tone(char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; }

// The C library's widths of its own UTF-8 locale, whatever locale the
// program runs in: a test in the C locale lays text out as the terminal
// does.
locale_t utf8_locale() {
  static const locale_t locale =
      newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

int library_width(char32_t c) {
  const locale_t locale = utf8_locale();
  if (locale == static_cast<locale_t>(0)) return 1;
  const locale_t previous = uselocale(locale);
  const int width = wcwidth(static_cast<wchar_t>(c));
  uselocale(previous);
  return width;
}

}  // namespace

bool is_direction_control(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

int character_columns(char32_t c) {
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 ||
      c == 0x2029) {
    return -1;
  }
  if (c < 0x300) return 1;  // no mark, joiner or wide letter below U+0300
  const int width = library_width(c);
  // Unassigned and private characters take a column, as terminals give them.
  return width < 0 ? 1 : width;
}

Grapheme next_grapheme(std::string_view text, std::size_t pos) {
  const char32_t first = next_utf8(text, &pos);
  Grapheme g{pos, character_columns(first) == 2 ? 2 : 1};
  bool joined = first == kZeroWidthJoiner;
  while (pos < text.size()) {
    std::size_t at = pos;
    const char32_t c = next_utf8(text, &at);
    if (c == kReplacementCharacter && at == pos + 1 &&
        utf8_character_length(text.substr(pos)) == 0) {
      break;  // a malformed byte stands alone
    }
    if (!joined && character_columns(c) != 0 && !is_skin_tone(c)) break;
    joined = c == kZeroWidthJoiner;
    pos = at;
  }
  g.end = pos;
  return g;
}

std::size_t previous_grapheme(std::string_view text, std::size_t pos) {
  // Graphemes are found from the start: a mark or a joined character cannot
  // tell on its own where its grapheme began.
  std::size_t start = 0;
  while (start < pos) {
    const std::size_t end = next_grapheme(text, start).end;
    if (end >= pos) return start;
    start = end;
  }
  return 0;
}

int text_columns(std::string_view text) {
  int columns = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const Grapheme g = next_grapheme(text, pos);
    columns += g.columns;
    pos = g.end;
  }
  return columns;
}

}  // namespace lin
