#include "maintain/individual_choice.h"

#include "db/database.h"
#include "maintain/edit_operations.h"
#include "maintain/name_find.h"
#include "maintain/screen_rows.h"
#include "state.h"

namespace lin {

ChosenIndividual choose_individual(State& s) {
  const FamilyRead family = read_current_family();
  if (!family.ok) {
    show_message(s, family.message);
    return {};
  }
  if (family.db.people.empty()) {
    show_message(s, "The Data Base is empty: ADD an individual first");
    return {};
  }
  // The files may have changed since the tables were last loaded.
  load_database(s);
  s.settings.selected_person = 0;
  select_by_name(s);
  ChosenIndividual chosen;
  chosen.n = s.settings.selected_person;
  if (chosen.n == 0) return {};
  FamilyRead now = read_current_family();
  const std::string& shown = name_of(s.people, chosen.n);
  if (!now.ok || individual_name(now.db, chosen.n) != shown) {
    show_message(s, now.ok ? "Another program changed the Data Base: record " +
                                 three_digits(chosen.n) + " no longer holds " +
                                 shown
                           : now.message);
    return {};
  }
  chosen.db = std::move(now.db);
  return chosen;
}

}  // namespace lin
