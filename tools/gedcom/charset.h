// The character set of a GEDCOM file: found from its byte-order mark, the
// pattern of its first bytes or its header's CHAR line, and decoded to UTF-8,
// the one form the rest of the importer reads.
#pragma once

#include <string>
#include <string_view>

namespace lin {

enum class Charset {
  kUtf8,
  kUtf16Le,
  kUtf16Be,
  kAnsel,
  kCp1252,
  kCp437,
  kLabelled,  // another character set, read by the converter its label names
};

// The standard converter's name for the character set LABEL names
// ("ISO-8859-2", "macintosh", "windows-1250"), or "" when no converter
// knows it or it is not a single- or multi-byte set that keeps ASCII as it
// is. The labels the importer reads itself (ANSEL, ANSI, ASCII, IBMPC, the
// Latin-1 names, UTF-8, UNICODE) are not looked up.
std::string labelled_converter(const std::string& label);

// The decoded text: either a view into the caller's bytes or text of its
// own. Copies and moves keep TEXT pointing into their own storage, since a
// short converted text lives inside the string object itself.
struct DecodedText {
  DecodedText() = default;
  DecodedText(const DecodedText& other);
  DecodedText(DecodedText&& other) noexcept;
  DecodedText& operator=(const DecodedText& other);
  DecodedText& operator=(DecodedText&& other) noexcept;

  Charset charset = Charset::kUtf8;
  std::string charset_label;      // the summary's name of the character set
  std::string storage;            // holds the text when it had to be converted
  std::string_view text;          // UTF-8, without a byte-order mark
  bool converted = false;         // TEXT is STORAGE
  bool needs_conversion = false;  // the bytes are not well-formed UTF-8
};

// How BYTES are to be read: the character set (found as detect_charset in
// charset.cc says) and its label, and for well-formed UTF-8 the text itself
// (a view into BYTES). Otherwise TEXT is
// empty and needs_conversion is set: decode_gedcom_part gives the text.
DecodedText detect_decoding(std::string_view bytes);

// The text of BYTES decoded as HOW (from detect_decoding) says, one part at
// a time: from byte FROM up to the first line end at or after FROM +
// AT_LEAST, or to the end. *NEXT is where the next part begins. The part at
// 0 loses its byte-order mark. Every part ends at a line end, so that no
// character, and no mark waiting for its letter, is split.
std::string decode_gedcom_part(std::string_view bytes, const DecodedText& how,
                               std::size_t from, std::size_t at_least,
                               std::size_t* next);

// BYTES decoded to UTF-8. When BYTES already is UTF-8 the text is a view
// into BYTES, which must then outlive the result. A byte that breaks UTF-8
// is read as code page 1252; a broken UTF-16 unit becomes U+FFFD.
DecodedText decode_gedcom(std::string_view bytes);

}  // namespace lin
