#include "main_menu/main_menu.h"

#include <array>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "db/database_commit.h"
#include "gedcom/database_writer.h"
#include "gedcom/import.h"
#include "gedcom/transliterate.h"
#include "gedcom/utf8.h"
#include "report/report_line.h"
#include "select/line_editor.h"
#include "shell/menu_engine.h"
#include "shell/title_lines.h"
#include "state.h"

namespace lin {

namespace {

constexpr MenuPair kSeparator{"/*", "/*"};

constexpr std::array<MenuPair, 10> kMainMenuText = {{
    // 1: the main bar
    {"CHARTS", "Charts and Reports of the Family"},
    {"MAINTENANCE", "Create or Replace the Data Base"},
    {"QUIT", "Leave Lineacle"},
    kSeparator,
    // 2: MAINTENANCE
    {"IMPORT", "Import a GEDCOM File as the Data Base"},
    {"QUIT", "Return to MAIN Menu"},
    kSeparator,
    // 3: replacing the database
    {"NO", "Keep the Present Data Base"},
    {"YES", "Replace the Data Base with the Import"},
    {"//", "//"},
}};

constexpr int kMainBar = 1;
constexpr int kMaintenanceBar = 2;
constexpr int kReplaceQuestion = 3;
constexpr int kMessageRow = 10;
constexpr int kFirstSummaryRow = 7;
constexpr int kWidth = 78;

// Columns 1-79 only: nothing this program shows reaches column 80, and
// writing there on row 24 or 25 would scroll the screen.
void blank_rows(State& s, int first, int last) {
  for (int row = first; row <= last; ++row) {
    s.screen.move_cursor(row, 1);
    s.screen.put_text(std::string(kScreenColumns - 1, ' '));
  }
}

std::string typed_to_utf8(const std::string& typed) {
  std::string out;
  for (char c : typed) {
    append_utf8(out, cp437_to_unicode(static_cast<unsigned char>(c)));
  }
  return out;
}

// TEXT (UTF-8) as screen lines of at most 78 characters, broken at blanks.
std::vector<std::string> screen_lines(const std::string& text) {
  std::string shown = transliterate(text).text;
  std::vector<std::string> lines;
  while (shown.size() > static_cast<std::size_t>(kWidth)) {
    std::size_t cut = shown.rfind(' ', kWidth);
    if (cut == std::string::npos || cut == 0) cut = kWidth;
    lines.push_back(shown.substr(0, cut));
    shown.erase(0, cut);
    if (!shown.empty() && shown[0] == ' ') shown.erase(0, 1);
  }
  lines.push_back(shown);
  return lines;
}

void show_progress(State& s, const std::string& name, int percent) {
  std::string text = "Importing " + name + "  " + std::to_string(percent) + "%";
  text = transliterate(text).text.substr(0, kWidth);
  blank_rows(s, kMessageRow, kMessageRow);
  s.screen.move_cursor(kMessageRow, 1);
  s.screen.set_colours(23, 0);
  s.screen.put_text(text);
  s.screen.set_colours(7, 0);
  s.platform.present(s.screen);
}

}  // namespace

std::span<const MenuPair> main_menu_text() { return kMainMenuText; }

void main_menu(State& s) {
  s.screen.show_cursor(false);
  s.screen.clear_screen();
  draw_title_lines(s);
  load_menu_table(s, main_menu_text());
  // Nothing is read or replaced while a save is left half done.
  const RecoveredSave recovered = recover_interrupted_save();
  if (recovered.what == SaveRecovery::kFinished) {
    show_notice(s, "Interrupted save ", "FINISHED",
                ", new Data Base in use ... ");
  } else if (recovered.what == SaveRecovery::kUndone) {
    show_notice(s, "Interrupted save ", "UNDONE", ", old Data Base kept ... ");
  }
  for (;;) {
    switch (run_menu(s, kMainBar)) {
      case 1:  // CHARTS
        redraw_menu_choice(s);
        s.platform.start_program("lineacle-charts");
        break;  // not reached: the charts take this program's place
      case 2:
        maintenance_menu(s);
        break;
      case 3:  // QUIT
        redraw_menu_choice(s);
        return;
      default:  // Esc: this is the outermost menu
        break;
    }
  }
}

void maintenance_menu(State& s) {
  while (run_menu(s, kMaintenanceBar) == 1) import_from_menu(s);
}

void import_from_menu(State& s) {
  EditResult entry = edit_line(s, "Name of the GEDCOM File to Import", "");
  // The bar is shown again while the import runs; it leaves columns 61-80
  // of row 4 alone, which the entry filled.
  blank_rows(s, 3, 4);
  redraw_menu_choice(s);
  if (entry.escaped || entry.text.empty()) return;

  ImportJob job;
  job.options.gedcom_path = typed_to_utf8(entry.text);
  job.options.replace = true;
  if (database_exists()) {
    if (run_menu(s, kReplaceQuestion) != 2) return;
    redraw_menu_choice(s);
  }
  const std::string& name = job.options.gedcom_path;
  show_progress(s, name, 0);
  if (begin_import(job)) {
    int shown = 0;
    while (continue_import(job)) {
      int percent = import_percent(job);
      if (percent != shown) show_progress(s, name, percent);
      shown = percent;
    }
    finish_import(job);
  }
  const ImportResult& result = job.result;
  std::vector<std::string> lines;
  if (result.outcome == ImportOutcome::kImported) {
    for (const std::string& line : summary_lines(result.summary)) {
      for (const std::string& part : screen_lines(line)) lines.push_back(part);
    }
  } else {
    lines.push_back("The import failed; the data base is as it was:");
    for (const std::string& part : screen_lines(result.message)) {
      lines.push_back("  " + part.substr(0, kWidth - 2));
    }
  }
  blank_rows(s, 6, 24);
  int row = kFirstSummaryRow;
  for (const std::string& line : lines) {
    if (row > 24) break;
    s.screen.move_cursor(row++, 2);
    s.screen.put_text(line);
  }
  s.screen.move_cursor(25, 1);
  wait_for_escape(s);
  blank_rows(s, 6, 25);
}

}  // namespace lin
