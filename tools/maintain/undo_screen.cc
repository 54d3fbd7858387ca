// UNDO: the last saved change taken back, after a question that names it.
#include "maintain/edit_operations.h"
#include "maintain/maintenance_screens.h"
#include "maintain/message_text.h"
#include "maintain/screen_menu.h"
#include "maintain/screen_rows.h"
#include "state.h"

namespace lin {

void undo_screen(State& s) {
  const UndoInfo undo = undo_info();
  if (!undo.problem.empty()) {
    show_message(s, undo.problem);
    return;
  }
  if (undo.depth == 0) {
    show_message(s, "No saved change to take back");
    return;
  }
  // Row 4 holds 60 columns; a change that names two people or renumbers
  // records is spelt out whole above the question.
  write_lines(s, 7, 8, "The last saved change: " + undo.change);
  if (ask_no_yes(s, "Keep the Change", "Take Back: " + undo.change)) {
    const ChangeResult r = undo_change(&undo.seen);
    show_message(s, as_sentence(r.message));
    if (!r.warning.empty()) show_message(s, "Taken back, but " + r.warning);
  }
  blank_below_titles(s);
}

}  // namespace lin
