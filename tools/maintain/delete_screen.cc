// DELETE: one marriage record, or the individual with every record.
#include <array>
#include <string>

#include "maintain/edit_operations.h"
#include "maintain/individual_choice.h"
#include "maintain/maintenance_screens.h"
#include "maintain/message_text.h"
#include "maintain/screen_menu.h"
#include "maintain/screen_rows.h"
#include "state.h"

namespace lin {

void delete_screen(State& s) {
  const ChosenIndividual chosen = choose_individual(s);
  const int n = chosen.n;
  if (n == 0) {
    blank_work_area(s);
    return;
  }
  const FamilyDatabase& db = chosen.db;
  const std::string who = three_digits(n) + " " + individual_name(db, n);
  const std::vector<int> records = individual_records(db, n);
  const int count = static_cast<int>(records.size());

  DeleteScope scope = DeleteScope::kIndividual;
  std::string question = "Delete " + who;
  if (count > 1) {
    int position = 1;
    while (position <= count && records[position - 1] != n) ++position;
    const std::string record_text = "Only This Marriage Record, " +
                                    std::to_string(position) + " of " +
                                    std::to_string(count);
    const std::string all_text =
        "The Individual with All " + std::to_string(count) + " Records";
    const std::array<MenuPair, 3> text = {{
        {"RECORD", record_text},
        {"INDIVIDUAL", all_text},
        {"QUIT", "Return to MAINTENANCE Menu"},
    }};
    switch (run_screen_menu(s, text)) {
      case 1:
        scope = DeleteScope::kRecord;
        question = "Delete Marriage Record " + who;
        break;
      case 2:
        question += ", All " + std::to_string(count) + " Records";
        break;
      default:
        blank_below_titles(s);
        return;
    }
  }
  if (ask_no_yes(s, "Keep the Individual", question)) {
    // Only the individual shown goes: a record another program has changed
    // since is refused.
    show_message(s, as_sentence(delete_person(n, scope, &db).message));
  }
  blank_below_titles(s);
}

}  // namespace lin
