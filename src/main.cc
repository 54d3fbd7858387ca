// lineacle-charts: the chart module on the real terminal.
#include <cstdio>
#include <exception>

#include "console/fatal_error.h"
#include "console/standard_descriptors.h"
#include "console/terminal_platform.h"
#include "shell/start_up.h"
#include "state.h"

namespace {

int fail(const char* line, int status) {
  lin::restore_terminal();
  std::fprintf(stderr, "lineacle-charts: %s\n", line);
  return status;
}

}  // namespace

int main() {
  lin::ensure_standard_descriptors();
  std::string problem = lin::terminal_problem();
  if (!problem.empty()) {
    std::fprintf(stderr, "lineacle-charts: %s\n", problem.c_str());
    return 2;
  }
  try {
    auto platform = lin::make_terminal_platform();
    lin::State s(*platform);
    lin::start_up(s);
  } catch (const lin::FatalError& e) {
    return fail(e.what(), 1);
  } catch (const std::exception& e) {
    // Not expected; the terminal must come back all the same.
    return fail(e.what(), 1);
  }
}
