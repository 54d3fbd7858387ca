#include "text/normal_form.h"

#include "console/utf8.h"
#include "text/unicode_library.h"
#include "text/utf16.h"

namespace lin {

namespace {

// Below U+0300 there is no mark and no letter that composes or comes apart.
bool below_marks(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0xCC) return false;  // a character from U+0300 on
  }
  return true;
}

}  // namespace

std::string composed_text(std::string_view text) {
  if (below_marks(text)) return valid_utf8(text);
  const UnicodeLibrary& unicode = unicode_library();
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unicode.nfc_instance(&status);
  if (U_FAILURE(status)) return valid_utf8(text);
  const std::u16string in = to_utf16(text);
  std::u16string out(in.size(), u'\0');
  int32_t length = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Most texts are no longer composed; the few letters that are (those
    // excluded from composition) are told by an overflow.
    status = U_ZERO_ERROR;
    length = unicode.normalize(nfc, in.data(), static_cast<int32_t>(in.size()),
                               out.data(), static_cast<int32_t>(out.size()),
                               &status);
    if (status != U_BUFFER_OVERFLOW_ERROR) break;
    out.resize(static_cast<std::size_t>(length));
  }
  if (U_FAILURE(status)) return valid_utf8(text);
  out.resize(static_cast<std::size_t>(length));
  return from_utf16(out);
}

}  // namespace lin
