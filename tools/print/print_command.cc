#include "print/print_command.h"

#include <cstring>
#include <filesystem>
#include <optional>

#include "console/command_line.h"
#include "console/message_text.h"
#include "console/program_launcher.h"
#include "console/text.h"
#include "db/database_files.h"
#include "print/print_file.h"

namespace lin {

namespace {

struct Options {
  std::optional<std::string> input;
  std::optional<std::string> output;
  Paper paper = Paper::kFanfold;
  bool lp = false;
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
    } else if (r.is_option()) {
      throw UsageError{"unknown option " + a};
    } else if (!o.input) {
      if (a.empty()) throw UsageError{"an empty file name"};
      o.input = a;
    } else {
      throw UsageError{"one printer file at a time"};
    }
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
     "the file cannot be read or written, no font, or no lp or lp\n"
     "     failing"},
    {2, "a usage error"},
};

constexpr ProgramHelp kHelp = {
    "lineacle-print",
    "usage: lineacle-print [PRINTER-FILE] [-o FILE.pdf] "
    "[--paper fanfold|letter|a4]\n"
    "                      [--title TEXT] [--lp]\n"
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
  StreamSummary summary;
  try {
    summary =
        print_to_pdf(input, output, o.paper, escaped_for_message(o.title));
  } catch (const PrintError& e) {
    std::error_code ec;
    const bool no_default = !o.input && !std::filesystem::exists(input, ec);
    std::fprintf(err, "lineacle-print: %s%s\n",
                 escaped_for_message(e.what()).c_str(),
                 no_default ? " (the charts write it with PRINTER on)" : "");
    return 1;
  }
  if (summary.bytes == 0) {
    std::fprintf(out, "lineacle-print: %s is empty; %s holds one empty page\n",
                 escaped_for_message(input).c_str(),
                 escaped_for_message(output).c_str());
  } else {
    std::string line = plural(summary.pages, "page") + " from " +
                       escaped_for_message(input) + " written to " +
                       escaped_for_message(output);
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
  return checked_output_status(kHelp, o.lp ? send_to_lp(output, out, err) : 0,
                               out, err);
}

}  // namespace lin
