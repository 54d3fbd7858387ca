// Latin letters for the Greek and Cyrillic alphabets, so that names in those
// scripts can be shown on a screen of code page 437.
#pragma once

#include <string_view>

namespace lin {

// True for a letter of the Greek or Cyrillic blocks.
bool is_greek_or_cyrillic(char32_t c);

// The Latin spelling of one Greek or Cyrillic letter (marks already removed
// or part of the letter, as in "й"): lower case for a small letter, the first
// letter capital for a capital ("Zh"); "" for the hard and soft signs; null
// (data() == nullptr) when the letter is not known.
std::string_view romanise_letter(char32_t c);

// True for a capital Greek or Cyrillic letter.
bool is_greek_or_cyrillic_capital(char32_t c);

}  // namespace lin
