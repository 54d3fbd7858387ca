// lineacle-charts: the chart module on the real terminal.
#include <cstdio>

#include "console/fatal_error.h"
#include "console/terminal_platform.h"
#include "shell/start_up.h"
#include "state.h"

int main() {
  std::string problem = lin::terminal_problem();
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 2;
  }
  try {
    auto platform = lin::make_terminal_platform();
    lin::State s(*platform);
    lin::start_up(s);
  } catch (const lin::FatalError& e) {
    lin::restore_terminal();
    std::fprintf(stderr, "lineacle-charts: %s\n", e.what());
    return 1;
  }
}
