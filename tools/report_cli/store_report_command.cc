#include "report_cli/store_report_command.h"

#include <optional>

#include "console/command_line.h"
#include "console/fatal_error.h"
#include "console/message_text.h"
#include "report_cli/command_database.h"
#include "report_cli/report_outputs.h"
#include "report_cli/report_request.h"
#include "report_cli/store_report.h"
#include "state.h"
#include "store/store.h"

namespace lin {

namespace {

constexpr ExitStatus kExitStatuses[] = {
    {0, "the report was written"},
    {1,
     "no such individual, a name that several contain, no family store\n"
     "     that can be read, or a file that could not be read or written"},
    {2, "a usage error, or a question the family store does not answer"},
};

constexpr ProgramHelp kHelp = {
    "lineacle-report-tree",
    "usage: lineacle-report-tree scan TEXT [options]\n"
    "       lineacle-report-tree relations FIRST SECOND --full|--all "
    "[options]\n"
    "\n"
    "The questions of lineacle-report over the whole family store\n"
    "(LNACLE.TREE), which lineacle-report asks this program when the\n"
    "folder holds one. Its options are lineacle-report's; see\n"
    "lineacle-report --help.\n"
    "\n"
    "A FIRST or SECOND is an identifier (I12 or @I12@), a record number of\n"
    "the chart view, or a text that a name contains, case and accents\n"
    "ignored.\n",
    kExitStatuses,
};

// The report's title for a PDF, as its heading shows it, in UTF-8.
std::string pdf_title(const State& s) {
  return cp437_for_message(s.report.report_title);
}

int run(Platform& platform, const ReportRequest& o, std::FILE* out,
        std::FILE* err) {
  if (printer_is_database(o, database_base(o.db), err)) return 1;
  // A question only reads: a store of a newer or an older schema is left
  // as it is, and nothing is made where there is none.
  Store store(store_path(o.db), {.create = false, .read_only = true});
  State s(platform);
  std::optional<PrinterCapture> capture;
  attach_report_outputs(s, o, capture, out);
  int status = 0;
  if (o.chart->chart == Chart::scan) {
    store_name_scan(s, store, o.operands[0]);
  } else {
    status = store_relations_report(s, store, o.operands[0], o.operands[1],
                                    o.all, err);
  }
  if (status != 0) return status;
  return finish_report_outputs(s, o, capture, pdf_title(s), err);
}

}  // namespace

int run_store_report_command(Platform& platform,
                             const std::vector<std::string>& args,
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
  if (!asks_the_store(o)) {
    return usage_error(
        kHelp,
        "the family store answers scan, and relations with --full or --all",
        err);
  }
  try {
    return run(platform, o, out, err);
  } catch (const StoreError& e) {
    std::fprintf(err, "lineacle-report: %s\n",
                 escaped_for_message(e.what()).c_str());
    return 1;
  } catch (const FatalError& e) {
    std::fprintf(err, "lineacle-report: %s\n",
                 escaped_for_message(e.what()).c_str());
    return 1;
  }
}

}  // namespace lin
