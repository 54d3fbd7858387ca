#include "relate/name_scan.h"

#include <string>

#include "db/database.h"
#include "report/report_heading.h"
#include "report/report_line.h"
#include "state.h"

namespace lin {

void partial_name_scan(State& s) {
  // The check is only for loading: the submenu runs the scan with no
  // individual selected, so a check that loads ends the run with its notice.
  if (s.people.person_count == 0 && !check_run_ready(s)) return;
  const std::string text = s.settings.selected_name;
  s.report.report_width = 80;
  s.report.report_title = "NAMES Containing '" + text + "'";
  start_report(s);
  for (int k = 1; k <= s.people.person_count; ++k) {
    const std::string& name = s.people.person_name[k];
    if (name.empty() || name.find(text) == std::string::npos) continue;
    s.report.report_line = std::string(27, ' ') + name;
    emit_report_line(s);
  }
  wait_for_escape(s);
  s.screen.clear_screen();
}

}  // namespace lin
