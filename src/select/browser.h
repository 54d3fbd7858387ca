// The boxed individual browser on rows 8-13: one individual at a time, with
// TOP OF DATA and BOTTOM OF DATA markers between the last match and the first.
#pragma once

#include <string>
#include <vector>

namespace lin {

struct State;

// Draws the box, its labels and the key legend on row 25, then shows the
// first individual from FIRST on whose person_name contains SEARCH_TEXT (an
// empty text matches everyone). Down and Up step to the next or previous
// match around the circle TOP marker, 1..person_count, BOTTOM marker; other
// keys are dropped. Space returns the individual shown (0 on a marker) and
// leaves the box on the screen; Esc returns 0 and blanks rows 8-14. Row 25 is
// blanked in columns 1-79 either way. Each page is read from the individual's
// record in the individuals file.
// REQUIRES: the database is loaded.
int browse_individuals(State& s, const std::string& search_text, int first = 1);

// The same over the individuals MARKED holds true for (indexed 1 to
// person_count; a shorter MARKED leaves the rest out): for the finds of the
// package's other programs, whose rules for a match are their own.
int browse_marked_individuals(State& s, const std::vector<bool>& marked,
                              int first = 1);

}  // namespace lin
