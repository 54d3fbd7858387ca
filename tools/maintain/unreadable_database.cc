// A database that cannot be read is never edited: its problem stands on row
// 25 while the bar offers only a new import.
#include "console/screen_writing.h"
#include "maintain/edit_operations.h"
#include "maintain/maintenance_screens.h"
#include "state.h"

namespace lin {

bool show_unreadable_database(State& s) {
  const FamilyRead family = read_current_family();
  if (family.ok) return false;
  const std::string_view lead = "Cannot edit:";
  blank_rows(s.screen, 25, 25);
  s.screen.move_cursor(25, 1);
  s.screen.set_colours(0, 7);
  s.screen.put_text(lead);
  s.screen.set_colours(7, 0);
  s.screen.put_text(" " + family.message.substr(0, 78 - lead.size()));
  return true;
}

}  // namespace lin
