// Writing the family database, LNACLE.DB1 and LNACLE.DB2 in the current
// folder, so that a failure or an interrupt leaves the files as they were.
#pragma once

#include <string>
#include <vector>

#include "db/database_files.h"

namespace lin {

// True when the current folder holds a database worth keeping: an
// individuals or place file that is not empty. (The charts leave empty
// files behind when they find none, and those hold nothing to lose.)
bool database_exists();

// Writes PERSON_RECORDS and PLACE_RECORDS (each record in full, in order)
// as the two files, as one commit (commit_database): whatever interrupts
// it, the next program to open the database finds the whole old pair or
// the whole new pair. Throws FatalError naming the file when nothing was
// saved; answers a one-line warning when the save was made but could not
// be finished ("" when all went well).
std::string write_database(const std::vector<std::string>& person_records,
                           const std::vector<std::string>& place_records);

// For benchmarks only: whether writes are synced to the disk (they are
// unless turned off). Files beside the database follow the same switch.
void set_database_sync(bool on);
bool database_sync();

}  // namespace lin
