// The editor of a note longer than a row: a few rows of text fields, one per
// line of the note, in any script. Enter starts a new line, Up and Down move
// between lines (the rows scroll over a longer note), Backspace at a line's
// start joins it to the line before and Delete at its end the one after.
// F2 or Esc ends the editing.
#pragma once

#include <cstddef>
#include <string>

namespace lin {

class Platform;
class Screen;

struct NotePlace {
  int top = 8;
  int bottom = 20;
  int column = 3;
  int width = 76;
  std::size_t line_limit = 250;  // graphemes in a line
  std::size_t line_count = 500;  // lines in the note
};

struct NoteEntry {
  std::string text;  // lines joined with "\n", NFC, trailing blank lines and
                     // each line's trailing blanks gone
  std::string key;   // kF2 or kEsc
};

// Shows TEXT (lines joined with "\n") in PLACE's rows with the cursor at its
// start and lets the user edit it until F2 or Esc; the edits stand either
// way. Rows below the note's last line are blank. The cursor is hidden on
// return.
NoteEntry edit_note(Screen& screen, Platform& platform, const NotePlace& place,
                    const std::string& text);

}  // namespace lin
