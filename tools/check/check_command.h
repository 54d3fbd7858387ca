// lineacle-check: the check of the data from the command line, over the
// family store of the database folder, or over its chart files when it has
// no store yet.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace lin {

// Runs the command ARGS (without the program name): every finding on OUT,
// one a line, a one-line summary on ERR. Returns 0 when nothing was found,
// 1 when something was listed, 2 for a usage error, 3 when the family could
// not be read (no database, a damaged one) or the list could not be
// written.
int run_check_command(const std::vector<std::string>& args, std::FILE* out,
                      std::FILE* err);

}  // namespace lin
