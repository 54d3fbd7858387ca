// The package's programs started by one another: always the program of
// that name in the folder of the running one (as installed and as built),
// never one found in the current folder or on the PATH; with an argument
// vector, so no shell reads the arguments; and waited for.
#pragma once

#include <string>
#include <vector>

namespace lin {

// NAME (no slash) in the folder of this program, or "" when that folder
// cannot be read from /proc/self/exe.
std::string program_beside_this_one(const std::string& name);

struct ProgramRun {
  bool started = false;  // false: no such program beside this one
  int status = -1;       // its exit status; -1 when a signal ended it
  std::string output;    // what it wrote on standard output
  std::string errors;    // and on standard error
};

// Runs NAME from beside this program with ARGS, its standard input empty,
// and waits for it, keeping what it writes. It is ended with this program.
ProgramRun run_program_beside(const std::string& name,
                              const std::vector<std::string>& args);

}  // namespace lin
