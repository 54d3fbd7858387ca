// lineacle-draw: the drawn charts from the command line, written as SVG,
// PDF or PNG by the output file's extension.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace lin {

class Platform;

// Runs the command ARGS (without the program name). Returns the exit status:
// 0 written; 1 no such individual, a name that several match, no database,
// or a file that could not be read or written; 2 a usage error or a value
// out of range. Messages go to ERR; nothing is written when it fails.
int run_draw_command(Platform& platform, const std::vector<std::string>& args,
                     std::FILE* out, std::FILE* err);

}  // namespace lin
