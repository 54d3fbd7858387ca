#include "console/cp437.h"

namespace lin {

// Placeholder: ASCII only until the full table lands.
char32_t cp437_to_unicode(unsigned char c) {
  return c >= 0x20 && c < 0x7f ? c : U' ';
}

int unicode_to_cp437(char32_t u) { return u < 0x80 ? static_cast<int>(u) : -1; }

}  // namespace lin
