// lineacle-report-tree: the questions of lineacle-report that the whole
// family store answers (scan, relations --full and --all), run by
// lineacle-report when the folder holds a store. A program of its own
// because it links SQLite, which the charts of the view never need.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace lin {

class Platform;

// Runs the command ARGS (without the program name), lineacle-report's own
// arguments, over the store LNACLE.TREE of the folder of --db. Returns the
// exit status: 0 done; 1 no such individual, a name that several contain,
// no store that can be read, or a file error; 2 bad usage, or a question
// that is not for the store. The report goes to OUT, messages to ERR.
int run_store_report_command(Platform& platform,
                             const std::vector<std::string>& args,
                             std::FILE* out, std::FILE* err);

}  // namespace lin
