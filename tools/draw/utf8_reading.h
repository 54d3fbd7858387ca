// Reading the UTF-8 of the family's texts, which come from files and may
// hold bytes that are no UTF-8 at all: each such byte reads as U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lin {

struct Utf8Char {
  char32_t code = 0xFFFD;
  std::size_t length = 1;  // bytes
};

// The character that begins at byte AT of TEXT. A byte that does not begin
// a well-formed character (an overlong form, a surrogate, a value past
// U+10FFFF, a sequence cut short) is one character U+FFFD of one byte.
// REQUIRES: AT < TEXT.size().
Utf8Char read_utf8(std::string_view text, std::size_t at);

// TEXT with every byte that read_utf8 reads as U+FFFD written as U+FFFD.
std::string valid_utf8(std::string_view text);

}  // namespace lin
