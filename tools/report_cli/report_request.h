// What a lineacle-report command asks: the chart, who or what it is for,
// and the options, read from the command line and checked once for every
// program that answers it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lin {

enum class Chart { pedigree, ancestors, descendants, family, scan, relations };

struct ChartName {
  const char* name;
  Chart chart;
  int operands;
};

struct ReportRequest {
  const ChartName* chart = nullptr;
  std::vector<std::string> operands;
  std::optional<std::string> generations;
  bool dates = false;
  bool ids = false;
  bool crlf = false;
  bool utf8 = false;
  std::optional<std::string> printer;
  std::optional<std::string> pdf;
  std::string db = ".";
  bool full = false;  // relations by the full search
  bool all = false;   // and every further relation
};

// ARGS (without the program name) as a request. Throws UsageError, with
// the reason, for an unknown chart or option, a missing or extra operand,
// or options that do not go together.
ReportRequest parse_report_request(const std::vector<std::string>& args);

// Whether REQUEST is a question the family store answers when the folder
// has one: the name scan, and relations by the full search (--full,
// --all). The other charts, and relations without them, are the chart
// module's own, on the chart view.
bool asks_the_store(const ReportRequest& request);

}  // namespace lin
