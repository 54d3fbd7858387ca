// Choosing the individual a MAINTENANCE action is about, as SELECT does in
// the charts.
#pragma once

namespace lin {

struct State;

// Loads the person tables afresh, then the name entry on rows 3 and 4, the
// lookup and the browser: the record number chosen with Space, or 0 (Esc,
// nobody found, or a notice that the database is empty or unreadable). After
// a choice the browser's box still shows the individual on rows 8-13.
int choose_individual(State& s);

}  // namespace lin
