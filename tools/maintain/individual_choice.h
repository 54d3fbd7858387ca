// Choosing the individual a MAINTENANCE action is about, as SELECT does in
// the charts.
#pragma once

#include "family/family_database.h"

namespace lin {

struct State;

// The individual chosen, and the database as read once the choice was
// made: what the action's save is checked against.
struct ChosenIndividual {
  int n = 0;
  FamilyDatabase db;
};

// Loads the person tables afresh, then the name entry on rows 3 and 4, the
// lookup and the browser: the record number chosen with Space, or 0 (Esc,
// nobody found, a notice that the database is empty or unreadable, or that
// another program changed the record while the browser showed it). After a
// choice the browser's box still shows the individual on rows 8-13.
ChosenIndividual choose_individual(State& s);

}  // namespace lin
