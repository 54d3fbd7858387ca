#include "db/database.h"

#include "state.h"

namespace lin {

void load_database(State&) {}
bool check_run_ready(State&) { return false; }
void show_empty_database_notice(State&) {}
void show_select_first_notice(State&) {}
PersonRecord read_person_record(State&, long) { return PersonRecord{}; }

}  // namespace lin
