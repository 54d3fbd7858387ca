// Typed characters as the program's key texts: the UTF-8 bytes a terminal
// sends put together into characters, each mapped back through the code
// page 437 table for the chart module, or kept as UTF-8 for the package's
// screens that take text in any script. A byte that cannot begin or
// continue a character is dropped as a key, and never taken for the end of
// the input.
#pragma once

#include <string>

namespace lin {

// The key text of typed character CH: Enter (CR or LF) 13, Backspace (8 or
// 127) 8, other ASCII as itself, a character of the upper half of code page
// 437 as its byte, anything else "" (no key).
std::string key_for_character(char32_t ch);

// The key text of typed character CH for a screen that takes any
// character: as key_for_character for ASCII, the UTF-8 of CH beyond it
// (two bytes or more, the first above 0xC1, so never an extended key), ""
// for a C1 control character.
std::string text_key_for_character(char32_t ch);

// A text key (as text_key_for_character gives it) as the chart module's key
// text: the code page 437 byte of its character, "" when the code page has
// none. Every other key text is returned as it is.
std::string chart_key(const std::string& text_key);

// A chart module key text as a text key: a byte of the upper half of code
// page 437 as the UTF-8 of its character. Every other key text is returned
// as it is.
std::string text_key(const std::string& chart_key);

class TypedKeys {
 public:
  // Takes the next byte typed: the key text when it completes a character,
  // "" while a character is incomplete or when a byte is dropped. A byte
  // that breaks a character drops what came before it and is read afresh.
  std::string feed(unsigned char byte);
  // feed for a screen that takes any character: the text key of each
  // character completed.
  std::string feed_text(unsigned char byte);
  // Drops an incomplete character (a special key arrived in between).
  void reset() { needed_ = 0; }

 private:
  // Takes BYTE; true with the character in *CH when it completes one.
  bool complete(unsigned char byte, char32_t* ch);

  char32_t partial_ = 0;
  int needed_ = 0;            // continuation bytes still to come
  unsigned char low_ = 0x80;  // bounds of the next continuation byte
  unsigned char high_ = 0xBF;
};

}  // namespace lin
