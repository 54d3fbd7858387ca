#include "report/report_line.h"

#include <string>

#include "state.h"

namespace lin {

namespace {

// Zero bytes come from reads past the end of a file (a place number beyond
// the place file, a short last record): they are blanks in every copy.
std::string without_zero_bytes(std::string line) {
  for (char& c : line) {
    if (c == '\0') c = ' ';
  }
  return line;
}

}  // namespace

void emit_report_line(State& s) {
  Screen& screen = s.screen;
  const std::string& stored = s.report.report_line;
  const bool has_zero = stored.find('\0') != std::string::npos;
  const std::string blanked =
      has_zero ? without_zero_bytes(stored) : std::string();
  const std::string& line = has_zero ? blanked : stored;
  // No line counter: a cursor on row 24 means the page is full.
  if (screen.cursor_row() >= 24 && s.settings.pause_on == "Y") {
    screen.move_cursor(25, 1);
    screen.put_text("[WAITING] ... ");
    s.platform.beep(1000, 1);
    wait_for_escape(s);
    screen.clear_screen();
  }
  if (s.settings.printer_on == "Y") {
    std::size_t width = s.report.report_width > 0
                            ? static_cast<std::size_t>(s.report.report_width)
                            : 0;
    s.printer.printer_line(std::string_view(line).substr(0, width));
  }
  if (s.settings.report_file_on == "Y") s.report_file.write_line(line);
  std::string shown = line.substr(0, kScreenColumns);
  shown.resize(kScreenColumns, ' ');
  screen.put_text(shown);
}

void emit_chart_line(State& s, std::string line) {
  s.report.report_line = std::move(line);
  emit_report_line(s);
  s.report.report_line.clear();
}

void wait_for_escape(State& s) {
  Screen& screen = s.screen;
  // On row 25 already, the prompt continues what is written there.
  if (screen.cursor_row() != 25) screen.move_cursor(25, 1);
  screen.put_text("Press ");
  screen.set_colours(0, 7);
  screen.put_text("[Esc]");
  screen.set_colours(7, 0);
  screen.put_text(" to continue");
  for (;;) {
    std::string key = wait_key(s);
    if (!key.empty() && key[0] == '\x1b') break;
  }
  // Column 80 is left as it is.
  screen.move_cursor(25, 1);
  screen.put_text(std::string(79, ' '));
}

void show_notice(State& s, std::string_view first, std::string_view highlighted,
                 std::string_view last) {
  Screen& screen = s.screen;
  screen.move_cursor(25, 1);
  screen.put_text(first);
  screen.set_colours(0, 7);
  screen.put_text(highlighted);
  screen.set_colours(7, 0);
  screen.put_text(last);
  wait_for_escape(s);
}

}  // namespace lin
