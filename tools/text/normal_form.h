// Text kept as typed, in one form: Unicode's composed normal form (NFC), so
// that a letter typed as one character or as a letter and a mark is stored,
// found and compared as the same text.
#pragma once

#include <string>
#include <string_view>

namespace lin {

// UTF-8 TEXT in NFC ("e" and a combining acute become "é"). Text with no
// character from U+0300 on is already so, and ICU is not asked; a malformed
// byte becomes U+FFFD.
std::string composed_text(std::string_view text);

}  // namespace lin
