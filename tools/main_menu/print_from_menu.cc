#include "main_menu/print_from_menu.h"

#include <sys/stat.h>

#include <string>

#include "console/fatal_error.h"
#include "console/program_launcher.h"
#include "console/prompts.h"
#include "console/screen_writing.h"
#include "db/database_files.h"
#include "maintain/screen_menu.h"
#include "print/printed_mark.h"
#include "report/report_line.h"
#include "shell/menu_engine.h"
#include "state.h"

namespace lin {

namespace {

constexpr const char* kPdfFile = "LNACLE.PDF";
constexpr const char* kRenderer = "lineacle-print";
constexpr int kMessageColumn = 29;
constexpr int kProblemRow = 7;

struct Printed {
  long pages = 0;
  std::string problem;  // empty when printed
};

// PROBLEM on a row of its own: it can be longer than row 25 holds.
void screen_problem(State& s, const std::string& problem) {
  s.screen.move_cursor(kProblemRow, 2);
  s.screen.put_text(problem.substr(0, kScreenColumns - 2));
}

void clear_problem(State& s) {
  s.screen.move_cursor(kProblemRow, 1);
  s.screen.put_text(std::string(kScreenColumns - 1, ' '));
}

// lineacle-print, beside this program, does the rendering: the main menu
// then loads no drawing library until PRINT is chosen, and only in that
// child. Its summary ("lineacle-print: 2 pages from ...") gives the pages,
// its message the problem.
Printed run_renderer() {
  const std::string prefix = std::string(kRenderer) + ": ";
  const ProgramRun run = run_program_beside(
      kRenderer, {"-o", kPdfFile, "--paper", "fanfold", "--since-last", "--",
                  kPrinterFileName});
  Printed printed;
  if (!run.started) {
    printed.problem = std::string(kRenderer) + " is not beside this program";
    return printed;
  }
  if (run.status != 0) {
    std::string said = run.errors.substr(0, run.errors.find('\n'));
    if (said.starts_with(prefix)) said.erase(0, prefix.size());
    printed.problem =
        said.empty() ? std::string(kRenderer) + " failed" : said;
    return printed;
  }
  std::size_t at = run.output.starts_with(prefix) ? prefix.size() : 0;
  while (at < run.output.size() && run.output[at] >= '0' &&
         run.output[at] <= '9') {
    printed.pages = printed.pages * 10 + (run.output[at++] - '0');
  }
  return printed;
}

// True when every byte of the printer file has been printed already.
bool all_printed() {
  try {
    OpenPrinterFile in(kPrinterFileName);
    const UnprintedPart part = unprinted_part(kPrinterFileName, in.fd, in.st);
    return part.start > 0 &&
           part.start == static_cast<std::uint64_t>(in.st.st_size);
  } catch (const FatalError&) {
    return false;  // lineacle-print says what is wrong with it
  }
}

// With what was printed on row 25, asks NO/YES whether to empty the printer
// file, and shows the main bar again after. True when it was emptied; when
// it was kept all the same, row 7 says why.
bool offer_afresh(State& s) {
  const bool yes =
      ask_no_yes(s, std::string("Keep ") + kPrinterFileName + " as It Is",
                 std::string("Start ") + kPrinterFileName +
                     " Afresh: Empty It for the Next Charts");
  blank_rows(s.screen, 3, 4);
  redraw_menu_choice(s);
  if (!yes) return false;
  const Afresh afresh = start_printer_file_afresh(kPrinterFileName);
  if (afresh.outcome == AfreshOutcome::kEmptied) return true;
  screen_problem(s, std::string(kPrinterFileName) + " kept as it is: " +
                        (afresh.outcome == AfreshOutcome::kUnprinted
                             ? "the charts sent more to it since the print"
                             : afresh.message));
  return false;
}

}  // namespace

void print_from_menu(State& s) {
  struct stat st;
  if (::stat(kPrinterFileName, &st) != 0) {
    show_notice(s, "Nothing to Print: ", kPrinterFileName, " is missing ... ");
    return;
  }
  if (S_ISREG(st.st_mode) && st.st_size == 0) {
    show_notice(s, "Nothing to Print: ", kPrinterFileName, " is empty ... ");
    return;
  }
  Screen& screen = s.screen;
  if (all_printed()) {
    write_at(screen, kPromptRow, 1, "Nothing New to Print since the Last PRINT");
    const bool emptied = offer_afresh(s);
    blank_rows(screen, kPromptRow, kPromptRow);
    show_notice(s, "Nothing New to Print: ", kPrinterFileName,
                emptied ? " emptied ... " : " all printed ... ");
    clear_problem(s);
    return;
  }
  show_blinking_message(screen, s.platform, kMessageColumn,
                        std::string("Printing ") + kPdfFile);

  const Printed printed = run_renderer();
  const std::string& problem = printed.problem;
  const long pages = printed.pages;
  screen.move_cursor(kMessageRow, kMessageColumn);
  screen.put_text(std::string(30, ' '));
  if (!problem.empty()) {
    // The reason on a row of its own: it can be longer than row 25 holds.
    screen_problem(s, problem);
    show_notice(s, "", kPdfFile, " not printed ... ");
    clear_problem(s);
    return;
  }
  const std::string done = std::to_string(pages) +
                           (pages == 1 ? " page" : " pages") + " printed to ";
  write_at(screen, kPromptRow, 1, done + kPdfFile);
  const bool emptied = offer_afresh(s);
  blank_rows(screen, kPromptRow, kPromptRow);
  show_notice(s, done, kPdfFile,
              emptied ? std::string(", ") + kPrinterFileName + " emptied ... "
                      : std::string(" ... "));
  clear_problem(s);
}

}  // namespace lin
