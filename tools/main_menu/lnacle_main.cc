// LNACLE: the package's main menu on the real terminal.
#include <cstdio>

#include "console/fatal_error.h"
#include "console/standard_descriptors.h"
#include "console/terminal_platform.h"
#include "main_menu/main_menu.h"
#include "state.h"

int main() {
  lin::ensure_standard_descriptors();
  std::string problem = lin::terminal_problem();
  if (!problem.empty()) {
    std::fprintf(stderr, "LNACLE: %s\n", problem.c_str());
    return 2;
  }
  try {
    auto platform = lin::make_terminal_platform();
    lin::State s(*platform);
    lin::main_menu(s);
  } catch (const lin::FatalError& e) {
    lin::restore_terminal();
    std::fprintf(stderr, "LNACLE: %s\n", e.what());
    return 1;
  }
  return 0;
}
