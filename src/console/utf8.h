// UTF-8, the encoding of the text the package writes outside its own files:
// the terminal, reports asked for in UTF-8, file names.
#pragma once

#include <string>

namespace lin {

// Appends the UTF-8 bytes of C to OUT; a surrogate or a value above
// U+10FFFF, which no encoding may carry, is written as U+FFFD.
void put_utf8(std::string& out, char32_t c);

}  // namespace lin
