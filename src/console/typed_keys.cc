#include "console/typed_keys.h"

#include "console/cp437.h"

namespace lin {

std::string key_for_character(char32_t ch) {
  if (ch == '\r' || ch == '\n') return "\r";
  if (ch == 8 || ch == 127) return "\b";
  // A lone 0 would read as the start of an extended key.
  if (ch == 0) return "";
  if (ch < 0x80) return std::string(1, static_cast<char>(ch));
  // Only the upper half: a typed arrow glyph must not arrive as Esc.
  int byte = unicode_to_cp437(ch);
  if (byte < 0x80) return "";
  return std::string(1, static_cast<char>(byte));
}

std::string TypedKeys::feed(unsigned char byte) {
  if (needed_ > 0) {
    if (byte >= low_ && byte <= high_) {
      partial_ = (partial_ << 6) | (byte & 0x3F);
      low_ = 0x80;
      high_ = 0xBF;
      if (--needed_ > 0) return "";
      return key_for_character(partial_);
    }
    needed_ = 0;  // broken: the byte starts afresh
  }
  if (byte < 0x80) return key_for_character(byte);
  // Lead bytes, with the bounds of the second byte that rule out overlong
  // forms, surrogates and values beyond U+10FFFF.
  if (byte >= 0xC2 && byte <= 0xDF) {
    needed_ = 1;
    partial_ = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    needed_ = 2;
    partial_ = byte & 0x0F;
    low_ = byte == 0xE0 ? 0xA0 : 0x80;
    high_ = byte == 0xED ? 0x9F : 0xBF;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    needed_ = 3;
    partial_ = byte & 0x07;
    low_ = byte == 0xF0 ? 0x90 : 0x80;
    high_ = byte == 0xF4 ? 0x8F : 0xBF;
  }
  return "";  // the start of a character, or a byte that starts none
}

}  // namespace lin
