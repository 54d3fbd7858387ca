#include "main_menu/main_menu.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/screen_writing.h"
#include "db/database_commit.h"
#include "db/database_files.h"
#include "gedcom/database_export.h"
#include "gedcom/import.h"
#include "main_menu/draw_from_menu.h"
#include "main_menu/print_from_menu.h"
#include "main_menu/root_browser.h"
#include "main_menu/view_from_menu.h"
#include "maintain/maintenance_screens.h"
#include "report/report_line.h"
#include "select/line_editor.h"
#include "shell/menu_engine.h"
#include "shell/menu_text.h"
#include "shell/title_lines.h"
#include "state.h"
#include "store/store.h"
#include "text/transliterate.h"

namespace lin {

// The MAINTENANCE bar until QUIT or Esc: ADD, CHANGE, MARRIAGE, DELETE,
// PLACES and UNDO run their screens, IMPORT runs import_from_menu, EXPORT
// export_from_menu and VIEW view_from_menu. While the database cannot be
// read, what is wrong stands on row 25 and the bar offers only IMPORT and
// QUIT.
static void maintenance_menu(State& s);

// Asks for the name of a GEDCOM file on rows 3 and 4 and imports it into
// LNACLE.DB1 and LNACLE.DB2 of the current folder, asking NO/YES first when
// a database is there. A blinking message on row 10 shows the progress;
// then rows 7 on show the summary or what went wrong, until Esc. Esc or an
// empty name in the entry does nothing. Leaves rows 6-25 blank.
static void import_from_menu(State& s);

// Asks for the name of a GEDCOM file on rows 3 and 4, as the import does,
// then for the version (5.5.1 or 7.0; Esc writes nothing), and writes the
// family there, asking NO/YES first when the file is there. When the folder
// has a family store, asks before that what to do with living people (ALL, PRIVATE, OMIT; Esc writes nothing),
// measured from the platform's date. Then rows 7 on show the summary or what went wrong,
// until Esc. Esc or an empty name in the entry does nothing. Leaves rows
// 6-25 blank.
static void export_from_menu(State& s);

namespace {

// The main menu's own menu text: 1 the main bar (CHARTS, DRAW,
// MAINTENANCE, PRINT, QUIT), 2 MAINTENANCE, 3 the NO/YES question before an
// import replaces the database, 4 MAINTENANCE of a database that cannot be read
// (IMPORT, QUIT), 5 the NO/YES question before an export replaces a file,
// 6 what an export of the family store does with living people, 7 the
// version of GEDCOM an export writes.
constexpr std::array<MenuPair, 36> kMainMenuText = {{
    // 1: the main bar
    {"CHARTS", "Charts and Reports of the Family"},
    {"DRAW", "Charts Drawn as Pictures, for Printing or the Browser"},
    {"MAINTENANCE", "Create, Edit or Replace the Data Base"},
    {"PRINT", "Print the Printer File as PDF"},
    {"QUIT", "Leave Lineacle"},
    kMenuSeparator,
    // 2: MAINTENANCE
    {"ADD", "Add a New Individual"},
    {"CHANGE", "Change the Record of an Individual"},
    {"MARRIAGE", "Record a Further Marriage of an Individual"},
    {"DELETE", "Delete an Individual or One Marriage Record"},
    {"PLACES", "Rename a Place or Merge Two Places"},
    {"UNDO", "Take Back the Last Saved Change (up to 10 Levels)"},
    {"IMPORT", "Import a GEDCOM File as the Data Base"},
    {"EXPORT", "Write the Data Base as a GEDCOM File"},
    {"VIEW", "Stand the Chart View Around Another Individual of the Family"},
    {"QUIT", "Return to MAIN Menu"},
    kMenuSeparator,
    // 3: replacing the database
    {"NO", "Keep the Present Data Base"},
    {"YES", "Replace the Data Base with the Import"},
    kMenuSeparator,
    // 4: MAINTENANCE of a database that cannot be read
    {"IMPORT", "Import a GEDCOM File as the Data Base"},
    {"QUIT", "Return to MAIN Menu"},
    kMenuSeparator,
    // 5: replacing a file with the export
    {"NO", "Keep the Present File"},
    {"YES", "Replace the File with the Export"},
    kMenuSeparator,
    // 6: living people in an export of the family store
    {"ALL", "Write Everyone, Living or Not, with All the Store Holds"},
    {"PRIVATE", "Write Living People as \"Living\": No Dates, Places, Notes or "
                "Sources"},
    {"OMIT", "Leave Living People Out, and Every Link to Them"},
    kMenuSeparator,
    // 7: the version of GEDCOM an export writes
    {"5.5.1", "GEDCOM 5.5.1, Which Most Family-History Programs Read"},
    {"7.0", "GEDCOM 7.0, the Newest Version"},
    {"//", "//"},
}};

constexpr int kMainBar = 1;
constexpr int kMaintenanceBar = 2;
constexpr int kReplaceQuestion = 3;
constexpr int kImportOnlyBar = 4;
constexpr int kReplaceFileQuestion = 5;
constexpr int kLivingQuestion = 6;
constexpr int kVersionQuestion = 7;
static_assert(menu_count(kMainMenuText) == kVersionQuestion);
constexpr int kCharts = menu_item(kMainMenuText, kMainBar, "CHARTS");
constexpr int kDraw = menu_item(kMainMenuText, kMainBar, "DRAW");
constexpr int kMaintenance = menu_item(kMainMenuText, kMainBar, "MAINTENANCE");
constexpr int kPrint = menu_item(kMainMenuText, kMainBar, "PRINT");
constexpr int kQuit = menu_item(kMainMenuText, kMainBar, "QUIT");
constexpr int kAdd = menu_item(kMainMenuText, kMaintenanceBar, "ADD");
constexpr int kChange = menu_item(kMainMenuText, kMaintenanceBar, "CHANGE");
constexpr int kMarriage = menu_item(kMainMenuText, kMaintenanceBar, "MARRIAGE");
constexpr int kDelete = menu_item(kMainMenuText, kMaintenanceBar, "DELETE");
constexpr int kPlaces = menu_item(kMainMenuText, kMaintenanceBar, "PLACES");
constexpr int kUndo = menu_item(kMainMenuText, kMaintenanceBar, "UNDO");
constexpr int kImport = menu_item(kMainMenuText, kMaintenanceBar, "IMPORT");
constexpr int kExport = menu_item(kMainMenuText, kMaintenanceBar, "EXPORT");
constexpr int kView = menu_item(kMainMenuText, kMaintenanceBar, "VIEW");
constexpr int kImportOnly = menu_item(kMainMenuText, kImportOnlyBar, "IMPORT");
constexpr int kReplace = menu_item(kMainMenuText, kReplaceQuestion, "YES");
constexpr int kReplaceFile =
    menu_item(kMainMenuText, kReplaceFileQuestion, "YES");
constexpr int kLivingPrivate =
    menu_item(kMainMenuText, kLivingQuestion, "PRIVATE");
constexpr int kLivingOmitted = menu_item(kMainMenuText, kLivingQuestion, "OMIT");
constexpr int kVersion70 = menu_item(kMainMenuText, kVersionQuestion, "7.0");
constexpr int kFirstSummaryRow = 7;
constexpr int kWidth = 78;

// TEXT (UTF-8) as screen lines of at most 78 characters, broken at blanks:
// a break drops only the blank it is made at, and an empty TEXT still
// takes its row.
std::vector<std::string> screen_lines(const std::string& text) {
  return wrapped_lines(transliterate(text).text, kWidth, BreakBlanks::kOne);
}

// LINES from row 7 on, below a blank row 6, until Esc; then rows 6-25 blank.
void show_outcome(State& s, const std::vector<std::string>& lines) {
  blank_rows(s.screen, 6, 24);
  int row = kFirstSummaryRow;
  for (const std::string& line : lines) {
    if (row > 24) break;
    write_at(s.screen, row++, 2, line);
  }
  s.screen.move_cursor(kPromptRow, 1);
  wait_for_escape(s);
  blank_rows(s.screen, 6, 25);
}

bool family_store_exists() {
  struct stat st {};
  return lstat(kStoreFileName, &st) == 0 && st.st_size > 0;
}

// The platform's date, "MM-DD-YYYY", as a day.
CalendarDay platform_day(State& s) {
  const std::string d = s.platform.today();
  if (d.size() != 10) return {};
  return {std::atoi(d.substr(6).c_str()), std::atoi(d.substr(0, 2).c_str()),
          std::atoi(d.substr(3, 2).c_str())};
}

// HEADING, then each screen line of the UTF-8 TEXT indented by two.
std::vector<std::string> failure_lines(const std::string& heading,
                                       const std::string& text) {
  std::vector<std::string> lines{heading};
  for (const std::string& part : screen_lines(text)) {
    lines.push_back("  " + part.substr(0, kWidth - 2));
  }
  return lines;
}

void show_progress(State& s, const std::string& name, int percent) {
  std::string text = "Importing " + name + "  " + std::to_string(percent) + "%";
  text = transliterate(text).text.substr(0, kWidth);
  blank_rows(s.screen, kMessageRow, kMessageRow);
  show_blinking_message(s.screen, s.platform, 1, text);
}

// When the file read into JOB holds more individuals than the view keeps,
// the browser of them chooses the root. False when the user left it.
bool choose_root(State& s, ImportJob& job) {
  const std::vector<RootCandidate> people = root_candidates(job);
  if (people.empty()) return true;
  blank_rows(s.screen, kMessageRow, kMessageRow);
  const int chosen = browse_root_candidates(
      s, people, static_cast<long>(job.parse->model.individuals.size()));
  if (chosen < 0) return false;
  job.options.root = people[chosen].xref;
  return true;
}

// What the view keeps of a file that holds more, and the command that does
// the same: the summary's last lines on the screen.
std::vector<std::string> view_lines(const ImportSummary& summary,
                                    const std::string& path) {
  if (summary.left_out == 0) return {};
  return {
      "",
      "The file holds " + std::to_string(summary.file_individuals) +
          " individuals; the view keeps " +
          std::to_string(summary.counts.individuals) + " of them,",
      "  around " + summary.root_name + " (" + summary.root_xref + ").",
      "From the command line: lineacle-import " + path + " --root " +
          summary.root_xref,
  };
}

}  // namespace

void main_menu(State& s) {
  s.screen.show_cursor(false);
  s.screen.clear_screen();
  draw_title_lines(s);
  load_menu_table(s, kMainMenuText);
  // Nothing is read or replaced while a save is left half done.
  const RecoveredSave recovered = recover_interrupted_save();
  if (recovered.what == SaveRecovery::kFinished) {
    show_notice(s, "Interrupted save ", "FINISHED",
                ", new Data Base in use ... ");
  } else if (recovered.what == SaveRecovery::kUndone) {
    show_notice(s, "Interrupted save ", "UNDONE", ", old Data Base kept ... ");
  }
  settle_view_at_start(s);
  for (;;) {
    switch (run_menu(s, kMainBar)) {
      case kCharts:
        redraw_menu_choice(s);
        s.platform.start_program("lineacle-charts");
        break;  // not reached: the charts take this program's place
      case kDraw:
        redraw_menu_choice(s);
        draw_from_menu(s);
        break;
      case kMaintenance:
        maintenance_menu(s);
        break;
      case kPrint:
        redraw_menu_choice(s);
        print_from_menu(s);
        break;
      case kQuit:
        redraw_menu_choice(s);
        return;
      default:  // Esc: this is the outermost menu
        break;
    }
  }
}

void maintenance_menu(State& s) {
  for (;;) {
    if (show_unreadable_database(s)) {
      const bool import = run_menu(s, kImportOnlyBar) == kImportOnly;
      blank_rows(s.screen, 25, 25);
      if (!import) return;
      import_from_menu(s);
      continue;
    }
    const int choice = run_menu(s, kMaintenanceBar);
    // A choice by letter leaves the bar as it was; the screens show under
    // the item chosen.
    if (choice != 0) redraw_menu_choice(s);
    switch (choice) {
      case kAdd:
        add_screen(s);
        break;
      case kChange:
        change_screen(s);
        break;
      case kMarriage:
        marriage_screen(s);
        break;
      case kDelete:
        delete_screen(s);
        break;
      case kPlaces:
        places_screen(s);
        break;
      case kUndo:
        undo_screen(s);
        break;
      case kImport:
        import_from_menu(s);
        break;
      case kExport:
        export_from_menu(s);
        break;
      case kView:
        view_from_menu(s);
        break;
      default:  // QUIT or Esc
        return;
    }
  }
}

void import_from_menu(State& s) {
  EditResult entry = edit_line(s, "Name of the GEDCOM File to Import", "");
  // The bar is shown again while the import runs; it leaves columns 61-80
  // of row 4 alone, which the entry filled.
  blank_rows(s.screen, 3, 4);
  redraw_menu_choice(s);
  if (entry.escaped || entry.text.empty()) return;

  ImportJob job;
  job.options.gedcom_path = cp437_to_utf8(entry.text);
  job.options.replace = true;
  if (family_exists()) {
    if (run_menu(s, kReplaceQuestion) != kReplace) return;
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
    if (!choose_root(s, job)) {
      show_outcome(s, {"Nothing was imported; the data base is as it was."});
      return;
    }
    show_progress(s, name, 100);
    finish_import(job);
  }
  const ImportResult& result = job.result;
  std::vector<std::string> lines;
  if (result.outcome == ImportOutcome::kImported) {
    for (const std::string& line : summary_lines(result.summary)) {
      for (const std::string& part : screen_lines(line)) lines.push_back(part);
    }
    for (const std::string& line : view_lines(result.summary, name)) {
      for (const std::string& part : screen_lines(line)) lines.push_back(part);
    }
  } else {
    lines = failure_lines("The import failed; the data base is as it was:",
                          result.message);
  }
  show_outcome(s, lines);
}

void export_from_menu(State& s) {
  EditResult entry = edit_line(s, "Name of the GEDCOM File to Write", "");
  blank_rows(s.screen, 3, 4);
  redraw_menu_choice(s);
  if (entry.escaped || entry.text.empty()) return;

  ExportRequest request;
  request.path = cp437_to_utf8(entry.text);
  const int version = run_menu(s, kVersionQuestion);
  // The bar goes back to MAINTENANCE with EXPORT chosen, as without the
  // question (Esc too).
  s.menus.current_menu = kMaintenanceBar;
  s.menus.menu_choice = kExport;
  redraw_menu_choice(s);
  if (version == 0) return;
  request.version =
      version == kVersion70 ? GedcomVersion::k70 : GedcomVersion::k551;
  if (family_store_exists()) {
    const int living = run_menu(s, kLivingQuestion);
    if (living == 0) return;
    redraw_menu_choice(s);
    request.living = living == kLivingPrivate   ? LivingPeople::kPrivate
                     : living == kLivingOmitted ? LivingPeople::kOmit
                                                : LivingPeople::kAll;
    request.today = platform_day(s);
  }
  ExportResult result = export_database(request);
  if (result.outcome == ExportOutcome::kFileExists) {
    if (run_menu(s, kReplaceFileQuestion) != kReplaceFile) return;
    redraw_menu_choice(s);
    request.replace = true;
    result = export_database(request);
  }
  show_outcome(s, result.outcome == ExportOutcome::kExported
                      ? screen_lines(result.message)
                      : failure_lines("The export failed; no file was written:",
                                      result.message));
}

}  // namespace lin
