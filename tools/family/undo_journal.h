// The undo journal, LNACLE.UND beside the database: for each of the last
// saved changes, its name and the database's files as they were before it,
// byte for byte. Each entry also carries fingerprints of the files before
// and after the change, so that only changes that still lead up to the
// files as they are can be taken back: entries whose save never completed
// are passed over, and a database replaced by other means (an import) ends
// the journal's reach. Every operation here works with the database's folder
// locked, as the editing operations hold it from their read to their save.
#pragma once

#include <string>

#include "db/database_commit.h"
#include "db/database_files.h"
#include "family/family_database.h"

namespace lin {

// Changes that can be taken back, newest first.
inline constexpr int kUndoDepth = 10;

// The two files of a database, byte for byte.
struct DatabaseImage {
  std::string individuals;
  std::string places;
};
// The files as the writer stores the model DB.
DatabaseImage database_image(const FamilyDatabase& db);
// The files DB was read from, as they were read.
DatabaseImage stored_image(const FamilyDatabase& db);

// How many saved changes up to CURRENT can be taken back (at most
// kUndoDepth), and the name of the newest. Throws FatalError when the
// journal is there but cannot be read (a link or a FIFO in its place, no
// permission), FamilyFileError when it is damaged where an entry that
// reaches CURRENT should be.
struct JournalReach {
  int depth = 0;
  std::string change;
};
JournalReach journal_reach(const DatabaseLock& lock,
                           const DatabaseImage& current);

// Records, before AFTER is written, that the change named CHANGE turns
// BEFORE into AFTER. The entry is appended, or the journal replaced whole
// (console/file_replacement.h) when older entries go, and synced as
// DURABILITY says, so a crash leaves at worst a torn last entry, which is
// ignored. Throws FatalError naming the journal on failure.
void journal_change(const DatabaseLock& lock, const DatabaseImage& before,
                    const DatabaseImage& after, const std::string& change,
                    Durability durability = Durability::kSynced);

// Removes the newest entry, as after a save that failed once journalled.
// Errors are ignored: such an entry no longer reaches the files anyway.
void forget_newest_change(const DatabaseLock& lock,
                          Durability durability = Durability::kSynced);

// Takes back the newest change that leads up to CURRENT: checks that the
// entry holds a sound database, writes its files back as they were with
// the one commit, then removes the entry, writing and syncing as
// DURABILITY says. change is the change's name, ""
// (writing nothing) when there is none; warning is the commit's warning
// when the files were written but not yet put in place. Throws FatalError
// when the database cannot be written (the files stay as they were) or the
// journal cannot be read, FamilyFileError when the entry, or the journal
// where an entry should be, is damaged.
struct TakenBack {
  std::string change;
  std::string warning;
};
TakenBack take_back_change(const DatabaseLock& lock,
                           const DatabaseImage& current,
                           Durability durability = Durability::kSynced);

}  // namespace lin
