// Choosing whom a chart is about: SELECT, GENERATIONS and the name lookup.
#pragma once

#include <string>

namespace lin {

struct State;

// "Specify Name of Individual" in the line editor, starting from
// selected_name, which keeps whatever the entry ends with. Loads the database
// when nothing is loaded (an empty one gives its notice and nothing else).
// After Enter the text is looked up: selected_person becomes the individual
// chosen, or 0, and a choice puts that individual's person_name in
// selected_name. Esc leaves selected_person alone. In partial_name_mode rows
// 8-10 are blanked first and the text is taken as it stands, without lookup.
void select_individual(State& s);

// "Specify Number of Generations": edits generations_text until it holds a
// number above 0 ("Invalid Generation number ... " otherwise) or the user
// presses Esc, which keeps the text as typed.
void enter_generations(State& s);

// The individual TEXT leads to. A text whose value, rounded, is a number from
// 1 to person_count opens the browser on that individual, stepping through
// everyone; any other text opens it on the names containing TEXT. Returns the
// browser's choice, or 0 after the "Undefined ... " notice (no name contains
// the text, or a number above person_count) or, for the empty text, after the
// bare continue prompt.
// REQUIRES: the database is loaded.
int find_individual(State& s, const std::string& text);

}  // namespace lin
