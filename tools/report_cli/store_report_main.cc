// lineacle-report-tree: lineacle-report's questions over the whole family
// store.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/command_line.h"
#include "console/standard_descriptors.h"
#include "report_cli/batch_platform.h"
#include "report_cli/store_report_command.h"

int main(int argc, char** argv) try {
  lin::ensure_standard_descriptors();
  static char buffer[1 << 16];
  if (isatty(STDOUT_FILENO) == 0) {
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  lin::BatchPlatform platform;
  return lin::run_store_report_command(platform, args, stdout, stderr);
} catch (...) {
  return lin::failed_at_main("lineacle-report-tree");
}
