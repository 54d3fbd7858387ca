// The one way the two files of the database are opened: as one whole pair,
// never half of a pair that a save left half replaced, nor one file of one
// save and the other of the next. The charts' load and the family model of
// the other programs both read through it.
#pragma once

#include <string>

#include "console/files.h"
#include "db/database_commit.h"

namespace lin {

// Finishes or undoes an interrupted save of the database BASE, then opens
// BASE.DB1 as INDIVIDUALS and BASE.DB2 as PLACES (creating missing ones
// empty when CREATE is set, else leaving them missing: RecordFile::open),
// again until both files opened are still the ones their names lead to and
// no save is unfinished. Answers what the last recovery that did anything
// did. Throws FatalError naming the file when a file cannot be opened (a
// link, a folder or a FIFO in its place) or a save cannot be finished.
RecoveredSave open_database_pair(const std::string& base,
                                 RecordFile& individuals, RecordFile& places,
                                 bool create);

// The same in the folder LOCK holds, where no save comes between: one
// recovery and one open of each file.
RecoveredSave open_database_pair(const DatabaseLock& lock,
                                 RecordFile& individuals, RecordFile& places,
                                 bool create);

// Whether the files of the database BASE are still the ones INDIVIDUALS and
// PLACES were opened from (or still missing, for files left missing): the
// names lead to files of the same stamps.
bool pair_still_named(const std::string& base, const FileStamp& individuals,
                      const FileStamp& places);

}  // namespace lin
