// Programs started by the package's programs, one way: the package's own
// always from the folder of the running one (as installed and as built),
// never one found in the current folder or on the PATH; the system's (lp)
// from the PATH as a shell would find it. Always with an argument vector,
// so no shell reads the arguments, and waited for.
#pragma once

#include <string>
#include <vector>

namespace lin {

// The folder of this program, with a slash at its end, as /proc/self/exe
// names it; "" with errno set when that cannot be read.
std::string program_folder();

// NAME (no slash) in the folder of this program, or "" with errno set when
// that folder cannot be read.
std::string program_beside_this_one(const std::string& name);

// The program NAME (no slash) as the PATH finds it: the first executable
// regular file of that name in its folders, an empty entry being the
// current folder and "/bin:/usr/bin" standing for a PATH that is not set.
// "" when there is none.
std::string program_on_path(const std::string& name);

struct ProgramRun {
  bool started = false;  // false: no such program, or it could not start
  int error = 0;         // why it could not start (an errno), when known
  int status = -1;       // its exit status; -1 when a signal ended it
  int signal = 0;        // the signal that ended it, 0 when it exited
  std::string output;    // what it wrote on standard output, when kept
  std::string errors;    // and on standard error
};

// Where a program's standard output and error go.
enum class ProgramOutput {
  kKept,    // into ProgramRun's output and errors
  kShared,  // to this program's own
};

// Runs the program file PATH with ARGS (its name, the last part of PATH,
// before them), its standard input empty, and waits for it. It is ended
// with this program: a program left running would go on for nobody.
ProgramRun run_program(const std::string& path,
                       const std::vector<std::string>& args,
                       ProgramOutput output);

// Runs NAME from beside this program with ARGS, keeping what it writes.
ProgramRun run_program_beside(const std::string& name,
                              const std::vector<std::string>& args);

}  // namespace lin
