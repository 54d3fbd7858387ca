// The one main of every full-screen program of the package: --help and
// --version, the check that there is a terminal to take over, and the end of
// the program on any exception with the terminal restored and one line on
// standard error that names the program.
#pragma once

#include "console/command_line.h"
#include "console/platform.h"

namespace lin {

// Answers --help or --version (command_line.h); refuses any other argument
// (status 2) and a missing or unusable terminal (status 2, nothing written
// to it). Otherwise runs PROGRAM on the real terminal and returns 0 when it
// returns, or 1 when it throws: the terminal is restored first, then
// "NAME: <what>" goes to standard error.
int run_terminal_program(const ProgramHelp& help, int argc,
                         const char* const* argv,
                         void (*program)(Platform& platform));

}  // namespace lin
