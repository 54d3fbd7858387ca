#include "console/message_text.h"

#include "console/cp437.h"
#include "console/utf8.h"

namespace lin {

namespace {

void append_escaped(std::string& out, unsigned char byte) {
  static const char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 15];
}

}  // namespace

std::string escaped_for_message(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = utf8_character_length(text.substr(i));
    // C1 controls are U+0080-U+009F: C2 80 to C2 9F.
    const bool control =
        length == 1 ? lead < 0x20 || lead == 0x7F
                    : length == 2 && lead == 0xC2 &&
                          static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (length == 0) {
      append_escaped(out, lead);
      ++i;
    } else if (control) {
      for (std::size_t k = 0; k < length; ++k) {
        append_escaped(out, static_cast<unsigned char>(text[i + k]));
      }
      i += length;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::string cp437_for_message(std::string_view text) {
  std::string out;
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      append_escaped(out, byte);
      continue;
    }
    put_utf8(out, cp437_to_unicode(byte));
  }
  return out;
}

}  // namespace lin
