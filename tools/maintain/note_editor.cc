#include "maintain/note_editor.h"

#include <algorithm>
#include <vector>

#include "console/keys.h"
#include "console/platform.h"
#include "console/screen.h"
#include "console/text.h"
#include "maintain/text_field.h"
#include "text/normal_form.h"

namespace lin {
namespace {

std::vector<TextFieldState> split_lines(const std::string& text) {
  std::vector<TextFieldState> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    TextFieldState line;
    line.text = composed_text(text.substr(start, end - start));
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// How many graphemes stand before LINE's cursor.
std::size_t graphemes_before(TextFieldState line, std::size_t limit) {
  std::size_t count = 0;
  const std::size_t cursor = line.cursor;
  line.cursor = 0;
  while (line.cursor < cursor) {
    edit_text(line, kRight, limit);
    ++count;
  }
  return count;
}

// LINE's cursor COUNT graphemes from its start, or at its end.
void put_cursor(TextFieldState& line, std::size_t count, std::size_t limit) {
  line.cursor = 0;
  for (std::size_t i = 0; i < count && line.cursor < line.text.size(); ++i) {
    edit_text(line, kRight, limit);
  }
}

}  // namespace

NoteEntry edit_note(Screen& screen, Platform& platform, const NotePlace& place,
                    const std::string& text) {
  std::vector<TextFieldState> lines = split_lines(text);
  const int rows = place.bottom - place.top + 1;
  std::size_t current = 0;
  std::size_t first = 0;  // the line on the top row
  NoteEntry entry;
  for (;;) {
    if (current < first) first = current;
    if (current >= first + rows) first = current - rows + 1;
    TextFieldState& line = lines[current];
    scroll_to_cursor(line, place.width);
    for (int row = 0; row < rows; ++row) {
      const std::size_t i = first + row;
      TextFieldPlace at;
      at.row = place.top + row;
      at.column = place.column;
      at.width = place.width;
      if (i != current) {
        TextFieldState shown;
        if (i < lines.size()) shown.text = lines[i].text;
        draw_text_field(screen, at, shown);
      }
    }
    TextFieldPlace at;
    at.row = place.top + static_cast<int>(current - first);
    at.column = place.column;
    at.width = place.width;
    draw_text_field(screen, at, line);

    const std::string key = platform.wait_text_key(screen);
    if (key == kF2 || key == kEsc) {
      entry.key = key;
      break;
    }
    if (key == kEnter) {
      if (lines.size() >= place.line_count) continue;
      TextFieldState next;
      next.text = line.text.substr(line.cursor);
      line.text.erase(line.cursor);
      line.first = 0;
      lines.insert(lines.begin() + static_cast<long>(current) + 1,
                   std::move(next));
      ++current;
    } else if (key == kUp || key == kDown) {
      const bool up = key == kUp;
      if (up ? current == 0 : current + 1 >= lines.size()) continue;
      const std::size_t column = graphemes_before(line, place.line_limit);
      current = up ? current - 1 : current + 1;
      put_cursor(lines[current], column, place.line_limit);
    } else if (key == kBackspace && line.cursor == 0 && current > 0) {
      TextFieldState& before = lines[current - 1];
      before.cursor = before.text.size();
      before.text = composed_text(before.text + line.text);
      before.cursor = std::min(before.cursor, before.text.size());
      lines.erase(lines.begin() + static_cast<long>(current));
      --current;
    } else if (key == kDelete && line.cursor >= line.text.size() &&
               current + 1 < lines.size()) {
      const std::size_t cursor = line.cursor;
      line.text = composed_text(line.text + lines[current + 1].text);
      line.cursor = std::min(cursor, line.text.size());
      lines.erase(lines.begin() + static_cast<long>(current) + 1);
    } else {
      edit_text(line, key, place.line_limit);
    }
  }
  std::vector<std::string> kept;
  for (const TextFieldState& l : lines)
    kept.push_back(trim_trailing_blanks(l.text));
  while (!kept.empty() && kept.back().empty()) kept.pop_back();
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) entry.text += '\n';
    entry.text += kept[i];
  }
  screen.show_cursor(false);
  return entry;
}

}  // namespace lin
