// Runs a program of the package under strace, for the kill-point tests.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace lin {

enum class TracedStderr { kKept, kDropped };

// PROGRAM with ARGS under strace with STRACE_ARGS, its standard output
// dropped (and its standard error with kDropped): the wait status.
inline int run_traced(const std::vector<std::string>& strace_args,
                      const char* program,
                      const std::vector<std::string>& args,
                      TracedStderr err = TracedStderr::kDropped) {
  pid_t child = fork();
  if (child == 0) {
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    std::vector<char*> argv{const_cast<char*>("strace")};
    for (const std::string& a : strace_args) {
      argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(const_cast<char*>(program));
    for (const std::string& a : args) {
      argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    if (!freopen("/dev/null", "w", stdout)) _exit(127);
    if (err == TracedStderr::kDropped && !freopen("/dev/null", "w", stderr)) {
      _exit(127);
    }
    execv(LINEACLE_STRACE_PATH, argv.data());
    _exit(127);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return status;
}

}  // namespace lin
