// lineacle-print: the printer file as a PDF.
#include <string>
#include <vector>

#include "print/print_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return lin::run_print_command(args, stdout, stderr);
}
