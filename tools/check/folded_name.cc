#include "check/folded_name.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <optional>
#include <vector>

namespace lin {

namespace {

// Latin letters whose mark is part of the letter, so that taking a
// letter apart does not reach it.
UChar32 without_stroke(UChar32 c) {
  switch (c) {
    case 0x0142:
      return 'l';  // ł
    case 0x00F8:
      return 'o';  // ø
    case 0x0111:
      return 'd';  // đ
    case 0x0127:
      return 'h';  // ħ
    case 0x0167:
      return 't';  // ŧ
    case 0x0131:
      return 'i';  // ı
    case 0x0180:
      return 'b';  // ƀ
    case 0x01B6:
      return 'z';  // ƶ
    default:
      return c;
  }
}

bool is_ascii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

void append_folded_blanks(std::string& out, char c) {
  if (c == ' ' || c == '\t') {
    if (!out.empty() && out.back() != ' ') out += ' ';
    return;
  }
  out += c;
}

std::string trimmed_end(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string folded_name(std::string_view name) {
  std::string out;
  if (is_ascii(name)) {  // most names: no need for the Unicode tables
    for (char c : name) {
      append_folded_blanks(out, c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return trimmed_end(out);
  }
  // Case-folded first (ẞ -> ss, and the capital's marks), then taken apart
  // so that the marks can be dropped.
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
  if (U_FAILURE(status)) return std::string(name);
  std::vector<UChar> source;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
  const std::int32_t length = static_cast<std::int32_t>(name.size());
  for (std::int32_t at = 0; at < length;) {
    UChar32 c;
    U8_NEXT(bytes, at, length, c);
    if (c < 0) return std::string(name);
    UChar units[2];
    std::int32_t n = 0;
    U16_APPEND_UNSAFE(units, n, c);
    source.insert(source.end(), units, units + n);
  }
  auto run = [&](auto&& step, const std::vector<UChar>& in) {
    std::vector<UChar> result(in.size() * 3 + 16);
    UErrorCode s = U_ZERO_ERROR;
    std::int32_t n = step(in, result, &s);
    if (s == U_BUFFER_OVERFLOW_ERROR) {
      result.resize(static_cast<std::size_t>(n));
      s = U_ZERO_ERROR;
      n = step(in, result, &s);
    }
    if (U_FAILURE(s)) return std::optional<std::vector<UChar>>();
    result.resize(static_cast<std::size_t>(n));
    return std::optional<std::vector<UChar>>(std::move(result));
  };
  auto folded = run(
      [](const std::vector<UChar>& in, std::vector<UChar>& to, UErrorCode* s) {
        return u_strFoldCase(to.data(), static_cast<std::int32_t>(to.size()),
                             in.data(), static_cast<std::int32_t>(in.size()),
                             U_FOLD_CASE_DEFAULT, s);
      },
      source);
  if (!folded) return std::string(name);
  auto parts = run(
      [nfd](const std::vector<UChar>& in, std::vector<UChar>& to,
            UErrorCode* s) {
        return unorm2_normalize(nfd, in.data(),
                                static_cast<std::int32_t>(in.size()), to.data(),
                                static_cast<std::int32_t>(to.size()), s);
      },
      *folded);
  if (!parts) return std::string(name);
  const std::vector<UChar>& units = *parts;
  const std::int32_t count = static_cast<std::int32_t>(units.size());
  for (std::int32_t at = 0; at < count;) {
    UChar32 c;
    U16_NEXT(units.data(), at, count, c);
    if (u_charType(c) == U_NON_SPACING_MARK) continue;
    c = without_stroke(c);
    if (u_isUWhiteSpace(c)) {
      append_folded_blanks(out, ' ');
      continue;
    }
    char buffer[4];
    std::int32_t n = 0;
    U8_APPEND_UNSAFE(buffer, n, c);
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return trimmed_end(out);
}

}  // namespace lin
