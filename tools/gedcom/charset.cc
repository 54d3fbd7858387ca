#include "gedcom/charset.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <memory>

#include "console/cp437.h"
#include "console/text.h"
#include "console/utf8.h"
#include "gedcom/ansel.h"
#include "text/unicode_library.h"

namespace lin {

namespace {

// Code page 1252 at 0x80-0x9F; elsewhere it is Latin-1, the byte's own
// value. Undefined places read as U+FFFD.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

char32_t cp1252_char(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) return kCp1252High[b - 0x80];
  return b;
}

bool has_prefix(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// The value of the header's "1 CHAR" line, or "" when the header has none.
// Only the header is searched: it ends at the next line of level 0.
std::string header_char_value(std::string_view bytes) {
  std::size_t pos = 0;
  bool first = true;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) continue;
    line.remove_prefix(start);
    if (!first && line[0] == '0') return "";
    first = false;
    if (has_prefix(line, "1 CHAR ") || has_prefix(line, "1 CHAR\t")) {
      std::string_view value = line.substr(7);
      std::size_t value_end = value.find_last_not_of(" \t");
      return to_ascii_upper(value.substr(0, value_end + 1));
    }
  }
  return "";
}

bool has_non_ascii(std::string_view bytes) {
  for (unsigned char b : bytes) {
    if (b >= 0x80) return true;
  }
  return false;
}

std::string utf16_to_utf8(std::string_view bytes, bool big_endian) {
  std::string out;
  out.reserve(bytes.size() / 2 + bytes.size() / 8);
  auto unit = [&](std::size_t i) -> char32_t {
    auto hi = static_cast<unsigned char>(bytes[big_endian ? i : i + 1]);
    auto lo = static_cast<unsigned char>(bytes[big_endian ? i + 1 : i]);
    return char32_t{hi} << 8 | lo;
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 3 < bytes.size()) {
        char32_t low = unit(i + 2);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          put_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
          i += 2;
          continue;
        }
      }
      u = kReplacementCharacter;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      u = kReplacementCharacter;
    }
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else {
      put_utf8(out, u);
    }
  }
  if (i < bytes.size()) put_utf8(out, kReplacementCharacter);
  return out;
}

// UTF-8 that is not well-formed: every byte that breaks it is read as code
// page 1252, so that a file mixing the two loses nothing readable.
std::string repair_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    auto b = static_cast<unsigned char>(bytes[pos]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++pos;
      continue;
    }
    std::size_t start = pos;
    char32_t c = next_utf8(bytes, &pos);
    if (c == kReplacementCharacter && pos == start + 1) {
      put_utf8(out, cp1252_char(b));
    } else {
      out.append(bytes.substr(start, pos - start));
    }
  }
  return out;
}

std::string single_byte_to_utf8(std::string_view bytes, Charset charset) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (unsigned char b : bytes) {
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else if (charset == Charset::kCp437) {
      put_utf8(out, cp437_to_unicode(b));
    } else {
      put_utf8(out, cp1252_char(b));
    }
  }
  return out;
}

struct ConverterCloser {
  void operator()(UConverter* c) const {
    unicode_library().close_converter(c);
  }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter open_converter(const std::string& name) {
  UErrorCode status = U_ZERO_ERROR;
  Converter c(unicode_library().open_converter(name.c_str(), &status));
  if (U_FAILURE(status)) c.reset();
  return c;
}

// BYTES through CONVERTER, in blocks, the UTF-16 it gives written out as
// UTF-8. Bytes the set does not define read as U+FFFD.
std::string convert_to_utf8(std::string_view bytes, UConverter* converter) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  std::array<UChar, 1 << 14> units;
  const char* source = bytes.data();
  const char* source_end = bytes.data() + bytes.size();
  for (;;) {
    UChar* target = units.data();
    UErrorCode status = U_ZERO_ERROR;
    unicode_library().to_unicode(converter, &target,
                                 units.data() + units.size(), &source,
                                 source_end, nullptr, true, &status);
    auto length = static_cast<int32_t>(target - units.data());
    int32_t at = 0;
    while (at < length) {
      UChar32 c;
      U16_NEXT(units.data(), at, length, c);
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else {
        put_utf8(out, static_cast<char32_t>(c));
      }
    }
    if (status != U_BUFFER_OVERFLOW_ERROR) break;
  }
  return out;
}

