// Code page 437, the single-byte character set of every text the program
// holds, and its mapping to Unicode for drawing on a modern terminal.
#pragma once

namespace lin {

// The Unicode character that shows byte C: box characters as box drawing,
// 0x01-0x1F and 0x7F as their glyphs (☺ ♥ ↑ ↓ ...), 0x00 and 0xFF as a blank.
char32_t cp437_to_unicode(unsigned char c);

// The byte whose glyph is U, or -1 when code page 437 has none. Used for
// typed characters.
int unicode_to_cp437(char32_t u);

}  // namespace lin
