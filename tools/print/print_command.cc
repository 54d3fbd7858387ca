#include "print/print_command.h"

#include <cstring>
#include <filesystem>
#include <optional>

#include "console/command_line.h"
#include "console/fatal_error.h"
#include "console/message_text.h"
#include "console/program_launcher.h"
#include "console/text.h"
#include "db/database_files.h"
#include "print/print_file.h"
#include "print/printed_mark.h"

namespace lin {

namespace {

struct Options {
  std::optional<std::string> input;
  std::optional<std::string> output;
  Paper paper = Paper::kFanfold;
  bool lp = false;
  bool since_last = false;
  bool all = false;
  bool afresh = false;
  std::string title;
};

Paper paper_named(const std::string& name) {
  const std::string n = to_ascii_lower(name);
  if (n == "fanfold") return Paper::kFanfold;
  if (n == "letter") return Paper::kLetter;
  if (n == "a4") return Paper::kA4;
  throw UsageError{"no paper " + name + " (fanfold, letter or a4)"};
}

Options parse(const std::vector<std::string>& args) {
  Options o;
  ArgumentReader r(args);
  while (r.next()) {
    const std::string& a = r.arg();
    if (r.is("-o") || r.is("--output")) {
      o.output = r.value();
      if (o.output->empty()) throw UsageError{a + " needs a file name"};
    } else if (r.is("--paper")) {
      o.paper = paper_named(r.value());
    } else if (r.is("--title")) {
      o.title = r.value();
    } else if (r.is("--lp")) {
      o.lp = true;
    } else if (r.is("--since-last")) {
      o.since_last = true;
    } else if (r.is("--all")) {
      o.all = true;
    } else if (r.is("--afresh")) {
      o.afresh = true;
    } else if (r.is_option()) {
      throw UsageError{"unknown option " + a};
    } else if (!o.input) {
      if (a.empty()) throw UsageError{"an empty file name"};
      o.input = a;
    } else {
      throw UsageError{"one printer file at a time"};
    }
  }
  if (o.since_last && o.all) {
    throw UsageError{"--since-last or --all, not both"};
  }
  const std::string input = o.input.value_or(kPrinterFileName);
  if ((o.since_last || o.afresh) && !has_printed_mark(input)) {
    throw UsageError{std::string(o.since_last ? "--since-last" : "--afresh") +
                     " is for a family folder's LNACLE.PRN only"};
  }
  return o;
}

// Sends PDF to the default printer with lp, which says what it did on this
// program's own output. The file goes as an absolute path, so no name can
// be taken for one of lp's options, and as one argument of its own: no
// shell sees it.
int send_to_lp(const std::string& pdf, std::FILE* out, std::FILE* err) {
  const std::string lp = program_on_path("lp");
  if (lp.empty()) {
    std::fprintf(err,
                 "lineacle-print: no printing system is installed (there is "
                 "no lp command); the PDF is %s\n",
                 escaped_for_message(pdf).c_str());
    return 1;
  }
  const std::string path = std::filesystem::absolute(pdf).string();
  const ProgramRun run = run_program(lp, {path}, ProgramOutput::kShared);
  if (!run.started) {
    std::fprintf(err, "lineacle-print: cannot start lp: %s\n",
                 std::strerror(run.error));
    return 1;
  }
  if (run.status == 0) {
    std::fprintf(out, "lineacle-print: %s sent to the printer with lp\n",
                 escaped_for_message(pdf).c_str());
    return 0;
  }
  std::fprintf(err,
               "lineacle-print: lp did not take %s (%s %d); the PDF is kept\n",
               escaped_for_message(pdf).c_str(),
               run.signal == 0 ? "exit status" : "signal",
               run.signal == 0 ? run.status : run.signal);
  return 1;
}

std::string plural(long n, const std::string& word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

constexpr ExitStatus kExitStatuses[] = {
    {0, "done"},
    {1,
     "the file cannot be read or written or emptied, no font, or no lp\n"
     "     or lp failing"},
    {2, "a usage error"},
};

constexpr ProgramHelp kHelp = {
    "lineacle-print",
    "usage: lineacle-print [PRINTER-FILE] [-o FILE.pdf] "
    "[--paper fanfold|letter|a4]\n"
    "                      [--title TEXT] [--since-last|--all] [--afresh] "
    "[--lp]\n"
    "\n"
    "Renders the printer stream the charts write (LNACLE.PRN by default)\n"
    "as a PDF, page by page, as the line printer would have printed it.\n"
    "\n"
    "options:\n"
    "  -o, --output FILE  the PDF to write (default: the printer file's\n"
    "                     name with .PDF, LNACLE.PDF for LNACLE.PRN)\n"
    "  --paper PAPER      fanfold (8.5 x 11 inch, the default), letter "
    "or a4\n"
    "  --title TEXT       the PDF's title (default: the printer file's "
    "name)\n"
    "  --since-last       only what the charts sent to LNACLE.PRN since "
    "its last\n"
    "                     print (all of it when it was emptied or "
    "replaced since)\n"
    "  --all              the whole printer file (the default)\n"
    "  --afresh           then empty LNACLE.PRN, when all of it is "
    "printed\n"
    "  --lp               also send the PDF to the default printer with "
    "lp\n"
    "  --help             show this text\n"
    "  --version          show the version\n",
    kExitStatuses,
};

}  // namespace

int run_print_command(const std::vector<std::string>& args, std::FILE* out,
                      std::FILE* err) {
  if (auto status = answer_help_or_version(kHelp, args, out, err)) {
    return *status;
  }
  Options o;
  try {
    o = parse(args);
  } catch (const UsageError& e) {
    return usage_error(kHelp, e.message, err);
  }
  const std::string input = o.input.value_or(kPrinterFileName);
  const std::string output = o.output.value_or(default_pdf_name(input));
  auto failed = [&](const std::string& what) {
    std::error_code ec;
    const bool no_default = !o.input && !std::filesystem::exists(input, ec);
    std::fprintf(err, "lineacle-print: %s%s\n",
                 escaped_for_message(what).c_str(),
                 no_default ? " (the charts write it with PRINTER on)" : "");
    return 1;
  };
  const std::string shown_input = escaped_for_message(input);
  StreamSummary summary;
  UnprintedPart part;
  std::uint64_t size = 0;
  try {
    OpenPrinterFile in(input);
    size = static_cast<std::uint64_t>(in.st.st_size);
    if (o.since_last) part = unprinted_part(input, in.fd, in.st);
    if (part.start > 0 && part.start == size) {
      std::fprintf(out,
                   "lineacle-print: nothing was sent to %s since its last "
                   "print; no PDF written (--all prints it whole)\n",
                   shown_input.c_str());
    } else {
      summary = print_part_to_pdf(in.fd, input, part.start, output, o.paper,
                                  escaped_for_message(o.title));
      std::string problem;
      if (has_printed_mark(input) &&
          !record_printed(input, in.fd, in.st,
                          part.start + static_cast<std::uint64_t>(summary.bytes),
                          &problem)) {
        std::fprintf(err,
                     "lineacle-print: %s; the next --since-last prints from "
                     "the last print recorded\n",
                     escaped_for_message(problem).c_str());
      }
    }
  } catch (const PrintError& e) {
    return failed(e.what());
  } catch (const FatalError& e) {
    return failed(e.what());
  }
  if (part.start > 0 && part.start == size) {
    // Nothing new: no PDF, nothing for lp.
  } else if (summary.bytes == 0 && part.start == 0) {
    std::fprintf(out, "lineacle-print: %s is empty; %s holds one empty page\n",
                 shown_input.c_str(), escaped_for_message(output).c_str());
  } else {
    std::string line = plural(summary.pages, "page") + " from " + shown_input;
    if (part.mark == MarkFound::kMatches) {
      line += " (what was sent since its last print)";
    } else if (o.since_last && part.mark == MarkFound::kChanged) {
      line += " (all of it: emptied or replaced since its last print)";
    }
    line += " written to " + escaped_for_message(output);
    if (summary.dropped_controls > 0) {
      line += "; " + plural(summary.dropped_controls, "control byte") +
              " not obeyed, left out";
    }
    if (summary.dropped_characters > 0) {
      line += "; " + plural(summary.dropped_characters, "character") +
              " overprinted too often, left out";
    }
    std::fprintf(out, "lineacle-print: %s\n", line.c_str());
  }
  const bool printed = !(part.start > 0 && part.start == size);
  int status = o.lp && printed ? send_to_lp(output, out, err) : 0;
  if (o.afresh && status == 0) {
    const Afresh afresh = start_printer_file_afresh(input);
    if (afresh.outcome == AfreshOutcome::kEmptied) {
      std::fprintf(out, "lineacle-print: %s emptied; the charts start it afresh\n",
                   shown_input.c_str());
    } else {
      std::fprintf(err, "lineacle-print: %s kept as it is: %s\n",
                   shown_input.c_str(),
                   afresh.outcome == AfreshOutcome::kUnprinted
                       ? "the charts sent more to it since the print"
                       : escaped_for_message(afresh.message).c_str());
      status = 1;
    }
  }
  return checked_output_status(kHelp, status, out, err);
}

}  // namespace lin
