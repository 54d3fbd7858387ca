// PLACES: every place in the browser; the one chosen renamed for everyone
// who uses it, or merged into another.
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/screen_writing.h"
#include "maintain/edit_operations.h"
#include "maintain/maintenance_screens.h"
#include "maintain/message_text.h"
#include "maintain/place_browser.h"
#include "maintain/screen_menu.h"
#include "maintain/screen_rows.h"
#include "select/field_editor.h"
#include "state.h"

namespace lin {
namespace {

void rename_chosen(State& s, const FamilyDatabase& db, int place) {
  const std::string old_text = place_name(db, place);
  draw_heading(s, "RENAME",
               "  New Text for Place " + three_digits(place) + " " + old_text,
               "");
  const FieldPlace entry{.row = 4,
                         .column = 1,
                         .width = kPlaceRecordLength,
                         .room = kPlaceRecordLength - old_text.size()};
  const FieldEntry typed = edit_field(s, entry, old_text);
  if (typed.key == kEsc || typed.text == old_text) return;
  if (typed.text.empty()) {
    show_message(s, "A place needs a text");
    return;
  }
  if (ask_no_yes(s, "Keep the Old Text", "Rename to " + typed.text)) {
    show_message(s, as_sentence(rename_place(place, typed.text, &db).message));
  }
}

void merge_chosen(State& s, const FamilyDatabase& db, int place) {
  std::vector<int> others;
  for (int p = 1; p <= static_cast<int>(db.places.size()); ++p) {
    if (p != place) others.push_back(p);
  }
  if (others.empty()) {
    show_message(s, "There is no other place to merge it into");
    return;
  }
  blank_rows(s.screen, 6, 24);
  draw_heading(s, "MERGE",
               "  Place " + three_digits(place) + " " + place_name(db, place) +
                   " into ...",
               "Choose the place that takes its place");
  const PlaceChoice into = browse_places(s, db, others);
  if (!into.chosen) return;
  const std::string question = "Merge into " + three_digits(into.place) + " " +
                               place_name(db, into.place);
  if (ask_no_yes(s, "Keep Both Places", question)) {
    show_message(s, as_sentence(merge_place(place, into.place, &db).message));
  }
}

}  // namespace

void places_screen(State& s) {
  const FamilyRead family = read_current_family();
  if (!family.ok || family.db.places.empty()) {
    show_message(s, family.ok ? "No places are recorded" : family.message);
    return;
  }
  const FamilyDatabase& db = family.db;
  std::vector<int> all(db.places.size());
  std::iota(all.begin(), all.end(), 1);
  const PlaceChoice chosen = browse_places(s, db, all);
  if (chosen.chosen) {
    const std::string number = three_digits(chosen.place);
    const std::string rename_text =
        "Give Place " + number + " a New Text for Everyone Who Uses It";
    const std::string merge_text =
        "Move Every Use of Place " + number + " to Another Place";
    const std::array<MenuPair, 3> text = {{
        {"RENAME", rename_text},
        {"MERGE", merge_text},
        {"QUIT", "Return to MAINTENANCE Menu"},
    }};
    switch (run_screen_menu(s, text)) {
      case 1:
        rename_chosen(s, db, chosen.place);
        break;
      case 2:
        merge_chosen(s, db, chosen.place);
        break;
      default:
        break;
    }
  }
  blank_below_titles(s);
}

}  // namespace lin
