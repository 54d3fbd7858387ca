// Names and places compared as a reader compares them: without regard to
// case or accents, so that "MÜLLER, Anna" and "Muller, anna" are the same
// name. The one folding of the package's own finds and of the store's
// folded names (the chart module's lookup keeps its own rules).
#pragma once

#include <string>
#include <string_view>

namespace lin {

// NAME (UTF-8) with its letters in their case-folded form and their marks
// taken away ("Łucja Żółć" -> "lucja zolc", "Straße" -> "strasse"), blanks
// run together and trimmed. Malformed UTF-8 is kept byte for byte.
std::string folded_name(std::string_view name);

}  // namespace lin
