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

// The length of the well-formed UTF-8 character at the start of TEXT, or 0.
std::size_t character_length(std::string_view text) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::string escaped_for_message(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = character_length(text.substr(i));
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
