// The composition data is the Unicode character database as ICU ships it:
// canonical pairs for composing, raw decompositions for taking apart.
#include "gedcom/combining_marks.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

namespace lin {

namespace {

const UNormalizer2* nfc() {
  static const UNormalizer2* n = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* got = unorm2_getNFCInstance(&status);
    return U_SUCCESS(status) ? got : nullptr;
  }();
  return n;
}

}  // namespace

char32_t compose_mark(char32_t base, char32_t mark) {
  if (nfc() == nullptr || !is_combining_mark(mark)) return 0;
  UChar32 composed = unorm2_composePair(nfc(), static_cast<UChar32>(base),
                                        static_cast<UChar32>(mark));
  return composed < 0 ? 0 : static_cast<char32_t>(composed);
}

MarkedParts split_mark(char32_t letter) {
  if (nfc() == nullptr) return {letter, 0};
  UChar parts[8];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = unorm2_getRawDecomposition(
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
  if (c > 0x10FFFF) return false;
  int32_t category = u_charType(static_cast<UChar32>(c));
  return category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK;
}

}  // namespace lin
