// Typed characters as the program's key texts: the UTF-8 bytes a terminal
// sends put together into characters, each mapped back through the code
// page 437 table. A byte that cannot begin or continue a character is
// dropped as a key, and never taken for the end of the input.
#pragma once

#include <string>

namespace lin {

// The key text of typed character CH: Enter (CR or LF) 13, Backspace (8 or
// 127) 8, other ASCII as itself, a character of the upper half of code page
// 437 as its byte, anything else "" (no key).
std::string key_for_character(char32_t ch);

class TypedKeys {
 public:
  // Takes the next byte typed: the key text when it completes a character,
  // "" while a character is incomplete or when a byte is dropped. A byte
  // that breaks a character drops what came before it and is read afresh.
  std::string feed(unsigned char byte);
  // Drops an incomplete character (a special key arrived in between).
  void reset() { needed_ = 0; }

 private:
  char32_t partial_ = 0;
  int needed_ = 0;            // continuation bytes still to come
  unsigned char low_ = 0x80;  // bounds of the next continuation byte
  unsigned char high_ = 0xBF;
};

}  // namespace lin
