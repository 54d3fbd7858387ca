#include "console/typed_keys.h"

#include "console/cp437.h"
#include "console/utf8.h"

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
  const Utf8Lead lead = utf8_lead(byte);
  if (lead.length > 1) {
    needed_ = lead.length - 1;
    partial_ = lead.bits;
    low_ = lead.low;
    high_ = lead.high;
  }
  return "";  // the start of a character, or a byte that starts none
}

}  // namespace lin