bool is_own_label(const std::string& label) {
  static constexpr std::string_view kOwn[] = {
      "",       "UTF-8",    "UTF8",        "UNICODE",      "ANSEL",
      "IBMPC",  "IBM PC",   "IBM DOS",     "CP437",        "ANSI",
      "ASCII",  "US-ASCII", "ISO-8859-1",  "ISO8859-1",    "ISO_8859-1",
      "LATIN1", "LATIN-1",  "ISO-LATIN-1", "WINDOWS-1252", "CP1252",
      "WINDOWS"};
  for (std::string_view own : kOwn) {
    if (label == own) return true;
  }
  return false;
}

}  // namespace

std::string labelled_converter(const std::string& label) {
  if (is_own_label(label)) return "";
  Converter c = open_converter(label);
  if (!c || unicode_library().min_char_size(c.get()) != 1) return "";
  // The lines of the file must read as they stand: ASCII kept as it is.
  constexpr std::string_view kProbe =
      "0 HEAD\r\n1 CHAR @I1@ INDI /Name/ 12 MAR 1890 _-.,:;()";
  if (convert_to_utf8(kProbe, c.get()) != kProbe) return "";
  UErrorCode status = U_ZERO_ERROR;
  const char* name = unicode_library().converter_name(c.get(), &status);
  return U_SUCCESS(status) && name != nullptr ? std::string(name) : "";
}

namespace {

// The name of CHARSET as the import summary shows it ("UTF-8", "ANSEL"...);
// for kLabelled, "" (the decoded text names it).
std::string charset_name(Charset charset) {
  switch (charset) {
    case Charset::kUtf8:
      return "UTF-8";
    case Charset::kUtf16Le:
      return "UTF-16 LE";
    case Charset::kUtf16Be:
      return "UTF-16 BE";
    case Charset::kAnsel:
      return "ANSEL";
    case Charset::kCp1252:
      return "ANSI (code page 1252)";
    case Charset::kCp437:
      return "IBM PC (code page 437)";
    case Charset::kLabelled:
      return "";
  }
  return "";
}

// The character set of the file BYTES: a byte-order mark or the zero bytes
// of UTF-16 decide first; otherwise the header's CHAR value (UTF-8, ANSEL,
// ANSI, ASCII, IBMPC...), except that a file that is well-formed UTF-8 and
// holds characters beyond ASCII is read as UTF-8 whatever it is labelled,
// since that is what a mislabelled modern file almost always is. A label a
// standard converter knows (ISO-8859-2, MACINTOSH, WINDOWS-1250...) gives
// kLabelled. Without either, UTF-8 when well-formed, else the Windows code
// page 1252, which also reads the Latin-1 labels, ASCII and unknown ones.
Charset detect_charset(std::string_view bytes) {
  if (has_prefix(bytes, "\xEF\xBB\xBF")) return Charset::kUtf8;
  if (has_prefix(bytes, "\xFF\xFE")) return Charset::kUtf16Le;
  if (has_prefix(bytes, "\xFE\xFF")) return Charset::kUtf16Be;
  // Without a mark, UTF-16 shows as a zero byte beside the first digit.
  if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0') {
    return Charset::kUtf16Le;
  }
  if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0') {
    return Charset::kUtf16Be;
  }
  std::string label = header_char_value(bytes);
  if (label == "UTF-8" || label == "UTF8") return Charset::kUtf8;
  bool utf8 = is_valid_utf8(bytes);
  if (utf8 && has_non_ascii(bytes)) return Charset::kUtf8;
  if (label == "ANSEL") return Charset::kAnsel;
  if (label == "IBMPC" || label == "IBM PC" || label == "IBM DOS" ||
      label == "CP437") {
    return Charset::kCp437;
  }
  if (!labelled_converter(label).empty()) return Charset::kLabelled;
  if (label.empty() || label == "UNICODE") {
    return utf8 ? Charset::kUtf8 : Charset::kCp1252;
  }
  // ANSI, ASCII, the Windows and Latin-1 names and anything unknown: code
  // page 1252 reads all of them, ASCII included.
  return Charset::kCp1252;
}

}  // namespace

