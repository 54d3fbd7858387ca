// lineacle-edit: the family database edited from the command line.
#include <string>
#include <vector>

#include "maintain/edit_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return lin::run_edit_command(args, stdout, stderr);
}
