/*
 * Runs a full-screen program from its arguments to its exit status. The terminal is examined only
 * after the arguments are answered, so help needs no terminal.
 */
#include "console/terminal_main.h"

#include <cstdio>
#include <exception>
#include <string>

#include "console/standard_descriptors.h"
#include "console/terminal_platform.h"

namespace lin {

namespace {

int fail(const ProgramHelp& help, const char* line) {
  // Must come before the message, which would otherwise go to the curses screen. It does nothing
  // if the platform's destructor has already restored the terminal.
  restore_terminal();
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(help.name.size()),
               help.name.data(), line);
  return 1;
}

}  // namespace

int run_terminal_program(const ProgramHelp& help, int argc,
                         const char* const* argv,
                         void (*program)(Platform& platform)) {
  ensure_standard_descriptors();
  if (auto status = answer_help_or_version(help, argc, argv)) return *status;
  if (argc > 1) {
    return usage_error(help, std::string("unexpected argument ") + argv[1]);
  }
  std::string problem = terminal_problem();
  if (!problem.empty()) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(help.name.size()),
                 help.name.data(), problem.c_str());
    return 2;
  }
  try {
    // Owned inside the try block, so an exception from the program destroys the platform before a
    // handler below runs.
    auto platform = make_terminal_platform();
    program(*platform);
  } catch (const std::exception& e) {
    return fail(help, e.what());
  } catch (...) {
    return fail(help, "stopped by an unexpected failure");
  }
  return 0;
}

}  // namespace lin
