// ANSEL (ANSI Z39.47), the 8-bit character set of many older GEDCOM files:
// ASCII, a block of special letters and signs, and combining marks written
// before the letter they belong to.
#pragma once

#include <string>
#include <string_view>

namespace lin {

// TEXT decoded from ANSEL to UTF-8. The marks that precede a letter are
// composed onto it where a precomposed letter exists and otherwise follow it
// as combining marks; undefined bytes become U+FFFD.
std::string ansel_to_utf8(std::string_view text);

}  // namespace lin
