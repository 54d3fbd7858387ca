// The text field of the package's forms: one row of a given width holding a
// name or a place in any script, kept in NFC, edited by grapheme with the
// cursor moving by the columns each takes, scrolling within the field when
// the text is wider; beside it, the text's record form (what the chart files
// hold) and whether the record's width cuts it. Unlike the chart module's
// overtype editor it inserts by default: a name in any script is edited as
// text, not as a record's fixed columns. Insert switches to overtype.
#pragma once

#include <cstddef>
#include <string>

namespace lin {

class Platform;
class Screen;

struct TextFieldPlace {
  int row = 6;
  int column = 1;
  int width = 60;  // columns shown; wider text scrolls within them
  // The most graphemes the text takes; what is typed beyond is ignored.
  std::size_t limit = 250;
  // The record form: its width in the chart files (26 for a name, 20 for a
  // place; 0 shows none), shown from RECORD_COLUMN of RECORD_ROW in that
  // many columns and then " cut to N" when the width cuts the text (blanks
  // when it does not): RECORD_WIDTH + 10 columns in all.
  std::size_t record_width = 0;
  int record_row = 0;
  int record_column = 0;
  // Up, Down and F2 end the entry too.
  bool form_keys = true;
  // F3 ends it too: a field that opens a further screen.
  bool f3_ends = false;
};

// A field's text being edited: plain data that the operations below change.
struct TextFieldState {
  std::string text;        // UTF-8, NFC
  std::size_t cursor = 0;  // byte offset, at the start of a grapheme
  std::size_t first = 0;   // byte offset of the first grapheme shown
  bool overtype = false;   // Insert switches it
};

// Applies text key KEY (Platform::wait_text_key) to FIELD: Left and Right
// move by a grapheme, Home and End to either end, Backspace deletes the
// grapheme before the cursor and Delete the one under it, Insert switches
// overtype; a printable character is inserted at the cursor (or replaces
// the grapheme under it in overtype; a combining mark always joins the
// letter before it), the text is composed again (NFC) and the cursor stays
// after what was typed. Control, format and unassigned characters, the
// characters that turn the text's direction and a grapheme beyond LIMIT
// are ignored. Returns false when KEY is no editing key (Enter, Esc, ...).
bool edit_text(TextFieldState& field, const std::string& key,
               std::size_t limit);

// Moves FIELD's first shown grapheme so that the cursor, and the grapheme
// under it, stand within WIDTH columns, showing as much of the text as fits.
void scroll_to_cursor(TextFieldState& field, int width);

// Draws FIELD in PLACE in the current colours (the text from its first
// shown grapheme, blanks to the width; a wide character that would cross the
// field's end is left out), the record form if PLACE has one, and moves the
// visible cursor to the field's cursor.
// REQUIRES: the field and the record form end by column 79.
void draw_text_field(Screen& screen, const TextFieldPlace& place,
                     const TextFieldState& field);

struct TextEntry {
  std::string text;  // NFC, trailing blanks removed
  std::string key;   // the key that ended the entry
};

// Shows TEXT (composed first) in PLACE with the cursor at its start and
// lets the user edit it until Enter or Esc (or a form key) ends the entry;
// the edits stand in every case. The cursor is hidden again on return.
TextEntry edit_text_field(Screen& screen, Platform& platform,
                          const TextFieldPlace& place, const std::string& text);

}  // namespace lin
