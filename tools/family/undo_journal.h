// The undo journal, LNACLE.UND beside the database: for each of the last
// saved changes, its name and the database as it was before it. Each entry
// also carries fingerprints of the database before and after the change,
// so that only changes that still lead up to the files as they are can be
// taken back: an entry whose save never completed, or a database replaced
// by other means (an import), ends the journal's reach.
#pragma once

#include <string>
#include <vector>

#include "db/database_files.h"
#include "family/family_database.h"

namespace lin {

// Changes that can be taken back, newest first.
inline constexpr int kUndoDepth = 10;

// The two files of a database as the writer stores them, record by record.
struct DatabaseImage {
  std::vector<std::string> people;
  std::vector<std::string> places;
};
DatabaseImage database_image(const FamilyDatabase& db);

// How many saved changes up to CURRENT can be taken back (at most
// kUndoDepth), and the name of the newest.
struct JournalReach {
  int depth = 0;
  std::string change;
};
JournalReach journal_reach(const DatabaseImage& current);

// Records, before AFTER is written, that the change named CHANGE turns
// BEFORE into AFTER. The entry is appended and synced, so a crash leaves
// at worst a torn last entry, which is ignored. Throws FatalError naming
// the journal on failure.
void journal_change(const DatabaseImage& before, const DatabaseImage& after,
                    const std::string& change);

// Removes the newest entry, as after a save that failed once journalled.
// Errors are ignored: such an entry no longer reaches the files anyway.
void forget_newest_change();

// Takes back the newest change that leads up to CURRENT: writes the
// database from before it with write_family, then removes the entry.
// Returns the change's name, or "" (writing nothing) when there is none.
// Throws FatalError when the database cannot be written (the files stay as
// they were), FamilyFileError when the entry is damaged.
std::string take_back_change(const DatabaseImage& current);

}  // namespace lin
