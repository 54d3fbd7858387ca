#include "draw/utf8_reading.h"

#include "console/utf8.h"

namespace lin {

Utf8Char read_utf8(std::string_view text, std::size_t at) {
  const unsigned char c = static_cast<unsigned char>(text[at]);
  if (c < 0x80) return {c, 1};
  if (c < 0xC2 || c > 0xF4) return {};
  const std::size_t need = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  if (at + need > text.size()) return {};
  char32_t value = c & (0xFF >> (need + 1));
  for (std::size_t k = 1; k < need; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return {};
    value = (value << 6) | (next & 0x3F);
  }
  const char32_t least = need == 2 ? 0x80 : need == 3 ? 0x800 : 0x10000;
  if (value < least || value > 0x10FFFF ||
      (value >= 0xD800 && value <= 0xDFFF)) {
    return {};
  }
  return {value, need};
}

std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = read_utf8(text, i);
    if (c.code == 0xFFFD && c.length == 1) {
      put_utf8(out, 0xFFFD);
    } else {
      out.append(text, i, c.length);
    }
    i += c.length;
  }
  return out;
}

}  // namespace lin
