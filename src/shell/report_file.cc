#include "shell/report_file.h"

#include "state.h"

namespace lin {

std::string report_file_name(const State& s) {
  return s.settings.base_name + ".RPT";
}
void open_report_file(State&) {}
void close_report_file(State&) {}
void erase_report_file(State&) {}

}  // namespace lin
