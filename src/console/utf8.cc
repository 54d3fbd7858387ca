#include "console/utf8.h"

#include <cstdint>
#include <cstring>

namespace lin {

namespace {

struct Decoded {
  char32_t c;
  std::size_t length;  // 0 when TEXT[at] begins no well-formed character
};

// The character at TEXT[AT], which is not ASCII.
inline Decoded decode_at(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[at + i]);
  };
  // Two bytes, the letters of the Latin, Greek and Cyrillic scripts, at
  // once.
  if (byte(0) >= 0xC2 && byte(0) <= 0xDF) {
    if (text.size() - at < 2 || !is_utf8_continuation(text[at + 1])) {
      return {0, 0};
    }
    return {((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu), 2};
  }
  const Utf8Lead lead = utf8_lead(byte(0));
  if (lead.length == 0 || text.size() - at < lead.length) return {0, 0};
  if (byte(1) < lead.low || byte(1) > lead.high) return {0, 0};
  char32_t c = (lead.bits << 6) | (byte(1) & 0x3Fu);
  for (std::size_t i = 2; i < lead.length; ++i) {
    if (!is_utf8_continuation(static_cast<char>(byte(i)))) return {0, 0};
    c = (c << 6) | (byte(i) & 0x3Fu);
  }
  return {c, lead.length};
}

// Eight bytes of TEXT from AT, for testing them all for ASCII at once.
inline std::uint64_t word_at(std::string_view text, std::size_t at) {
  std::uint64_t word;
  std::memcpy(&word, text.data() + at, 8);
  return word;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

}  // namespace

std::size_t utf8_character_count(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += !is_utf8_continuation(c);
  return count;
}

std::size_t utf8_character_length(std::string_view text) {
  if (text.empty()) return 0;
  if (static_cast<unsigned char>(text[0]) < 0x80) return 1;
  return decode_at(text, 0).length;
}

char32_t next_non_ascii_utf8(std::string_view text, std::size_t* pos) {
  const Decoded d = decode_at(text, *pos);
  if (d.length == 0) {
    ++*pos;
    return kReplacementCharacter;
  }
  *pos += d.length;
  return d.c;
}

bool is_valid_utf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // ASCII 32 and 8 bytes at a time: the bulk of every GEDCOM file.
    if (text.size() - pos >= 32) {
      if (((word_at(text, pos) | word_at(text, pos + 8) |
            word_at(text, pos + 16) | word_at(text, pos + 24)) &
           kHighBits) == 0) {
        pos += 32;
        continue;
      }
    }
    if (text.size() - pos >= 8 && (word_at(text, pos) & kHighBits) == 0) {
      pos += 8;
      continue;
    }
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t length = decode_at(text, pos).length;
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

std::string valid_utf8(std::string_view text) {
  if (is_valid_utf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t length = utf8_character_length(text.substr(pos));
    if (length == 0) {
      put_utf8(out, kReplacementCharacter);
      ++pos;
    } else {
      out.append(text.substr(pos, length));
      pos += length;
    }
  }
  return out;
}

void put_utf8(std::string& out, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementCharacter;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace lin
