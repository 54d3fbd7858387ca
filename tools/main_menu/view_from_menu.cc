#include "main_menu/view_from_menu.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/fatal_error.h"
#include "console/screen_writing.h"
#include "view/chart_files_store.h"
#include "view/chart_view.h"
#include "family/family_database.h"
#include "view/view_command.h"
#include "report_cli/store_people.h"
#include "report_cli/store_person_lookup.h"
#include "select/line_editor.h"
#include "shell/menu_engine.h"
#include "state.h"
#include "store/store.h"
#include "text/transliterate.h"

namespace lin {

namespace {

constexpr int kWidth = 78;

bool store_there() {
  struct stat st {};
  return ::lstat(kStoreFileName, &st) == 0 &&
         (!S_ISREG(st.st_mode) || st.st_size > 0);
}

std::vector<std::string> screen_lines(const std::string& text) {
  return wrapped_lines(transliterate(text).text, kWidth, BreakBlanks::kOne);
}

void add_lines(std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : screen_lines(text)) lines.push_back(line);
}

void show_lines(State& s, const std::vector<std::string>& lines) {
  blank_rows(s.screen, 6, 24);
  int row = 7;
  for (const std::string& line : lines) {
    if (row > 24) break;
    write_at(s.screen, row++, 2, line);
  }
  s.screen.move_cursor(kPromptRow, 1);
  wait_for_escape(s);
  blank_rows(s.screen, 6, 25);
}

// The lines of the view moved around the individual TEXT names.
std::vector<std::string> moved_view(const std::string& text) {
  std::vector<std::string> lines;
  if (!store_there() && chart_files_without_store()) {
    add_lines(lines, take_chart_files_into_store().message);
  }
  if (!store_there()) {
    add_lines(lines,
              "There is no family store here: IMPORT a GEDCOM file first.");
    return lines;
  }
  Store store(kStoreFileName, {.create = false});
  const SettledView settled = settle_chart_view(store);
  if (!settled.message.empty()) add_lines(lines, settled.message);
  if (settled.state == ViewState::kChangedElsewhere) return lines;
  const StoreLookup found = find_store_person(store, text);
  if (found.person == 0 && found.candidates.empty()) {
    add_lines(lines, "No individual of the family is " + text + ".");
    return lines;
  }
  if (found.person == 0) {
    add_lines(lines, std::to_string(found.matches) +
                         " individuals match \"" + text +
                         "\"; give one by identifier:");
    for (RecordId id : found.candidates) {
      if (lines.size() >= 17) break;
      const std::optional<StorePerson> p = read_store_person(store, id);
      if (!p) continue;
      std::string line = "  " + p->xref + "  " + p->name;
      if (!p->birth.empty()) line += "  b. " + p->birth;
      if (!p->death.empty()) line += "  d. " + p->death;
      lines.push_back(transliterate(line).text.substr(0, kWidth));
    }
    if (found.matches > lines.size() - 1) {
      lines.push_back("  " +
                      std::to_string(found.matches - (lines.size() - 1)) +
                      " others match too: type more of the name to see them");
    }
    return lines;
  }
  std::string warning;
  rebuild_chart_view(store, found.person, &warning);
  if (!warning.empty()) add_lines(lines, warning);
  add_lines(lines, view_standing(store, "now stands"));
  return lines;
}

}  // namespace

void view_from_menu(State& s) {
  EditResult entry =
      edit_line(s, "Individual to Stand the View Around", "");
  blank_rows(s.screen, 3, 4);
  redraw_menu_choice(s);
  if (entry.escaped || entry.text.empty()) return;
  std::vector<std::string> lines;
  try {
    lines = moved_view(cp437_to_utf8(entry.text));
  } catch (const StoreError& e) {
    lines = {"The view was not moved:"};
    for (const std::string& line : screen_lines(e.what())) {
      lines.push_back("  " + line.substr(0, kWidth - 2));
    }
  } catch (const FamilyFileError& e) {
    lines = {"The view was not moved:"};
    for (const std::string& line : screen_lines(e.what())) {
      lines.push_back("  " + line.substr(0, kWidth - 2));
    }
  }
  show_lines(s, lines);
}

void settle_view_at_start(State& s) {
  if (!store_there()) return;
  try {
    Store store(kStoreFileName, {.create = false});
    const SettledView settled = settle_chart_view(store);
    if (settled.state == ViewState::kStale ||
        (settled.state == ViewState::kNoView && !settled.message.empty())) {
      show_notice(s, "Chart view ", "REBUILT", " from the family store ... ");
    } else if (settled.state == ViewState::kChangedElsewhere) {
      show_notice(s, "Chart files ", "CHANGED",
                  " elsewhere; kept as they are ... ");
    }
  } catch (const StoreError&) {
    show_notice(s, "Family store ", "UNREADABLE", "; view left as it is ... ");
  }
}

}  // namespace lin
