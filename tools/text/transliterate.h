// Text for the screen: UTF-8 turned into the single-byte code page 437 the
// charts show. Characters the code page has are kept (é, ü, ñ, ß); other
// Latin letters lose their marks ("Łódź" -> "Lódz"); Greek and Cyrillic are
// spelled in Latin letters; what is left becomes "?".
#pragma once

#include <string>
#include <string_view>

namespace lin {

struct Cp437Text {
  std::string text;  // code page 437 bytes, never a control character
  int unknown = 0;   // characters that became "?"
};

// TEXT (UTF-8) in code page 437. Control characters and line ends become
// blanks; invisible formatting characters and stray marks are dropped.
Cp437Text transliterate(std::string_view text);

// True when TEXT holds no letter of a script other than Latin, so that its
// own spelling can be shown (perhaps without some marks).
bool has_latin_form(std::string_view text);

}  // namespace lin
