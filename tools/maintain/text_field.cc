#include "maintain/text_field.h"

#include "console/graphemes.h"
#include "console/keys.h"
#include "console/platform.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/utf8.h"
#include "text/combining_marks.h"
#include "text/normal_form.h"
#include "text/transliterate.h"
#include "text/unicode_library.h"

namespace lin {

namespace {

constexpr char32_t kZeroWidthNonJoiner = 0x200C;
constexpr char32_t kZeroWidthJoiner = 0x200D;

// The one character KEY carries when it is a printable one: a letter, mark,
// digit, sign or blank of any script. The joiners stay, which some scripts
// and emoji need; every other format character is invisible and would only
// make two equal-looking names differ.
bool printable_character(const std::string& key, char32_t* c) {
  if (key.empty() || key[0] == '\0') return false;  // an extended key
  std::size_t pos = 0;
  *c = next_utf8(key, &pos);
  if (pos != key.size() || *c == kReplacementCharacter) return false;
  if (character_columns(*c) < 0 || is_direction_control(*c)) return false;
  if (*c < 0x300) return *c != 0xAD;  // all assigned; the soft hyphen is not
  if (*c == kZeroWidthJoiner || *c == kZeroWidthNonJoiner) return true;
  switch (unicode_library().char_type(static_cast<UChar32>(*c))) {
    case U_UNASSIGNED:
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return false;
    default:
      return true;
  }
}

std::size_t grapheme_count(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < text.size(); ++n) {
    pos = next_grapheme(text, pos).end;
  }
  return n;
}

// The start of the grapheme of TEXT that holds byte POS (POS itself when a
// grapheme starts there, TEXT.size() at the end).
std::size_t grapheme_start(std::string_view text, std::size_t pos) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = next_grapheme(text, start).end;
    if (end > pos) return start;
    start = end;
  }
  return text.size();
}

// Puts C in at the cursor (over the grapheme there when REPLACE), composes
// the text again and keeps the cursor after what was typed.
void type_character(TextFieldState& field, char32_t c, bool replace) {
  std::string before = field.text.substr(0, field.cursor);
  std::size_t after_at = field.cursor;
  if (replace && after_at < field.text.size()) {
    after_at = next_grapheme(field.text, after_at).end;
  }
  put_utf8(before, c);
  const std::string typed = composed_text(before);
  const std::string text = composed_text(before + field.text.substr(after_at));
  // Composing may join what was typed with what follows; the cursor then
  // goes after the grapheme that took it.
  std::size_t same = 0;
  while (same < typed.size() && same < text.size() &&
         typed[same] == text[same]) {
    ++same;
  }
  std::size_t cursor = grapheme_start(text, same);
  if (cursor < same) cursor = next_grapheme(text, cursor).end;
  field.text = text;
  field.cursor = cursor;
}

}  // namespace

bool edit_text(TextFieldState& field, const std::string& key,
               std::size_t limit) {
  std::string& text = field.text;
  if (key == kLeft) {
    if (field.cursor > 0) field.cursor = previous_grapheme(text, field.cursor);
  } else if (key == kRight) {
    if (field.cursor < text.size()) {
      field.cursor = next_grapheme(text, field.cursor).end;
    }
  } else if (key == kHome) {
    field.cursor = 0;
  } else if (key == kEnd) {
    field.cursor = text.size();
  } else if (key == kBackspace) {
    if (field.cursor > 0) {
      const std::size_t start = previous_grapheme(text, field.cursor);
      text.erase(start, field.cursor - start);
      field.cursor = start;
    }
  } else if (key == kDelete) {
    if (field.cursor < text.size()) {
      const std::size_t end = next_grapheme(text, field.cursor).end;
      text.erase(field.cursor, end - field.cursor);
    }
  } else if (key == kInsert) {
    field.overtype = !field.overtype;
  } else {
    char32_t c = 0;
    if (!printable_character(key, &c)) return false;
    const bool mark = c >= 0x300 && is_combining_mark(c);
    const bool replace = field.overtype && !mark && field.cursor < text.size();
    if (!mark && !replace && grapheme_count(text) >= limit) return true;
    type_character(field, c, replace);
  }
  return true;
}

void scroll_to_cursor(TextFieldState& field, int width) {
  const std::string_view text = field.text;
  if (field.first > field.cursor) field.first = field.cursor;
  // The cursor needs its own grapheme's columns, or one past the end.
  const int under = field.cursor < text.size()
                        ? next_grapheme(text, field.cursor).columns
                        : 1;
  auto shown_to_cursor = [&] {
    return text_columns(text.substr(field.first, field.cursor - field.first));
  };
  while (field.first < field.cursor && shown_to_cursor() + under > width) {
    field.first = next_grapheme(text, field.first).end;
  }
  // Text taken away from the end shows more of its start again.
  while (field.first > 0) {
    const std::size_t earlier = previous_grapheme(text, field.first);
    if (text_columns(text.substr(earlier)) + 1 > width) break;
    field.first = earlier;
  }
}

void draw_text_field(Screen& screen, const TextFieldPlace& place,
                     const TextFieldState& field) {
  const std::string_view text = field.text;
  screen.move_cursor(place.row, place.column);
  int used = 0;
  int cursor_column = place.column;
  for (std::size_t pos = field.first; pos < text.size();) {
    if (pos == field.cursor) cursor_column = place.column + used;
    const Grapheme g = next_grapheme(text, pos);
    if (used + g.columns > place.width) break;
    screen.put_utf8(text.substr(pos, g.end - pos));
    used += g.columns;
    pos = g.end;
  }
  if (field.cursor >= text.size()) cursor_column = place.column + used;
  if (used < place.width) {
    screen.put_text(
        std::string(static_cast<std::size_t>(place.width - used), ' '));
  }
  if (place.record_width > 0) {
    const RecordForm form = record_form(field.text, place.record_width);
    const std::string note = " cut to " + std::to_string(place.record_width);
    screen.move_cursor(place.record_row, place.record_column);
    screen.put_text(pad_or_cut(form.text, place.record_width) +
                    (form.cut ? note : std::string(note.size(), ' ')));
  }
  screen.move_cursor(place.row, cursor_column);
  screen.show_cursor(true);
}

TextEntry edit_text_field(Screen& screen, Platform& platform,
                          const TextFieldPlace& place,
                          const std::string& text) {
  TextFieldState field;
  field.text = composed_text(text);
  TextEntry entry;
  for (;;) {
    scroll_to_cursor(field, place.width);
    draw_text_field(screen, place, field);
    const std::string key = platform.wait_text_key(screen);
    if (key == kEnter || key == kEsc ||
        (place.form_keys && (key == kUp || key == kDown || key == kF2)) ||
        (place.f3_ends && key == kF3)) {
      entry.key = key;
      break;
    }
    edit_text(field, key, place.limit);
  }
  entry.text = trim_trailing_blanks(field.text);
  screen.show_cursor(false);
  return entry;
}

}  // namespace lin
