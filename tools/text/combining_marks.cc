// The composition data is the Unicode character database as ICU ships it:
// canonical pairs for composing, raw decompositions for taking apart. Below
// the first combining mark (U+0300) and the first letter made of one
// (U+00C0) nothing composes or comes apart, and ICU is not asked.
#include "text/combining_marks.h"

#include "text/unicode_library.h"

namespace lin {

namespace {

constexpr char32_t kFirstCombiningMark = 0x300;
constexpr char32_t kFirstMarkedLetter = 0xC0;

const UNormalizer2* nfc() {
  static const UNormalizer2* n = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* got = unicode_library().nfc_instance(&status);
    return U_SUCCESS(status) ? got : nullptr;
  }();
  return n;
}

}  // namespace

char32_t compose_mark(char32_t base, char32_t mark) {
  if (!is_combining_mark(mark) || nfc() == nullptr) return 0;
  UChar32 composed = unicode_library().compose_pair(
      nfc(), static_cast<UChar32>(base), static_cast<UChar32>(mark));
  return composed < 0 ? 0 : static_cast<char32_t>(composed);
}

MarkedParts split_mark(char32_t letter) {
  if (letter < kFirstMarkedLetter || nfc() == nullptr) return {letter, 0};
  UChar parts[8];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = unicode_library().raw_decomposition(
      nfc(), static_cast<UChar32>(letter), parts, 8, &status);
  if (U_FAILURE(status) || length <= 0) return {letter, 0};
  // Only a letter and one mark after it: singletons (the Angstrom sign) and
  // syllables built of letters stay whole.
  int32_t at = 0;
  UChar32 base;
  UChar32 mark;
  U16_NEXT(parts, at, length, base);
  if (at >= length) return {letter, 0};
  U16_NEXT(parts, at, length, mark);
  if (at != length || !is_combining_mark(static_cast<char32_t>(mark))) {
    return {letter, 0};
  }
  return {static_cast<char32_t>(base), static_cast<char32_t>(mark)};
}

bool is_combining_mark(char32_t c) {
  if (c < kFirstCombiningMark || c > 0x10FFFF) return false;
  int32_t category = unicode_library().char_type(static_cast<UChar32>(c));
  return category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK;
}

}  // namespace lin
