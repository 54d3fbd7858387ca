// lineacle-export: the family database as a GEDCOM file, from the command
// line.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace lin {

// Runs the command ARGS (without the program name): the GEDCOM text goes to
// the named file, or to OUT when none is named or the name is "-"; the
// summary and every message to ERR. Returns the exit status: 0 written,
// 1 nothing written (no database, a damaged one, an existing file without
// --force, a write error), 2 bad usage. Answers --help and --version as
// every program of the package does.
int run_export_command(const std::vector<std::string>& args, std::FILE* out,
                       std::FILE* err);

}  // namespace lin
