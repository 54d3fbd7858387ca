#include "maintain/individual_choice.h"

#include "db/database.h"
#include "maintain/edit_operations.h"
#include "maintain/screen_rows.h"
#include "select/name_entry.h"
#include "state.h"

namespace lin {

int choose_individual(State& s) {
  const FamilyRead family = read_current_family();
  if (!family.ok) {
    show_message(s, family.message);
    return 0;
  }
  if (family.db.people.empty()) {
    show_message(s, "The Data Base is empty: ADD an individual first");
    return 0;
  }
  // The files may have changed since the tables were last loaded.
  load_database(s);
  s.settings.selected_person = 0;
  select_individual(s);
  return s.settings.selected_person;
}

}  // namespace lin
