#include "main_menu/print_from_menu.h"

#include <sys/stat.h>

#include <string>

#include "console/prompts.h"
#include "print/print_file.h"
#include "report/report_line.h"
#include "state.h"

namespace lin {

namespace {

constexpr const char* kPrinterFile = "LNACLE.PRN";
constexpr const char* kPdfFile = "LNACLE.PDF";
constexpr int kMessageColumn = 29;
constexpr int kProblemRow = 7;

}  // namespace

void print_from_menu(State& s) {
  struct stat st;
  if (::stat(kPrinterFile, &st) != 0) {
    show_notice(s, "Nothing to Print: ", kPrinterFile, " is missing ... ");
    return;
  }
  if (S_ISREG(st.st_mode) && st.st_size == 0) {
    show_notice(s, "Nothing to Print: ", kPrinterFile, " is empty ... ");
    return;
  }
  Screen& screen = s.screen;
  show_blinking_message(screen, s.platform, kMessageColumn,
                        std::string("Printing ") + kPdfFile);

  std::string problem;
  long pages = 0;
  try {
    pages = print_to_pdf(kPrinterFile, kPdfFile, Paper::kFanfold).pages;
  } catch (const PrintError& e) {
    problem = e.what();
  }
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
