// The fingerprint of the chart view that the store's view_stamp keeps
// (store_meta.h): a program that finds LNACLE.DB1 and LNACLE.DB2 with
// another fingerprint knows that the store did not write them last.
#pragma once

#include <string>
#include <string_view>

namespace lin {

// 64-bit FNV-1a over the length of INDIVIDUALS (8 bytes, little end first),
// INDIVIDUALS and PLACES, the bytes of the two files: 16 hexadecimal
// digits, small letters.
std::string view_fingerprint(std::string_view individuals,
                             std::string_view places);

}  // namespace lin
