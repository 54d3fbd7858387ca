// lineacle-export: writes the family database of the current folder (or of
// --db DIR) as a GEDCOM file.
#include <cstdio>
#include <string>
#include <vector>

#include "console/command_line.h"
#include "console/standard_descriptors.h"
#include "gedcom/export_command.h"

int main(int argc, char** argv) try {
  lin::ensure_standard_descriptors();
  std::vector<std::string> args(argv + 1, argv + argc);
  return lin::run_export_command(args, stdout, stderr);
} catch (...) {
  return lin::failed_at_main("lineacle-export");
}
