// Names compared as a reader compares them: without regard to case or to
// accents, so that "MÜLLER, Anna" and "Muller, anna" are the same name.
#pragma once

#include <string>
#include <string_view>

namespace lin {

// NAME (UTF-8) with its letters in their case-folded form and their marks
// taken away ("Łucja Żółć" -> "lucja zolc", "Straße" -> "strasse"), blanks
// run together and trimmed. Malformed UTF-8 is kept byte for byte.
std::string folded_name(std::string_view name);

}  // namespace lin
