#include "select/name_entry.h"

#include <string_view>

#include "console/screen_writing.h"
#include "db/database.h"
#include "db/person_record.h"
#include "report/report_line.h"
#include "select/browser.h"
#include "select/line_editor.h"
#include "state.h"

namespace lin {
namespace {

constexpr std::string_view kUndefined = "Undefined ... ";
constexpr std::string_view kUndefinedEnd = " ... ";
// The continue prompt that follows every notice on row 25.
constexpr std::size_t kContinuePromptLength =
    std::string_view("Press [Esc] to continue").size();

// The notice for a text that names nobody. The text is cut so that the whole
// notice and the continue prompt stay within columns 1-79: written into
// column 80 of row 25 they would wrap and scroll rows 1-24.
void show_undefined_notice(State& s, const std::string& text) {
  const std::size_t room =
      79 - kUndefined.size() - kUndefinedEnd.size() - kContinuePromptLength;
  std::string first(kUndefined);
  first += text.substr(0, room);
  first += kUndefinedEnd;
  show_notice(s, first, "", "");
}

}  // namespace

void select_individual(State& s) {
  if (!ensure_database_loaded(s)) return;
  Settings& settings = s.settings;
  if (settings.partial_name_mode) {
    blank_whole_rows(s.screen, 8, 10);
  }
  EditResult entry =
      edit_line(s, "Specify Name of Individual", settings.selected_name);
  settings.selected_name = entry.text;
  if (entry.escaped || settings.partial_name_mode) return;

  settings.selected_person = find_individual(s, settings.selected_name);
  if (settings.selected_person != 0) {
    settings.selected_name = s.people.person_name[settings.selected_person];
  }
}

int find_individual(State& s, const std::string& text) {
  const int count = s.people.person_count;
  const long n = rounded_value(text);
  if (n > count) {
    show_undefined_notice(s, text);
    return 0;
  }
  if (n >= 1) {
    // A typed number names that individual; the arrows then step through
    // everyone, as the empty search text matches every name.
    return browse_individuals(s, "", static_cast<int>(n));
  }
  if (text.empty()) {
    show_notice(s, "", "", "");
    return 0;
  }
  for (int k = 1; k <= count; ++k) {
    if (s.people.person_name[k].find(text) != std::string::npos) {
      return browse_individuals(s, text);
    }
  }
  show_undefined_notice(s, text);
  return 0;
}

void enter_generations(State& s) {
  std::string& generations = s.settings.generations_text;
  for (;;) {
    EditResult entry =
        edit_line(s, "Specify Number of Generations", generations);
    generations = entry.text;
    if (entry.escaped || numeric_value(generations) > 0) return;
    show_notice(s, "Invalid Generation number ... ", "", "");
  }
}

}  // namespace lin
