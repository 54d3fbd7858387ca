// Place names as the place file holds them: 20 characters of code page 437.
#pragma once

#include <string>
#include <string_view>

namespace lin {

struct PlaceText {
  std::string text;  // at most 20 characters; "" when no place is given
  int unknown = 0;   // characters that became "?"
};

// The record text of the GEDCOM place VALUE ("Town, County, State,
// Country"): its first part, then each further part that still fits,
// joined by ", ", so that a long place keeps its town and, often, its
// country ("Springfield, USA"). Empty parts are skipped; a first part
// longer than 20 characters is cut.
PlaceText place_text(std::string_view value);

}  // namespace lin
