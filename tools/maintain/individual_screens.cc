// ADD, CHANGE and MARRIAGE: choosing the individual, then the form.
#include <string>

#include "db/person_record.h"
#include "maintain/edit_form.h"
#include "maintain/edit_operations.h"
#include "maintain/individual_choice.h"
#include "maintain/maintenance_screens.h"
#include "maintain/screen_family.h"
#include "maintain/screen_rows.h"
#include "maintain/store_saves.h"
#include "state.h"

namespace lin {

void add_screen(State& s) {
  FamilyRead family = read_screen_family(s);
  if (!family.ok) {
    show_message(s, family.message);
    return;
  }
  // Over a family store the view's 999 records do not bound the family.
  if (static_cast<int>(family.db.people.size()) >= kMaxIndividuals &&
      !folder_has_store()) {
    show_message(s, "The Data Base holds " + std::to_string(kMaxIndividuals) +
                        " records, no room for more");
    return;
  }
  run_edit_form(s, FormPurpose::kAdd, 0, &family.db);
  blank_work_area(s);
}

void change_screen(State& s) {
  const ChosenIndividual chosen = choose_individual(s);
  if (chosen.n != 0)
    run_edit_form(s, FormPurpose::kChange, chosen.n, &chosen.db);
  blank_work_area(s);
}

void marriage_screen(State& s) {
  const ChosenIndividual chosen = choose_individual(s);
  const int n = chosen.n;
  if (n != 0) {
    const FamilyDatabase& db = chosen.db;
    if (static_cast<int>(db.people.size()) >= kMaxIndividuals &&
        !folder_has_store()) {
      show_message(s, "The Data Base holds " + std::to_string(kMaxIndividuals) +
                          " records, no room for more");
    } else if (static_cast<int>(individual_records(db, n).size()) >=
               kMaxMarriageRecords) {
      show_message(s, individual_name(db, n) + " has " +
                          std::to_string(kMaxMarriageRecords) +
                          " records, the most one individual may have");
    } else {
      run_edit_form(s, FormPurpose::kMarriage, n, &db);
    }
  }
  blank_work_area(s);
}

}  // namespace lin
