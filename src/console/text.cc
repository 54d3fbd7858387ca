/*
 * The helpers read only their arguments and return new values, keeping no state; letters and
 * digits are told by explicit byte ranges, so the locale has no effect.
 */
#include "console/text.h"

namespace lin {

std::string pad_or_cut(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string zero_padded(long value, std::size_t width) {
  if (value < 0) value = 0;
  std::string digits = std::to_string(value);
  // Keeps the low digits: 12345 at width 3 has five, so the cut starts at 2 and gives "345".
  // Without it the unsigned subtraction below would wrap.
  if (digits.size() > width) digits = digits.substr(digits.size() - width);
  return std::string(width - digits.size(), '0') + digits;
}

std::string to_ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string to_ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string collapse_blanks(std::string_view text, std::string_view blanks) {
  std::string out;
  for (char c : text) {
    if (blanks.find(c) != std::string_view::npos) {
      // Nothing is added while OUT is empty or already ends in ' ', which drops leading blanks and
      // shortens runs; the one a trailing run leaves is removed after the loop.
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string zero_bytes_as_blanks(std::string text) {
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  return text;
}

std::string trim_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  const std::size_t last = text.find_last_not_of(' ');
  // FIRST was found, so LAST is too and is never before it.
  return std::string(text.substr(first, last - first + 1));
}

std::string trim_trailing_blanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(
      text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!is_digit(c)) return false;
  }
  return true;
}

}  // namespace lin
