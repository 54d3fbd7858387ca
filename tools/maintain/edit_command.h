// lineacle-edit: the editing operations of MAINTENANCE from the command
// line, for scripts. Each run makes one change (or shows one record) in
// the database of the current folder or of --db DIR.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "console/file_replacement.h"

namespace lin {

// Runs the command ARGS (without the program name). Returns the exit
// status: 0 done, 1 refused (not found, ambiguous, 999 records, a loop of
// parents, an unreadable date, a database that cannot be read or written),
// 2 bad usage. What was done goes to OUT, messages to ERR. Changes the
// current folder to --db DIR. Answers --help and --version as every program
// of the package does. A change is saved as durably as DURABILITY says.
int run_edit_command(const std::vector<std::string>& args, std::FILE* out,
                     std::FILE* err,
                     Durability durability = Durability::kSynced);

}  // namespace lin
