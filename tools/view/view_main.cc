// lineacle-view: the chart view rebuilt around any individual of the family
// store.
#include <string>
#include <vector>

#include "console/command_line.h"
#include "console/standard_descriptors.h"
#include "view/view_command.h"

int main(int argc, char** argv) try {
  lin::ensure_standard_descriptors();
  std::vector<std::string> args(argv + 1, argv + argc);
  return lin::run_view_command(args, stdout, stderr);
} catch (...) {
  return lin::failed_at_main("lineacle-view");
}
