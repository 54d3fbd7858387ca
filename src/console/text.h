// Small text helpers shared by the whole package: fixed-width fields, ASCII
// letter case, blanks and digits. Bytes above 0x7F are never changed or
// counted as letters or digits: the texts are code page 437 or UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lin {

// TEXT cut to WIDTH characters or padded with blanks to it.
std::string pad_or_cut(std::string_view text, std::size_t width);

// VALUE in decimal with leading zeros to WIDTH digits; a negative value
// reads as 0 and a value too wide keeps its last WIDTH digits.
std::string zero_padded(long value, std::size_t width);

// TEXT with the letters A-Z (to_ascii_lower) or a-z (to_ascii_upper)
// changed; every other byte as it is.
std::string to_ascii_lower(std::string_view text);
std::string to_ascii_upper(std::string_view text);

// TEXT with every zero byte (the fill of a read past the end of a file) made
// the blank it stands for.
std::string zero_bytes_as_blanks(std::string text);

// TEXT without the blanks (' ') at either end (trim_blanks) or at its end
// (trim_trailing_blanks).
std::string trim_blanks(std::string_view text);
std::string trim_trailing_blanks(std::string_view text);

// TEXT with every run of BLANKS made one ' ' and none at either end.
std::string collapse_blanks(std::string_view text,
                            std::string_view blanks = " ");

// True for '0'-'9'; all_digits: TEXT is not empty and all its bytes are.
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool all_digits(std::string_view text);

}  // namespace lin
