// Text of any script spelled in Latin letters by ICU's transliterators, for
// the scripts code page 437 cannot show and the package's own tables do not
// spell (Han, kana, Hangul, Arabic, Hebrew, Indic, Thai, Armenian ...).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lin {

// UTF-8 TEXT in Latin letters, as ASCII as ICU can make it ("王 小明" ->
// "Wang Xiao Ming"): each word of a script without capitals begins with one,
// as a name does. What ICU leaves (an emoji) is left as it was. Nothing when
// ICU's transliterators cannot be had.
std::optional<std::string> latin_spelling(std::string_view text);

}  // namespace lin
