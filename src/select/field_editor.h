// The overtype editor of one field in place: the line editor of the name
// entry, and of every field of the MAINTENANCE form.
#pragma once

#include <cstddef>
#include <string>

namespace lin {

struct State;

struct FieldPlace {
  int row = 4;
  int column = 1;
  int width = 79;  // columns shown; the cursor stays within them
  // Blanks after the text that may be typed over: the text plus ROOM
  // characters is the most the entry takes.
  std::size_t room = 40;
  // Up, Down and F2 end the entry too, and Del blanks the field from the
  // cursor to its end.
  bool form_keys = false;
};

struct FieldEntry {
  std::string text;  // trailing blanks removed
  std::string key;   // the key that ended the entry
};

// Shows TEXT blank-filled or cut to the field's width and lets the user
// overtype it from the field's first column with the cursor visible.
// Backspace and Left move one column left, Right one column right, within the
// field; they erase nothing. Characters " " to "z" overtype the one under the
// cursor; a character typed past the field or past the room is ignored, as is
// every other key. Enter or Esc (and the form keys) end the entry; the edits
// stand in every case. The cursor is hidden again on return.
FieldEntry edit_field(State& s, const FieldPlace& place,
                      const std::string& text);

}  // namespace lin
