// UTF-8, the encoding of all the text the package reads and writes outside
// the chart files (terminals, GEDCOM, reports asked for in UTF-8, drawings,
// file names): its one decoder and encoder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lin {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// What the first byte of a character says of it: its length in bytes (0
// for a byte that begins none: a continuation byte, C0, C1, F5 to FF), the
// bits of the value it carries, and the bounds of the byte after it, which
// rule out overlong forms, surrogates and values beyond U+10FFFF.
struct Utf8Lead {
  unsigned char length;
  unsigned char low;  // bounds of the second byte; every later one is 80-BF
  unsigned char high;
  char32_t bits;
};

constexpr Utf8Lead utf8_lead(unsigned char byte) {
  if (byte < 0x80) return {1, 0x80, 0xBF, byte};
  if (byte < 0xC2) return {0, 0x80, 0xBF, 0};
  if (byte < 0xE0) return {2, 0x80, 0xBF, byte & 0x1Fu};
  if (byte < 0xF0) {
    return {3, static_cast<unsigned char>(byte == 0xE0 ? 0xA0 : 0x80),
            static_cast<unsigned char>(byte == 0xED ? 0x9F : 0xBF),
            byte & 0x0Fu};
  }
  if (byte < 0xF5) {
    return {4, static_cast<unsigned char>(byte == 0xF0 ? 0x90 : 0x80),
            static_cast<unsigned char>(byte == 0xF4 ? 0x8F : 0xBF),
            byte & 0x07u};
  }
  return {0, 0x80, 0xBF, 0};
}

// True for a byte that continues a character (10xxxxxx).
constexpr bool is_utf8_continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The characters of TEXT, counted as its bytes but those that continue one
// (so a malformed byte counts as a character of its own).
std::size_t utf8_character_count(std::string_view text);

// The length in bytes of the well-formed character TEXT begins with, or 0
// when it begins with none (a malformed or truncated sequence, or nothing).
std::size_t utf8_character_length(std::string_view text);

// next_utf8 beyond ASCII, out of line.
// REQUIRES: *pos < text.size() and text[*pos] is not ASCII.
char32_t next_non_ascii_utf8(std::string_view text, std::size_t* pos);

// The character at TEXT[*pos], advancing *pos past it. A malformed or
// truncated sequence reads as kReplacementCharacter and advances one byte.
// REQUIRES: *pos < text.size().
inline char32_t next_utf8(std::string_view text, std::size_t* pos) {
  const auto first = static_cast<unsigned char>(text[*pos]);
  if (first >= 0x80) return next_non_ascii_utf8(text, pos);
  ++*pos;
  return first;
}

// True when TEXT is well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

// TEXT with every byte that next_utf8 reads as kReplacementCharacter (every
// byte that begins no well-formed character) written as that character.
std::string valid_utf8(std::string_view text);

// Appends the UTF-8 bytes of C to OUT; a surrogate or a value above
// U+10FFFF, which no encoding may carry, is written as U+FFFD.
void put_utf8(std::string& out, char32_t c);

}  // namespace lin
