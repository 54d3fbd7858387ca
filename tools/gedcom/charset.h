// The character set of a GEDCOM file: found from its byte-order mark, the
// pattern of its first bytes or its header's CHAR line, and decoded to UTF-8,
// the one form the rest of the importer reads.
#pragma once

#include <string>
#include <string_view>

namespace lin {

enum class Charset { kUtf8, kUtf16Le, kUtf16Be, kAnsel, kCp1252, kCp437 };

// The name of CHARSET as the import summary shows it ("UTF-8", "ANSEL"...).
std::string charset_name(Charset charset);

// The character set of the file BYTES: a byte-order mark or the zero bytes
// of UTF-16 decide first; otherwise the header's CHAR value (UTF-8, ANSEL,
// ANSI, ASCII, IBMPC...), except that a file that is well-formed UTF-8 and
// holds characters beyond ASCII is read as UTF-8 whatever it is labelled,
// since that is what a mislabelled modern file almost always is. Without
// either, UTF-8 when well-formed, else the Windows code page 1252.
Charset detect_charset(std::string_view bytes);

struct DecodedText {
  Charset charset = Charset::kUtf8;
  std::string storage;    // holds the text when it had to be converted
  std::string_view text;  // UTF-8, without a byte-order mark
};

// BYTES decoded to UTF-8. When BYTES already is UTF-8 the text is a view
// into BYTES, which must then outlive the result. A byte that breaks UTF-8
// is read as code page 1252; a broken UTF-16 unit becomes U+FFFD.
DecodedText decode_gedcom(std::string_view bytes);

}  // namespace lin
