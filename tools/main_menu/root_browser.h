// IMPORT's choice of the individual at the centre of the view, when the file
// holds more than the database can keep: a boxed list of the file's
// individuals.
#pragma once

#include <vector>

#include "gedcom/import.h"

namespace lin {

struct State;

// Lists PEOPLE (name, birth year, identifier) in a box on rows 6-22, sixteen
// at a time, under a heading that says how many the file holds, with the
// first (the import's own choice) highlighted. Up, Down, PgUp, PgDn, Home and
// End move the highlight; letters typed jump to the first name that begins
// with them, without regard to case or accents (shown on the box's bottom
// edge; Backspace takes one back, an arrow starts again); Space or Enter
// chooses. Returns the index chosen, or -1 for Esc. Row 25 holds the key
// legend meanwhile; rows 6-22 and 25 are blanked after.
// REQUIRES: PEOPLE is not empty.
int browse_root_candidates(State& s, const std::vector<RootCandidate>& people,
                           long file_individuals);

}  // namespace lin
