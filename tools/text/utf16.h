// UTF-16, the encoding ICU's functions take and give, to and from the UTF-8
// the package holds.
#pragma once

#include <string>
#include <string_view>

namespace lin {

// TEXT (UTF-8) in UTF-16; a malformed byte becomes U+FFFD.
std::u16string to_utf16(std::string_view text);

// TEXT (UTF-16) in UTF-8; a lone surrogate becomes U+FFFD.
std::string from_utf16(std::u16string_view text);

}  // namespace lin
