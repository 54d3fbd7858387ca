// The one report-line buffer and the two inputs of the report heading.
#pragma once

#include <string>

namespace lin {

struct ReportState {
  std::string report_line;
  int report_width = 80;  // characters of each line that reach the printer
  std::string report_title;
};

}  // namespace lin
