// Text for the screen: UTF-8 turned into the single-byte code page 437 the
// charts show. Characters the code page has are kept (é, ü, ñ, ß); other
// Latin letters lose their marks ("Łódź" -> "Lódz"); Greek and Cyrillic are
// spelled in Latin letters by our own tables, every other script by ICU's
// transliterators ("王 小明" -> "Wang Xiao Ming"); what none spells (an
// emoji) becomes "?".
#pragma once

#include <cstddef>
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

// The record form of TEXT: as the chart files hold it, in code page 437
// and at most WIDTH characters (26 for a name, 20 for a place), and
// whether that cut it.
struct RecordForm {
  std::string text;
  bool cut = false;
};
RecordForm record_form(std::string_view text, std::size_t width);

// True when TEXT holds no letter of a script other than Latin, so that its
// own spelling can be shown (perhaps without some marks).
bool has_latin_form(std::string_view text);

}  // namespace lin
