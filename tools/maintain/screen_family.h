// The family database as one MAINTENANCE screen reads it when it opens: the
// family model its save is made onto, and the person tables its name entry
// and browser walk, both from the one read of the pair.
#pragma once

#include "maintain/edit_operations.h"

namespace lin {

struct State;

// Reads the database of the current folder once, as one pair
// (open_database_pair; missing files are not made): the model in the
// answer, and files 1 and 2 of S with the person tables loaded from them
// (load_person_tables, after redrawing the menu choice). An unreadable
// database answers ok false with the reason; an unreadable or empty one
// leaves the tables empty and the files closed.
FamilyRead read_screen_family(State& s);

}  // namespace lin
