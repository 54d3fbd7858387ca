#include "main_menu/print_from_menu.h"

#include <sys/stat.h>

#include <string>

#include "console/program_launcher.h"
#include "console/prompts.h"
#include "db/database_files.h"
#include "report/report_line.h"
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

// lineacle-print, beside this program, does the rendering: the main menu
// then loads no drawing library until PRINT is chosen, and only in that
// child. Its summary ("lineacle-print: 2 pages from ...") gives the pages,
// its message the problem.
Printed run_renderer() {
  const std::string prefix = std::string(kRenderer) + ": ";
  const ProgramRun run = run_program_beside(
      kRenderer,
      {"-o", kPdfFile, "--paper", "fanfold", "--", kPrinterFileName});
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
  show_blinking_message(screen, s.platform, kMessageColumn,
                        std::string("Printing ") + kPdfFile);

  const Printed printed = run_renderer();
  const std::string& problem = printed.problem;
  const long pages = printed.pages;
  screen.move_cursor(kMessageRow, kMessageColumn);
  screen.put_text(std::string(30, ' '));
  if (!problem.empty()) {
    // The reason on a row of its own: it can be longer than row 25 holds.
    screen.move_cursor(kProblemRow, 2);
    screen.put_text(problem.substr(0, kScreenColumns - 2));
    show_notice(s, "", kPdfFile, " not printed ... ");
    screen.move_cursor(kProblemRow, 1);
    screen.put_text(std::string(kScreenColumns - 1, ' '));
    return;
  }
  show_notice(s,
              std::to_string(pages) + (pages == 1 ? " page" : " pages") +
                  " printed to ",
              kPdfFile, " ... ");
}

}  // namespace lin
