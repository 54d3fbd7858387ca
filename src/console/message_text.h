// Text from files and command lines made safe for a program's messages on a
// terminal: no byte of it can act as a control code (an escape sequence in
// an identifier must not retitle the user's terminal).
#pragma once

#include <string>
#include <string_view>

namespace lin {

// TEXT (UTF-8) with every control character (below 0x20, DEL, and U+0080 to
// U+009F) and every byte that is not part of well-formed UTF-8 written as
// \xNN; everything else as it is.
std::string escaped_for_message(std::string_view text);

// TEXT in code page 437 (a name from the database) as UTF-8 for a message:
// the upper half as its glyphs, control bytes as \xNN.
std::string cp437_for_message(std::string_view text);

}  // namespace lin
