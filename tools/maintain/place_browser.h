// The boxed list of places on rows 8-21 from which the form and PLACES
// choose one: number, text and how many records use it.
#pragma once

#include <string_view>
#include <vector>

#include "family/family_database.h"

namespace lin {

struct State;

struct PlaceChoice {
  bool chosen = false;  // false: left with Esc
  int place = 0;        // 0 when the new text was chosen
};

// Lists PLACES (numbers of DB's places) in a box, twelve rows at a time, with
// the first highlighted; a NEW_TEXT that is not empty is offered on a last
// line as a new place. Up and Down move the highlight (the list scrolls), Space
// chooses the line highlighted and leaves the box on the screen, Esc blanks
// rows 8-22. Row 25 holds the key legend meanwhile and is blanked after.
// REQUIRES: PLACES or NEW_TEXT is not empty.
PlaceChoice browse_places(State& s, const FamilyDatabase& db,
                          const std::vector<int>& places,
                          std::string_view new_text = "");

}  // namespace lin
