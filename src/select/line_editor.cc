#include "select/line_editor.h"

#include <algorithm>
#include <cstddef>

#include "console/keys.h"
#include "console/text.h"
#include "state.h"

namespace lin {
namespace {

// The prompt stands in place of the menu bar, the entry of its description.
constexpr int kEntryRow = kDescriptionRow;
constexpr int kLastColumn = 79;
constexpr std::size_t kRoom = 40;

}  // namespace

EditResult edit_line(State& s, const std::string& prompt,
                     const std::string& text) {
  Screen& screen = s.screen;
  screen.move_cursor(kMenuBarRow, 1);
  screen.put_text(pad_or_cut(prompt, kLastColumn));
  screen.move_cursor(kEntryRow, 1);
  screen.put_text(pad_or_cut(text, kLastColumn));

  // The position is both the buffer index (from 1) and the column on row 4.
  std::string buffer = text + std::string(kRoom, ' ');
  int p = 1;
  screen.move_cursor(kEntryRow, p);
  screen.show_cursor(true);

  EditResult result;
  for (;;) {
    const std::string key = wait_key(s);
    if (key == kEnter || key == kEsc) {
      result.escaped = key == kEsc;
      break;
    }
    if (key == kBackspace || key == kLeft || key == kRight) {
      p += key == kRight ? 1 : -1;
      p = std::clamp(p, 1, kLastColumn);
      screen.move_cursor(kEntryRow, p);
      continue;
    }
    if (key.size() != 1) continue;  // other extended keys
    const auto c = static_cast<unsigned char>(key[0]);
    if (c < ' ' || c > 'z') continue;
    // After a character in column 79 the position is 80; nothing is written
    // past column 79 or past the end of the buffer.
    if (p > kLastColumn || static_cast<std::size_t>(p) > buffer.size()) {
      continue;
    }
    screen.move_cursor(kEntryRow, p);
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
