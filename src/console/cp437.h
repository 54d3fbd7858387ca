// Code page 437, the single-byte character set of every text the program
// holds, and its mapping to Unicode for drawing on a modern terminal.
#pragma once

#include <string>
#include <string_view>

namespace lin {

// The Unicode character that shows byte C: box characters as box drawing,
// 0x01-0x1F and 0x7F as their glyphs (☺ ♥ ↑ ↓ ...), 0x00 and 0xFF as a blank.
char32_t cp437_to_unicode(unsigned char c);

// TEXT (code page 437) as UTF-8, each byte as the glyph the terminal shows
// for it.
std::string cp437_to_utf8(std::string_view text);

// The byte whose glyph is U, or -1 when code page 437 has none. Used for
// typed characters.
int unicode_to_cp437(char32_t u);

}  // namespace lin
