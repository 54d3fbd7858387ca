#include "maintain/name_find.h"

#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/text.h"
#include "db/database.h"
#include "report/report_line.h"
#include "select/browser.h"
#include "select/line_editor.h"
#include "state.h"
#include "text/folded_name.h"

namespace lin {
namespace {

// As the charts' notice: the text cut so that the notice and the continue
// prompt stay within columns 1-79.
void show_undefined_notice(State& s, const std::string& text) {
  constexpr std::string_view kUndefined = "Undefined ... ";
  constexpr std::string_view kEnd = " ... ";
  constexpr std::size_t kPrompt =
      std::string_view("Press [Esc] to continue").size();
  const std::size_t room = 79 - kUndefined.size() - kEnd.size() - kPrompt;
  show_notice(
      s, std::string(kUndefined) + text.substr(0, room) + std::string(kEnd), "",
      "");
}

// The individuals whose name holds TEXT as typed, or, when none does, with
// case and accents aside; none marked when neither finds anyone.
std::vector<bool> names_holding(State& s, const std::string& text) {
  const int count = s.people.person_count;
  std::vector<bool> marked(count + 1);
  bool any = false;
  for (int k = 1; k <= count; ++k) {
    marked[k] = s.people.person_name[k].find(text) != std::string::npos;
    any = any || marked[k];
  }
  if (any) return marked;
  const std::string wanted = folded_name(cp437_to_utf8(text));
  if (wanted.empty()) return marked;
  for (int k = 1; k <= count; ++k) {
    marked[k] =
        folded_name(cp437_to_utf8(s.people.person_name[k])).find(wanted) !=
        std::string::npos;
  }
  return marked;
}

}  // namespace

void select_by_name(State& s) {
  if (!ensure_database_loaded(s)) return;
  Settings& settings = s.settings;
  EditResult entry =
      edit_line(s, "Specify Name of Individual", settings.selected_name);
  settings.selected_name = entry.text;
  if (entry.escaped) return;
  settings.selected_person = find_by_name(s, settings.selected_name);
  if (settings.selected_person != 0) {
    settings.selected_name = s.people.person_name[settings.selected_person];
  }
}

int find_by_name(State& s, const std::string& text) {
  const int count = s.people.person_count;
  const long n = rounded_value(text);
  if (n > count) {
    show_undefined_notice(s, text);
    return 0;
  }
  if (n >= 1) return browse_individuals(s, "", static_cast<int>(n));
  if (text.empty()) {
    show_notice(s, "", "", "");
    return 0;
  }
  const std::vector<bool> marked = names_holding(s, text);
  for (int k = 1; k <= count; ++k) {
    if (marked[k]) return browse_marked_individuals(s, marked);
  }
  show_undefined_notice(s, text);
  return 0;
}

}  // namespace lin
