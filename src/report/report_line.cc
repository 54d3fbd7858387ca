#include "report/report_line.h"

#include <string>

#include "console/text.h"
#include "state.h"

namespace lin {

void emit_report_line(State& s) {
  Screen& screen = s.screen;
  // Zero bytes come from reads past the end of a file (a place number beyond
  // the place file, a short last record): they are blanks in every copy.
  const std::string& stored = s.report.report_line;
  const bool has_zero = stored.find('\0') != std::string::npos;
  const std::string blanked =
      has_zero ? zero_bytes_as_blanks(stored) : std::string();
  const std::string& line = has_zero ? blanked : stored;
  // No line counter: a cursor on row 24 means the page is full.
  if (screen.cursor_row() >= 24 && on_only_if_yes(s.settings.pause_on)) {
    screen.move_cursor(kPromptRow, 1);
    screen.put_text("[WAITING] ... ");
    s.platform.beep(1000, 1);
    wait_for_escape(s);
    screen.clear_screen();
  }
  if (on_only_if_yes(s.settings.printer_on)) {
    std::size_t width = s.report.report_width > 0
                            ? static_cast<std::size_t>(s.report.report_width)
                            : 0;
    s.printer.printer_line(std::string_view(line).substr(0, width));
  }
  if (on_only_if_yes(s.settings.report_file_on)) s.report_file.write_line(line);
  // The first 80 characters, padded with blanks to the row's width.
  const std::string_view shown = std::string_view(line).substr(0, kScreenColumns);
  static constexpr std::string_view kBlanks =
      "                                                                                ";
  static_assert(kBlanks.size() == kScreenColumns);
  screen.put_text(shown);
  screen.put_text(kBlanks.substr(shown.size()));
}

void emit_chart_line(State& s, std::string line) {
  s.report.report_line = std::move(line);
  emit_report_line(s);
  s.report.report_line.clear();
}

}  // namespace lin
