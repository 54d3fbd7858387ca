#include "report_cli/report_command.h"

#include <unistd.h>

#include <optional>

#include "charts/ancestors.h"
#include "charts/descendants.h"
#include "charts/family_group.h"
#include "charts/pedigree.h"
#include "console/command_line.h"
#include "console/fatal_error.h"
#include "console/file_identity.h"
#include "console/message_text.h"
#include "console/text.h"
#include "db/database.h"
#include "relate/name_scan.h"
#include "relate/relationship_search.h"
#include "relations/full_relationship_report.h"
#include "report_cli/command_database.h"
#include "report_cli/pdf_output.h"
#include "report_cli/person_lookup.h"
#include "state.h"

namespace lin {

namespace {

enum class Chart { pedigree, ancestors, descendants, family, scan, relations };

struct ChartName {
  const char* name;
  Chart chart;
  int operands;
};

constexpr ChartName kCharts[] = {
    {"pedigree", Chart::pedigree, 1},
    {"ancestors", Chart::ancestors, 1},
    {"descendants", Chart::descendants, 1},
    {"family", Chart::family, 1},
    {"scan", Chart::scan, 1},
    {"relations", Chart::relations, 2},
};

struct Options {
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

// A command-line number: digits only, and not so many that it overflows.
// "1e9", "3abc" and "0.4" are no numbers at all.
bool is_whole_number(const std::string& text) {
  return text.size() <= 9 && all_digits(text);
}

Options parse(const std::vector<std::string>& args) {
  Options o;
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

// The PDF's title: the report's title as its heading shows it ("PEDIGREE
// of Hesketh, Josiah"), in UTF-8.
std::string pdf_title(const State& s) {
  std::string title = s.report.report_title;
  const int person = s.settings.selected_person;
  if (person >= 1 && person <= s.people.person_count) {
    title += s.people.person_name[person];
  }
  title = trim_blanks(title);
  return cp437_for_message(title.empty() ? "lineacle-report" : title);
}

// True, with the message, when --printer names a file of the family
// database: the printer stream is appended, never to the database itself.
bool printer_is_database(const Options& o, const std::string& base,
                         std::FILE* err) {
  if (!o.printer) return false;
  for (const std::string& file :
       {individuals_file_name(base), place_file_name(base)}) {
    if (is_same_file(*o.printer, file)) {
      std::fprintf(err,
                   "lineacle-report: --printer %s is the family database "
                   "file %s\n",
                   escaped_for_message(*o.printer).c_str(),
                   escaped_for_message(file).c_str());
      return true;
    }
  }
  return false;
}

// The individuals the operands name, in their order (none for a scan,
// whose operand is a text); empty, with the message, when one names no
// individual or both name the same.
std::vector<int> chosen_people(State& s, const Options& o, std::FILE* err) {
  std::vector<int> people;
  if (o.chart->chart == Chart::scan) return people;
  for (const std::string& text : o.operands) {
    const int person = resolve_person(s, "lineacle-report", text, err);
    if (person == 0) return {};
    people.push_back(person);
  }
  // Two records of one person married twice are one individual, as the
  // relationship search counts them.
  if (o.chart->chart == Chart::relations &&
      first_record(s, people[0]) == first_record(s, people[1])) {
    std::fprintf(err, "lineacle-report: the same individual twice\n");
    return {};
  }
  return people;
}

// The settings the chart reads, as the options and PEOPLE give them, and
// its outputs: the report file on OUT, the printer stream to --printer or
// to CAPTURE for --pdf.
void set_up_chart(State& s, const Options& o, const std::vector<int>& people,
                  std::optional<PrinterCapture>& capture, std::FILE* out) {
  Settings& set = s.settings;
  set.dates_on = o.dates ? "Y" : "N";
  set.ids_on = o.ids ? "Y" : "N";
  set.pause_on = "N";
  if (o.generations) set.generations_text = *o.generations;
  if (o.chart->chart == Chart::scan) {
    set.selected_person = 0;
    set.selected_name = o.operands[0];
  } else {
    set.selected_person = people[0];
    set.selected_name = s.people.person_name[people[0]];
    if (o.chart->chart == Chart::relations) {
      set.second_person = people[1];
      set.second_name = s.people.person_name[people[1]];
    }
  }
  if (o.printer) {
    s.printer.set_path(*o.printer);
    set.printer_on = "Y";
  }
  if (o.pdf) {
    s.printer.set_path(capture.emplace().path());
    set.printer_on = "Y";
  }
  s.report_file.attach(out, "standard output");
  s.report_file.set_line_end(o.crlf ? "\r\n" : "\n");
  // A terminal shows the glyphs of control bytes and of the upper half, as
  // --utf8 writes them; a file or a pipe gets the report file's own bytes.
  s.report_file.set_utf8(o.utf8 || ::isatty(::fileno(out)) == 1);
  set.report_file_on = "Y";
}

void write_chart(State& s, const Options& o) {
  switch (o.chart->chart) {
    case Chart::pedigree:
      pedigree_chart(s);
      break;
    case Chart::ancestors:
      ancestors_chart(s);
      break;
    case Chart::descendants:
      descendants_chart(s);
      break;
    case Chart::family:
      family_group_sheet(s);
      break;
    case Chart::scan:
      partial_name_scan(s);
      break;
    case Chart::relations:
      if (o.full) {
        full_relationship_report(s, o.all);
      } else {
        relationship_search(s);
      }
      break;
  }
}

int run(Platform& platform, const Options& o, std::FILE* out, std::FILE* err) {
  const std::string base = database_base(o.db);
  if (!check_database_for_command("lineacle-report", o.db, err)) return 1;
  if (printer_is_database(o, base, err)) return 1;

  State s(platform);
  s.settings.base_name = base;
  load_database(s);
  if (s.people.person_count == 0) {
    std::fprintf(err, "lineacle-report: the family database %s is empty\n",
                 individuals_file_name(base).c_str());
    return 1;
  }
  const std::vector<int> people = chosen_people(s, o, err);
  if (people.empty() && o.chart->chart != Chart::scan) return 1;

  std::optional<PrinterCapture> capture;
  set_up_chart(s, o, people, capture, out);
  write_chart(s, o);
  s.report_file.flush();
  s.report_file.close();
  s.printer.close();
  return capture ? print_capture_as_pdf(*capture, *o.pdf, pdf_title(s), err)
                 : 0;
}

}  // namespace

namespace {

constexpr ExitStatus kExitStatuses[] = {
    {0, "the chart was written"},
    {1,
     "no such individual, a name that several match, no database, or a\n"
     "     file that could not be read or written"},
    {2, "a usage error"},
};

constexpr ProgramHelp kHelp = {
    "lineacle-report",
    "usage: lineacle-report CHART WHO [options]\n"
    "\n"
    "charts:\n"
    "  pedigree PERSON       the sideways tree of ancestors\n"
    "  ancestors PERSON      the indented list of ancestors\n"
    "  descendants PERSON    the indented list of descendants\n"
    "  family PERSON         the family group sheet\n"
    "  scan TEXT             every name that contains TEXT\n"
    "  relations FIRST SECOND  how two individuals are related\n"
    "\n"
    "A PERSON is an individual number or a text that the name contains.\n"
    "\n"
    "options:\n"
    "  --generations N   generations for pedigree and ancestors (default 4)\n"
    "  --dates           show birth and death dates\n"
    "  --ids             show identification numbers\n"
    "  --crlf            end lines with CR LF, as the report file does\n"
    "  --utf8            write UTF-8 instead of the report file's code\n"
    "                    page 437\n"
    "  --printer FILE    also write the printer stream to FILE\n"
    "  --pdf FILE        also write the chart as the printer would print\n"
    "                    it, as a PDF (made by lineacle-print)\n"
    "  --db DIR          read LNACLE.DB1 and LNACLE.DB2 from DIR\n"
    "  --full            relations: search at any depth, with half, step\n"
    "                    and in-law relations through every spouse\n"
    "  --all             relations: --full, and every further relation\n"
    "                    the two have, nearest first\n"
    "  --help            show this text\n"
    "  --version         show the version\n",
    kExitStatuses,
};

}  // namespace

int run_report_command(Platform& platform, const std::vector<std::string>& args,
                       std::FILE* out, std::FILE* err) {
  if (auto status = answer_help_or_version(kHelp, args, out, err)) {
    return *status;
  }
  Options o;
  try {
    o = parse(args);
  } catch (const UsageError& e) {
    return usage_error(kHelp, e.message, err);
  }
  try {
    return run(platform, o, out, err);
  } catch (const FatalError& e) {
    std::fprintf(err, "lineacle-report: %s\n",
                 escaped_for_message(e.what()).c_str());
    return 1;
  }
}

}  // namespace lin
