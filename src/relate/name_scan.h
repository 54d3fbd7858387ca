// The scan for every name that contains a typed text.
#pragma once

namespace lin {

struct State;

// The SCAN report: every individual 1..person_count whose person_name
// contains selected_name (bytes compared exactly; an empty name contains
// nothing), in number order, as 27 blanks and the name, under the title
// "NAMES Containing '" text "'". Only when nothing is loaded does it call
// check_run_ready (which loads the database), stopping when that says no.
// Waits for Esc after the last line and clears the screen.
void partial_name_scan(State& s);

}  // namespace lin
