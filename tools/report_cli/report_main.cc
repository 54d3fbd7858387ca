// lineacle-report: charts from the command line.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/command_line.h"
#include "console/standard_descriptors.h"
#include "report_cli/batch_platform.h"
#include "report_cli/report_command.h"

int main(int argc, char** argv) try {
  lin::ensure_standard_descriptors();
  // A chart into a file or a pipe goes out in a few large writes, not one
  // per 4 KiB; a terminal keeps its line buffering.
  static char buffer[1 << 16];
  if (isatty(STDOUT_FILENO) == 0) {
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  lin::BatchPlatform platform;
  return lin::run_report_command(platform, args, stdout, stderr);
} catch (...) {
  return lin::failed_at_main("lineacle-report");
}
