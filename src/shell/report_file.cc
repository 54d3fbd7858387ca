#include "shell/report_file.h"

#include "state.h"

namespace lin {

std::string report_file_name(const State& s) {
  return report_file_name(std::string_view(s.settings.base_name));
}

void open_report_file(State& s) {
  if (on_only_if_yes(s.settings.report_file_on)) return;
  // Open first: a failure must not leave the setting on with no file behind.
  s.report_file.open_append(report_file_name(s));
  s.settings.report_file_on = "Y";
}

void close_report_file(State& s) {
  s.settings.report_file_on = "N";
  s.report_file.close();
}

void erase_report_file(State& s) {
  s.report_file.close();
  s.report_file.open_output(report_file_name(s));
  s.report_file.close();
  reopen_report_file(s);
}

void reopen_report_file(State& s) {
  if (on_only_if_yes(s.settings.report_file_on)) {
    s.report_file.open_append(report_file_name(s));
  }
}

}  // namespace lin
