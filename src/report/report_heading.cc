#include "report/report_heading.h"

#include "state.h"

namespace lin {

void start_report(State&) {}
std::string person_label(const State&, const std::string& name, int) {
  return name;
}

}  // namespace lin
