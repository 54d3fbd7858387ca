#include "select/field_editor.h"

#include <algorithm>

#include "console/keys.h"
#include "console/text.h"
#include "state.h"

namespace lin {
namespace {

bool ends_entry(const FieldPlace& place, const std::string& key) {
  if (key == kEnter || key == kEsc) return true;
  return place.form_keys && (key == kUp || key == kDown || key == kF2);
}

}  // namespace

FieldEntry edit_field(State& s, const FieldPlace& place,
                      const std::string& text) {
  Screen& screen = s.screen;
  const int last = place.width;
  screen.move_cursor(place.row, place.column);
  screen.put_text(pad_or_cut(text, last));

  // The position is both the buffer index and the column within the field,
  // from 1.
  std::string buffer = text + std::string(place.room, ' ');
  int p = 1;
  screen.move_cursor(place.row, place.column);
  screen.show_cursor(true);

  FieldEntry result;
  for (;;) {
    const std::string key = wait_key(s);
    if (ends_entry(place, key)) {
      result.key = key;
      break;
    }
    if (key == kBackspace || key == kLeft || key == kRight) {
      p += key == kRight ? 1 : -1;
      p = std::clamp(p, 1, last);
      screen.move_cursor(place.row, place.column + p - 1);
      continue;
    }
    if (place.form_keys && key == kDelete) {
      const std::size_t from = static_cast<std::size_t>(p) - 1;
      const std::size_t to = std::min<std::size_t>(last, buffer.size());
      if (from < to) {
        buffer.replace(from, to - from, to - from, ' ');
        screen.put_text(std::string(to - from, ' '));
        screen.move_cursor(place.row, place.column + p - 1);
      }
      continue;
    }
    if (key.size() != 1) continue;  // other extended keys
    const auto c = static_cast<unsigned char>(key[0]);
    if (c < ' ' || c > 'z') continue;
    // After a character in the last column the position is one beyond it;
    // nothing is written past the field or past the end of the buffer.
    if (p > last || static_cast<std::size_t>(p) > buffer.size()) continue;
    screen.move_cursor(place.row, place.column + p - 1);
    screen.put_text(key);
    buffer[p - 1] = key[0];
    ++p;
  }

  const std::size_t end = buffer.find_last_not_of(' ');
  buffer.erase(end == std::string::npos ? 0 : end + 1);
  result.text = std::move(buffer);
  screen.show_cursor(false);
  return result;
}

}  // namespace lin
