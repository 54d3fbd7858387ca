// Choosing the individual a MAINTENANCE action is about, as SELECT does in
// the charts.
#pragma once

#include "family/family_database.h"

namespace lin {

struct State;

// The individual chosen, and the database the screen read when it opened,
// which the browser showed: what the action's save is made onto.
struct ChosenIndividual {
  int n = 0;
  FamilyDatabase db;
};

// Reads the database once (read_screen_family), then the name entry on rows
// 3 and 4, the lookup and the browser: the record number chosen with Space,
// or 0 (Esc, nobody found, a notice that the database is empty or
// unreadable). A change another program makes meanwhile is found by the
// save. After a choice the browser's box still shows the individual on rows
// 8-13.
ChosenIndividual choose_individual(State& s);

}  // namespace lin
