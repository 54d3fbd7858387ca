// A program of the package started as a user would start it, in the current
// folder, with what it wrote to standard output and standard error.
#pragma once

#include <string>
#include <vector>

namespace lin {

struct ProcessRun {
  // The exit status, or 128 + the signal that ended it.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs PROGRAM with ARGS (without its name) and standard input on
// /dev/null, and waits for it.
ProcessRun run_process(const std::string& program,
                       const std::vector<std::string>& args);

}  // namespace lin
