// ICU, for the Unicode data (compositions, normal forms, character
// categories, case folding), the named character-set converters and the
// transliterators that spell other scripts in Latin letters: each of its two
// libraries opened the first time a character needs it, so that a program
// that converts nothing, or only ASCII and the letters code page 437 holds,
// never loads it. Its headers give the types, the libraries' names and
// their versioned symbols.
#pragma once

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unorm2.h>
#include <unicode/utrans.h>

namespace lin {

struct UnicodeLibrary {
  decltype(&ucnv_open) open_converter;
  decltype(&ucnv_close) close_converter;
  decltype(&ucnv_toUnicode) to_unicode;
  decltype(&ucnv_getMinCharSize) min_char_size;
  decltype(&ucnv_getName) converter_name;
  decltype(&unorm2_getNFCInstance) nfc_instance;
  decltype(&unorm2_composePair) compose_pair;
  decltype(&unorm2_getRawDecomposition) raw_decomposition;
  decltype(&unorm2_normalize) normalize;
  decltype(&u_charType) char_type;
  decltype(&u_foldCase) fold_case;
};

// The library's functions, opened on the first call. Throws FatalError
// naming the library when it cannot be opened.
const UnicodeLibrary& unicode_library();

// The transliterators, from ICU's i18n library.
struct TransformLibrary {
  decltype(&utrans_openU) open;
  decltype(&utrans_transUChars) transform;
  decltype(&utrans_close) close;
};

// The transliterators' functions, opened on the first call; null when the
// library or one of them cannot be found (the caller then does without).
const TransformLibrary* transform_library();

}  // namespace lin
