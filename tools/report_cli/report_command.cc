#include "report_cli/report_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "charts/ancestors.h"
#include "charts/descendants.h"
#include "charts/family_group.h"
#include "charts/pedigree.h"
#include "console/command_line.h"
#include "console/fatal_error.h"
#include "console/message_text.h"
#include "console/program_launcher.h"
#include "console/text.h"
#include "db/database.h"
#include "db/database_files.h"
#include "relate/name_scan.h"
#include "relate/relationship_search.h"
#include "relations/full_relationship_report.h"
#include "report_cli/command_database.h"
#include "report_cli/pdf_output.h"
#include "report_cli/person_lookup.h"
#include "report_cli/report_outputs.h"
#include "report_cli/report_request.h"
#include "state.h"

namespace lin {

namespace {

// The questions over the whole family store are answered by a program of
// their own, which links SQLite, so that every chart of the view starts as
// a program with no shared library to load.
constexpr char kStoreProgram[] = "lineacle-report-tree";

// Whether the folder DB holds a family store (of whatever kind: the store's
// program says when it is none it can read).
bool folder_has_store(const std::string& db) {
  std::error_code error;
  return std::filesystem::exists(
      std::filesystem::path(db) / kFamilyStoreFileName, error);
}

// ARGS answered by the store's program, its report on OUT and its
// messages on ERR; its exit status.
int ask_store_program(const std::vector<std::string>& args, std::FILE* out,
                      std::FILE* err) {
  std::fflush(out);
  std::fflush(err);
  // Its report goes straight to this program's own output, so that it sees
  // the terminal when there is one; a caller's other streams get it after.
  const bool own_streams =
      ::fileno(out) == STDOUT_FILENO && ::fileno(err) == STDERR_FILENO;
  const std::string path = program_beside_this_one(kStoreProgram);
  ProgramRun run;
  if (!path.empty()) {
    run = run_program(
        path, args,
        own_streams ? ProgramOutput::kShared : ProgramOutput::kKept);
  } else {
    run.error = errno;
  }
  if (!run.started) {
    std::fprintf(err,
                 "lineacle-report: the questions over the whole family "
                 "need %s beside this program: %s\n",
                 kStoreProgram,
                 std::strerror(run.error != 0 ? run.error : ENOENT));
    return 1;
  }
  std::fwrite(run.output.data(), 1, run.output.size(), out);
  std::fwrite(run.errors.data(), 1, run.errors.size(), err);
  if (run.signal != 0) {
    std::fprintf(err, "lineacle-report: %s was ended by signal %d\n",
                 kStoreProgram, run.signal);
    return 1;
  }
  return run.status;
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

// The individuals the operands name, in their order (none for a scan,
// whose operand is a text); empty, with the message, when one names no
// individual or both name the same.
std::vector<int> chosen_people(State& s, const ReportRequest& o,
                               std::FILE* err) {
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

// The settings the chart reads, as the options and PEOPLE give them.
void choose_for_chart(State& s, const ReportRequest& o,
                      const std::vector<int>& people) {
  Settings& set = s.settings;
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
}

void write_chart(State& s, const ReportRequest& o) {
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

int run(Platform& platform, const ReportRequest& o, std::FILE* out,
        std::FILE* err) {
  const std::string base = database_base(o.db);
  if (!check_database_for_command("lineacle-report", o.db, err)) return 1;
  if (printer_is_database(o, base, err)) return 1;

  State s(platform);
  s.settings.base_name = base;
  load_database(s);
  if (s.people.person_count == 0) {
    std::fprintf(err, "lineacle-report: the family database %s.DB1 is empty\n",
                 base.c_str());
    return 1;
  }
  const std::vector<int> people = chosen_people(s, o, err);
  if (people.empty() && o.chart->chart != Chart::scan) return 1;

  std::optional<PrinterCapture> capture;
  attach_report_outputs(s, o, capture, out);
  choose_for_chart(s, o, people);
  write_chart(s, o);
  return finish_report_outputs(s, o, capture, pdf_title(s), err);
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
    "When the folder holds the family store (LNACLE.TREE), scan and\n"
    "relations with --full or --all ask the whole family, not the chart\n"
    "view: a PERSON is then an identifier (I12 or @I12@), a record number\n"
    "of the view, or a text that a name contains, case and accents\n"
    "ignored, and the report names people in full.\n"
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
  ReportRequest o;
  try {
    o = parse_report_request(args);
  } catch (const UsageError& e) {
    return usage_error(kHelp, e.message, err);
  }
  if (asks_the_store(o) && folder_has_store(o.db)) {
    return ask_store_program(args, out, err);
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
