#include "gedcom/utf8.h"

#include <cstdint>
#include <cstring>

namespace lin {

namespace {

// The length of the well-formed sequence at TEXT[pos] and its value, or 0
// when the bytes there are not one.
std::size_t sequence_at(std::string_view text, std::size_t pos,
                        char32_t* value) {
  auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[pos + i]);
  };
  unsigned char b0 = byte(0);
  std::size_t left = text.size() - pos;
  auto continuation = [&](std::size_t i) {
    return i < left && (byte(i) & 0xC0) == 0x80;
  };
  if (b0 < 0x80) {
    *value = b0;
    return 1;
  }
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (!continuation(1)) return 0;
    *value = (char32_t{b0} & 0x1F) << 6 | (byte(1) & 0x3F);
    return 2;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (!continuation(1) || !continuation(2)) return 0;
    char32_t v = (char32_t{b0} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 |
                 (byte(2) & 0x3F);
    if (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *value = v;
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
    char32_t v = (char32_t{b0} & 0x07) << 18 |
                 (char32_t{byte(1)} & 0x3F) << 12 |
                 (char32_t{byte(2)} & 0x3F) << 6 | (byte(3) & 0x3F);
    if (v < 0x10000 || v > 0x10FFFF) return 0;
    *value = v;
    return 4;
  }
  return 0;
}

}  // namespace

char32_t next_utf8(std::string_view text, std::size_t* pos) {
  char32_t value = 0;
  std::size_t n = sequence_at(text, *pos, &value);
  if (n == 0) {
    ++*pos;
    return kReplacementCharacter;
  }
  *pos += n;
  return value;
}

void append_utf8(std::string& out, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementCharacter;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool is_valid_utf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Eight ASCII bytes at a time: the bulk of every GEDCOM file.
    if (text.size() - pos >= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + pos, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        pos += 8;
        continue;
      }
    }
    char32_t value = 0;
    std::size_t n = sequence_at(text, pos, &value);
    if (n == 0) return false;
    pos += n;
  }
  return true;
}

}  // namespace lin
