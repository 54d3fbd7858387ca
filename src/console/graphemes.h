// Text in any script as the screen lays it out: graphemes (a base character
// with the marks and joined characters that belong to it) and the columns
// each takes on a terminal, by the C library's character widths, which are
// the ones ncursesw lays the terminal out by.
#pragma once

#include <cstddef>
#include <string_view>

namespace lin {

// The columns character C takes: 2 for a wide one (Han, Hangul, kana, most
// emoji), 0 for one that belongs to the character before it (a combining
// mark, a joiner, a variation selector), 1 for the rest; -1 for a control
// character (C0, DEL, C1, the line and paragraph separators), which the
// screen never sends to the terminal.
int character_columns(char32_t c);

// True for the characters that change the direction of the text around
// them (embeddings, overrides, isolates and the direction marks): text from
// data could reorder a whole row of the terminal with them, so the screen
// drops them.
bool is_direction_control(char32_t c);

struct Grapheme {
  std::size_t end;  // byte offset just past the grapheme
  int columns;      // 1 or 2; a control character counts as 1
};

// The grapheme of UTF-8 TEXT that starts at byte POS: its first character
// and every character after it that takes no columns of its own, that
// follows a zero-width joiner, or that is an emoji skin tone. A malformed
// byte is a grapheme of its own; a mark at POS with nothing before it is one
// too, a column wide.
// REQUIRES: POS < TEXT.size().
Grapheme next_grapheme(std::string_view text, std::size_t pos);

// The byte offset where the grapheme ending at POS began (0 at the start).
// REQUIRES: POS <= TEXT.size() and is the end of a grapheme.
std::size_t previous_grapheme(std::string_view text, std::size_t pos);

// The columns TEXT takes, grapheme by grapheme.
int text_columns(std::string_view text);

}  // namespace lin
