#include "text/romanise.h"

#include <array>

namespace lin {

namespace {

// Small Cyrillic letters U+0430-U+044F (the Russian alphabet), in a common
// English-reading spelling.
constexpr std::array<std::string_view, 32> kCyrillicBasic = {
    "a",  "b",  "v",  "g",    "d", "e", "zh", "z", "i",  "y",  "k",
    "l",  "m",  "n",  "o",    "p", "r", "s",  "t", "u",  "f",  "kh",
    "ts", "ch", "sh", "shch", "",  "y", "",   "e", "yu", "ya",
};

// Small letters U+0450-U+045F: the further letters of Ukrainian,
// Belarusian, Serbian and Macedonian.
constexpr std::array<std::string_view, 16> kCyrillicExtra = {
    "e", "e",  "dj", "gj", "ye", "dz", "i", "yi",
    "j", "lj", "nj", "c",  "kj", "i",  "u", "dz",
};

// Capital Greek letters U+0391-U+03A9 (U+03A2 is unassigned).
constexpr std::array<std::string_view, 25> kGreekCapital = {
    "A", "V", "G", "D", "E", "Z", "I", "Th", "I", "K",  "L",  "M", "N",
    "X", "O", "P", "R", "",  "S", "T", "Y",  "F", "Ch", "Ps", "O",
};

// Small Greek letters U+03B1-U+03C9, with the final sigma at U+03C2.
constexpr std::array<std::string_view, 25> kGreekSmall = {
    "a", "v", "g", "d", "e", "z", "i", "th", "i", "k",  "l",  "m", "n",
    "x", "o", "p", "r", "s", "s", "t", "y",  "f", "ch", "ps", "o",
};

// Capital forms of the small Cyrillic spellings: only the first letter
// changes, so each capital spelling is a separate literal.
constexpr std::array<std::string_view, 32> kCyrillicBasicCapital = {
    "A",  "B",  "V",  "G",    "D", "E", "Zh", "Z", "I",  "Y",  "K",
    "L",  "M",  "N",  "O",    "P", "R", "S",  "T", "U",  "F",  "Kh",
    "Ts", "Ch", "Sh", "Shch", "",  "Y", "",   "E", "Yu", "Ya",
};

constexpr std::array<std::string_view, 16> kCyrillicExtraCapital = {
    "E", "E",  "Dj", "Gj", "Ye", "Dz", "I", "Yi",
    "J", "Lj", "Nj", "C",  "Kj", "I",  "U", "Dz",
};

}  // namespace

bool is_greek_or_cyrillic(char32_t c) {
  return (c >= 0x0370 && c <= 0x03FF) || (c >= 0x0400 && c <= 0x052F) ||
         (c >= 0x1F00 && c <= 0x1FFF);
}

bool is_greek_or_cyrillic_capital(char32_t c) {
  return (c >= 0x0391 && c <= 0x03A9) || (c >= 0x0400 && c <= 0x042F) ||
         c == 0x0490;
}

std::string_view romanise_letter(char32_t c) {
  if (c >= 0x0430 && c <= 0x044F) return kCyrillicBasic[c - 0x0430];
  if (c >= 0x0410 && c <= 0x042F) return kCyrillicBasicCapital[c - 0x0410];
  if (c >= 0x0450 && c <= 0x045F) return kCyrillicExtra[c - 0x0450];
  if (c >= 0x0400 && c <= 0x040F) return kCyrillicExtraCapital[c - 0x0400];
  if (c == 0x0490) return "G";
  if (c == 0x0491) return "g";
  if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) {
    return kGreekCapital[c - 0x0391];
  }
  if (c >= 0x03B1 && c <= 0x03C9) return kGreekSmall[c - 0x03B1];
  return {};
}

}  // namespace lin
