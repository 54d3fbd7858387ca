// UTF-8, the text form inside the importer: reading one character at a time
// and appending characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lin {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The character at TEXT[*pos], advancing *pos past it. A malformed or
// truncated sequence reads as kReplacementCharacter and advances one byte.
// REQUIRES: *pos < text.size().
char32_t next_utf8(std::string_view text, std::size_t* pos);

// Appends C as UTF-8 (a surrogate or a value above 0x10FFFF as U+FFFD).
void append_utf8(std::string& out, char32_t c);

// True when TEXT is well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

}  // namespace lin
