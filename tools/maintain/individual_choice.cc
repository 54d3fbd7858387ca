#include "maintain/individual_choice.h"

#include "maintain/name_find.h"
#include "maintain/screen_family.h"
#include "maintain/screen_rows.h"
#include "state.h"

namespace lin {

ChosenIndividual choose_individual(State& s) {
  FamilyRead family = read_screen_family(s);
  if (!family.ok) {
    show_message(s, family.message);
    return {};
  }
  if (family.db.people.empty()) {
    show_message(s, "The Data Base is empty: ADD an individual first");
    return {};
  }
  s.settings.selected_person = 0;
  select_by_name(s);
  ChosenIndividual chosen;
  chosen.n = s.settings.selected_person;
  if (chosen.n == 0) return {};
  chosen.db = std::move(family.db);
  return chosen;
}

}  // namespace lin
