#include "gedcom/utf8.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>

#include "console/utf8.h"

namespace lin {

namespace {

// The well-formed sequence at TEXT[*pos] as ICU reads it: its value, with
// *POS past it; or -1, with *POS past the bytes that do not make one.
UChar32 sequence_at(std::string_view text, std::size_t* pos) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  // ICU's macros count in int32_t: take at most a few bytes beyond POS.
  std::size_t left = text.size() - *pos;
  auto length = static_cast<int32_t>(left < 8 ? left : 8);
  int32_t at = 0;
  UChar32 c;
  U8_NEXT(bytes + *pos, at, length, c);
  *pos += static_cast<std::size_t>(at);
  return c;
}

}  // namespace

char32_t next_utf8(std::string_view text, std::size_t* pos) {
  std::size_t start = *pos;
  UChar32 c = sequence_at(text, pos);
  if (c < 0) {
    *pos = start + 1;
    return kReplacementCharacter;
  }
  return static_cast<char32_t>(c);
}

void append_utf8(std::string& out, char32_t c) { put_utf8(out, c); }

bool is_valid_utf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // ASCII 32 and 8 bytes at a time: the bulk of every GEDCOM file.
    if (text.size() - pos >= 32) {
      std::uint64_t words[4];
      std::memcpy(words, text.data() + pos, 32);
      if (((words[0] | words[1] | words[2] | words[3]) &
           0x8080808080808080ULL) == 0) {
        pos += 32;
        continue;
      }
    }
    if (text.size() - pos >= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + pos, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        pos += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    if (sequence_at(text, &pos) < 0) return false;
  }
  return true;
}

}  // namespace lin
