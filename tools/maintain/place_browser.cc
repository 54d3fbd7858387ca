#include "maintain/place_browser.h"

#include <algorithm>
#include <string>

#include "console/keys.h"
#include "console/screen_writing.h"
#include "console/text.h"
#include "maintain/family_lookup.h"
#include "maintain/screen_rows.h"
#include "state.h"

namespace lin {
namespace {

constexpr int kTop = 8;
constexpr int kBottom = 21;
constexpr int kLines = kBottom - kTop - 1;

std::string uses_text(int uses) {
  if (uses == 0) return "not used";
  return "used by " + std::to_string(uses) +
         (uses == 1 ? " record" : " records");
}

}  // namespace

PlaceChoice browse_places(State& s, const FamilyDatabase& db,
                          const std::vector<int>& places,
                          std::string_view new_text) {
  // Line i of the list: places[i], or the new text after the last place.
  const int count =
      static_cast<int>(places.size()) + (new_text.empty() ? 0 : 1);
  auto line_text = [&](int i) {
    if (i == static_cast<int>(places.size())) {
      return std::string(" new  ") + pad_or_cut(new_text, kPlaceRecordLength) +
             "  a new place";
    }
    const int place = places[i];
    const std::string& text =
        place >= 1 && place <= static_cast<int>(db.places.size())
            ? db.places[place - 1]
            : std::string();
    return " " + three_digits(place) + "  " +
           pad_or_cut(text, kPlaceRecordLength) + "  " +
           uses_text(place_uses(db, place));
  };

  draw_box(s.screen, kTop, 1, kBottom, 80);
  write_at(s.screen, kTop, 3, " Places ");
  blank_rows(s.screen, 25, 25);
  write_at(s.screen, 25, 10,
           std::string("[\x18] - Up    ") + "[\x19] - Down    " +
               "[Space Bar] - Select    " + "[Esc] - Quit");
  int current = 0;
  int first = 0;  // the line shown on the box's first row
  for (;;) {
    first = std::clamp(first, current - kLines + 1, current);
    for (int row = 0; row < kLines; ++row) {
      const int i = first + row;
      s.screen.move_cursor(kTop + 1 + row, 2);
      if (i == current) s.screen.set_colours(0, 7);
      s.screen.put_text(pad_or_cut(i < count ? line_text(i) : "", 78));
      s.screen.set_colours(7, 0);
    }
    const std::string position = " " + std::to_string(current + 1) + " of " +
                                 std::to_string(count) + " ";
    write_at(s.screen, kBottom, 3, std::string(20, static_cast<char>(196)));
    write_at(s.screen, kBottom, 3, position);

    const std::string key = wait_key(s);
    if (key == kDown && current + 1 < count) ++current;
    if (key == kUp && current > 0) --current;
    if (key == kSpace) {
      blank_rows(s.screen, 25, 25);
      const bool is_new = current == static_cast<int>(places.size());
      return PlaceChoice{true, is_new ? 0 : places[current]};
    }
    if (key == kEsc) {
      blank_rows(s.screen, kTop, kBottom + 1);
      for (int row = kTop; row <= kBottom; ++row)
        write_at(s.screen, row, 80, " ");
      blank_rows(s.screen, 25, 25);
      return PlaceChoice{};
    }
  }
}

}  // namespace lin
