// MAINTENANCE's find of an individual by name: the charts' name entry and
// browser, with names matched as the package's other programs match them,
// without regard to case or accents when no name holds the text as typed.
// The chart module's own lookup keeps its rules.
#pragma once

#include <string>

namespace lin {

struct State;

// "Specify Name of Individual" in the line editor from selected_name, which
// keeps what the entry ends with, then find_by_name: selected_person
// becomes the individual chosen, or 0, and a choice puts their name in
// selected_name. Loads the database when nothing is loaded.
void select_by_name(State& s);

// The individual TEXT (code page 437) leads to, as the charts' lookup
// leads, but the browser steps through the names that contain TEXT as
// typed or, when none does, those that contain it with case and accents
// aside ("muller" for "Müller"). Returns the browser's choice, or 0 after
// the "Undefined ... " notice or, for the empty text, the continue prompt.
// REQUIRES: the database is loaded.
int find_by_name(State& s, const std::string& text);

}  // namespace lin
