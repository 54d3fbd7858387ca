// lineacle-check: what cannot be right in the family, from the command line.
#include <string>
#include <vector>

#include "check/check_command.h"
#include "console/standard_descriptors.h"

int main(int argc, char** argv) {
  lin::ensure_standard_descriptors();
  std::vector<std::string> args(argv + 1, argv + argc);
  return lin::run_check_command(args, stdout, stderr);
}
