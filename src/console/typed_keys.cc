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

std::string text_key_for_character(char32_t ch) {
  if (ch < 0x80) return key_for_character(ch);
  if (ch < 0xA0) return "";
  std::string key;
  put_utf8(key, ch);
  return key;
}

std::string chart_key(const std::string& text_key) {
  if (text_key.size() < 2 || static_cast<unsigned char>(text_key[0]) < 0xC2) {
    return text_key;
  }
  std::size_t pos = 0;
  const char32_t ch = next_utf8(text_key, &pos);
  return pos == text_key.size() ? key_for_character(ch) : "";
}

std::string text_key(const std::string& chart_key) {
  if (chart_key.size() != 1 ||
      static_cast<unsigned char>(chart_key[0]) < 0x80) {
    return chart_key;
  }
  std::string key;
  put_utf8(key, cp437_to_unicode(static_cast<unsigned char>(chart_key[0])));
  return key;
}

bool TypedKeys::complete(unsigned char byte, char32_t* ch) {
  if (needed_ > 0) {
    if (byte >= low_ && byte <= high_) {
      partial_ = (partial_ << 6) | (byte & 0x3F);
      low_ = 0x80;
      high_ = 0xBF;
      if (--needed_ > 0) return false;
      *ch = partial_;
      return true;
    }
    needed_ = 0;  // broken: the byte starts afresh
  }
  if (byte < 0x80) {
    *ch = byte;
    return true;
  }
  const Utf8Lead lead = utf8_lead(byte);
  if (lead.length > 1) {
    needed_ = lead.length - 1;
    partial_ = lead.bits;
    low_ = lead.low;
    high_ = lead.high;
  }
  return false;  // the start of a character, or a byte that starts none
}

std::string TypedKeys::feed(unsigned char byte) {
  char32_t ch = 0;
  return complete(byte, &ch) ? key_for_character(ch) : "";
}

std::string TypedKeys::feed_text(unsigned char byte) {
  char32_t ch = 0;
  return complete(byte, &ch) ? text_key_for_character(ch) : "";
}

}  // namespace lin
