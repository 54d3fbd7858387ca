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

// Writes the pair as write_database does, as the chart view of the family
// store whose fingerprint is STAMP (store/view_stamp.h), which the caller
// has written in the store's open transaction: first STAMP itself, synced,
// as kViewPendingFileName, where a kill cannot lose it before the pair is
// replaced. A program that then finds this pair and the store's old stamp
// (the store's transaction never committed) knows that the store wrote it
// and rebuilds it; a pair with another fingerprint was changed by another
// program. After the store's commit, finish_view_database removes the
// pending stamp.
std::string write_view_database(const std::string& stamp,
                                const std::vector<std::string>& person_records,
                                const std::vector<std::string>& place_records);
void finish_view_database();

// For benchmarks only: whether writes are synced to the disk (they are
// unless turned off). Files beside the database follow the same switch.
void set_database_sync(bool on);
bool database_sync();

}  // namespace lin