DecodedText::DecodedText(const DecodedText& other)
    : charset(other.charset),
      charset_label(other.charset_label),
      storage(other.storage),
      text(other.converted ? std::string_view(storage) : other.text),
      converted(other.converted),
      needs_conversion(other.needs_conversion) {}

DecodedText::DecodedText(DecodedText&& other) noexcept
    : charset(other.charset),
      charset_label(std::move(other.charset_label)),
      storage(std::move(other.storage)),
      text(other.converted ? std::string_view(storage) : other.text),
      converted(other.converted),
      needs_conversion(other.needs_conversion) {
  other.text = {};
  other.converted = false;
}

DecodedText& DecodedText::operator=(const DecodedText& other) {
  if (this != &other) *this = DecodedText(other);
  return *this;
}

DecodedText& DecodedText::operator=(DecodedText&& other) noexcept {
  if (this == &other) return *this;
  charset = other.charset;
  charset_label = std::move(other.charset_label);
  storage = std::move(other.storage);
  converted = other.converted;
  needs_conversion = other.needs_conversion;
  text = converted ? std::string_view(storage) : other.text;
  other.text = {};
  other.converted = false;
  return *this;
}

DecodedText detect_decoding(std::string_view bytes) {
  DecodedText out;
  out.charset = detect_charset(bytes);
  out.charset_label = out.charset == Charset::kLabelled
                          ? header_char_value(bytes)
                          : charset_name(out.charset);
  if (out.charset == Charset::kUtf8) {
    std::string_view body = bytes;
    if (has_prefix(body, "\xEF\xBB\xBF")) body.remove_prefix(3);
    if (is_valid_utf8(body)) {
      out.text = body;
      return out;
    }
  }
  out.needs_conversion = true;
  return out;
}

std::string decode_gedcom_part(std::string_view bytes, const DecodedText& how,
                               std::size_t from, std::size_t at_least,
                               std::size_t* next) {
  const std::size_t size = bytes.size();
  from = std::min(from, size);
  std::size_t end = size;
  std::size_t at = at_least < size - from ? from + at_least : size;
  bool utf16 =
      how.charset == Charset::kUtf16Le || how.charset == Charset::kUtf16Be;
  if (utf16) {
    bool big = how.charset == Charset::kUtf16Be;
    for (std::size_t i = at + (at - from) % 2; i + 1 < size; i += 2) {
      if (bytes[big ? i + 1 : i] == '\n' && bytes[big ? i : i + 1] == '\0') {
        end = i + 2;
        break;
      }
    }
  } else if (at < size) {
    std::size_t lf = bytes.find('\n', at);
    if (lf != std::string_view::npos) end = lf + 1;
  }
  *next = end;
  std::string_view part = bytes.substr(from, end - from);
  switch (how.charset) {
    case Charset::kUtf8:
      if (from == 0 && has_prefix(part, "\xEF\xBB\xBF")) part.remove_prefix(3);
      return repair_utf8(part);
    case Charset::kUtf16Le:
    case Charset::kUtf16Be: {
      bool big = how.charset == Charset::kUtf16Be;
      if (from == 0 && has_prefix(part, big ? "\xFE\xFF" : "\xFF\xFE")) {
        part.remove_prefix(2);
      }
      return utf16_to_utf8(part, big);
    }
    case Charset::kAnsel:
      return ansel_to_utf8(part);
    case Charset::kCp1252:
    case Charset::kCp437:
      return single_byte_to_utf8(part, how.charset);
    case Charset::kLabelled: {
      Converter c = open_converter(labelled_converter(how.charset_label));
      return c ? convert_to_utf8(part, c.get())
               : single_byte_to_utf8(part, Charset::kCp1252);
    }
  }
  return {};
}

DecodedText decode_gedcom(std::string_view bytes) {
  DecodedText out = detect_decoding(bytes);
  if (!out.needs_conversion) return out;
  std::size_t next = 0;
  out.storage = decode_gedcom_part(bytes, out, 0, bytes.size(), &next);
  out.converted = true;
  out.text = out.storage;
  return out;
}

}  // namespace lin
