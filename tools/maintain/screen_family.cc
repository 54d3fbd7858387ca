#include "maintain/screen_family.h"

#include "console/fatal_error.h"
#include "db/database.h"
#include "db/database_files.h"
#include "db/database_pair.h"
#include "maintain/store_saves.h"
#include "shell/menu_engine.h"
#include "state.h"

namespace lin {

FamilyRead read_screen_family(State& s) {
  FamilyRead r;
  try {
    open_database_pair(kDatabaseStem, s.individuals_file, s.place_file, false);
    r.db = family_from_files(s.individuals_file, s.place_file);
    r.ok = true;
    remember_view_map(r.db);
  } catch (const FamilyFileError& e) {
    r.message = e.what();
  } catch (const FatalError& e) {
    r.message = e.what();
  }
  if (!r.ok || r.db.people.empty()) {
    s.people = PersonTables{};
    s.individuals_file.close();
    s.place_file.close();
    return r;
  }
  redraw_menu_choice(s);
  load_person_tables(s);
  return r;
}

}  // namespace lin
