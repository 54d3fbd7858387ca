// ICU, for the Unicode data (compositions, character categories, case
// folding) and the
// named character-set converters: opened the first time a character needs
// it, so that a program that converts nothing, or only ASCII and the
// letters code page 437 holds, never loads it. Its headers give the types,
// the library's name and its versioned symbols.
#pragma once

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unorm2.h>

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
  decltype(&u_charType) char_type;
  decltype(&u_foldCase) fold_case;
};

// The library's functions, opened on the first call. Throws FatalError
// naming the library when it cannot be opened.
const UnicodeLibrary& unicode_library();

}  // namespace lin
