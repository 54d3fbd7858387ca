// lineacle-report: any chart of the chart module from the command line. The
// lines are exactly those the report file would receive from the same chart
// run, written to an output stream instead.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace lin {

class Platform;

// Runs the command ARGS (without the program name). Returns the exit status:
// 0 done, 1 no such individual, an ambiguous name, no database or a file
// error, 2 bad usage. The report goes to OUT, messages to ERR.
int run_report_command(Platform& platform, const std::vector<std::string>& args,
                       std::FILE* out, std::FILE* err);

}  // namespace lin
