// The family database a command-line program reads: the folder of --db
// ("." for the current one), checked before anything is loaded so that a
// missing, damaged or misplaced file gets one line rather than a chart of
// nothing.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "db/database_files.h"

namespace lin {

// Finishes or undoes an interrupted save in DB (saying which on ERR), then
// checks that DB is a folder that can be searched and that LNACLE.DB1 and
// LNACLE.DB2 are there, regular and whole numbers of records. False after
// one line "PROGRAM: why" on ERR when they are not.
bool check_database_for_command(std::string_view program, const std::string& db,
                                std::FILE* err);

}  // namespace lin
