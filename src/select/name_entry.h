// Choosing whom a chart is about: SELECT, GENERATIONS and the name lookup.
#pragma once

#include <string>

namespace lin {

struct State;

// "Specify Name of Individual": sets selected_person and selected_name (in
// partial_name_mode only selected_name). Loads the database when needed.
void select_individual(State& s);

// "Specify Number of Generations": edits generations_text until it holds a
// number above 0 or the user presses Esc.
void enter_generations(State& s);

// The individual the typed TEXT leads to, through the browser; 0 (after a
// notice) when it names nobody or the user leaves the browser.
int find_individual(State& s, const std::string& text);

}  // namespace lin
