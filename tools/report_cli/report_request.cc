#include "report_cli/report_request.h"

#include "console/command_line.h"
#include "console/text.h"
#include "db/person_record.h"

namespace lin {

namespace {

constexpr ChartName kCharts[] = {
    {"pedigree", Chart::pedigree, 1},
    {"ancestors", Chart::ancestors, 1},
    {"descendants", Chart::descendants, 1},
    {"family", Chart::family, 1},
    {"scan", Chart::scan, 1},
    {"relations", Chart::relations, 2},
};

// A command-line number: digits only, and not so many that it overflows.
// "1e9", "3abc" and "0.4" are no numbers at all.
bool is_whole_number(const std::string& text) {
  return text.size() <= 9 && all_digits(text);
}

}  // namespace

ReportRequest parse_report_request(const std::vector<std::string>& args) {
  ReportRequest o;
  ArgumentReader r(args);
  while (r.next()) {
    const std::string& a = r.arg();
    if (r.is("--generations")) {
      o.generations = r.value();
    } else if (r.is("--dates")) {
      o.dates = true;
    } else if (r.is("--ids")) {
      o.ids = true;
    } else if (r.is("--crlf")) {
      o.crlf = true;
    } else if (r.is("--utf8")) {
      o.utf8 = true;
    } else if (r.is("--printer")) {
      o.printer = r.value();
      if (o.printer->empty()) {
        throw UsageError{"--printer needs a file name, not an empty text"};
      }
    } else if (r.is("--pdf")) {
      o.pdf = r.value();
      if (o.pdf->empty()) {
        throw UsageError{"--pdf needs a file name, not an empty text"};
      }
    } else if (r.is("--db")) {
      o.db = r.value();
      if (o.db.empty()) {
        throw UsageError{"--db needs a folder, not an empty text"};
      }
    } else if (r.is("--full") || r.is("--all")) {
      o.full = true;
      o.all = o.all || a == "--all";
    } else if (r.is_option() && !is_digit(a[1])) {
      throw UsageError{"unknown option " + a};
    } else if (o.chart == nullptr) {
      for (const auto& c : kCharts) {
        if (a == c.name) o.chart = &c;
      }
      if (o.chart == nullptr) throw UsageError{"unknown chart " + a};
    } else {
      o.operands.push_back(a);
    }
  }
  if (o.chart == nullptr) throw UsageError{"which chart?"};
  if (static_cast<int>(o.operands.size()) != o.chart->operands) {
    throw UsageError{std::string(o.chart->name) + " takes " +
                     (o.chart->operands == 1 ? "one" : "two") +
                     (o.chart->chart == Chart::scan ? " text" : " individual") +
                     (o.chart->operands == 1 ? "" : "s")};
  }
  if (o.full && o.chart->chart != Chart::relations) {
    throw UsageError{"--full and --all are for relations only"};
  }
  if (o.pdf && o.printer) {
    throw UsageError{"--pdf and --printer cannot be combined"};
  }
  if (o.generations && (!is_whole_number(*o.generations) ||
                        numeric_value(*o.generations) <= 0)) {
    throw UsageError{"--generations needs a whole number above 0, not " +
                     *o.generations};
  }
  return o;
}

bool asks_the_store(const ReportRequest& request) {
  return request.chart->chart == Chart::scan ||
         (request.chart->chart == Chart::relations && request.full);
}

}  // namespace lin
