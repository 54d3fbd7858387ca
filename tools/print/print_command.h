// lineacle-print: the printer file of the charts (LNACLE.PRN) as a PDF that
// looks like what the line printer would have printed, and optionally sent
// on to the system's printer with lp.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace lin {

// Runs the command ARGS (without the program name). Returns the exit status:
// 0 done, 1 the file cannot be read or written, no font, or lp missing or
// failing, 2 bad usage. The summary goes to OUT, messages to ERR. Answers
// --help and --version as every program of the package does.
int run_print_command(const std::vector<std::string>& args, std::FILE* out,
                      std::FILE* err);

}  // namespace lin
