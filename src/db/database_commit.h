// Replacing the two files of the family database as one commit, and finishing
// or undoing a replacement that was interrupted, so that every program finds
// either the whole old pair or the whole new pair.
//
// A save writes both files to synced temporary files beside them, then
// writes and syncs a journal naming them (BASE.DBJ): once the journal is in
// place the save is committed, and the two renames that follow can always be
// finished. A journal found at start-up means a committed save to finish; a
// temporary file without a journal means a save to undo. Programs take turns
// on one folder through a lock on the folder itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/file_replacement.h"
#include "db/database_files.h"

namespace lin {

// How long a program waits for another one that holds the database's folder
// before it gives up and says who holds it.
inline constexpr int kFolderWaitMs = 5000;

// An exclusive lock on the folder of the database BASE ("LNACLE", or a
// folder followed by "/LNACLE") for as long as this lives: saves, recoveries
// and whole edits (read, change, undo journal, save) of one folder take
// turns through it. Waits up to WAIT_MS for another program's lock,
// then throws FatalError saying which program (and process) holds it. A
// folder that cannot be opened goes unlocked: nothing can be written in it
// either. Never held while a program waits for a key.
class DatabaseLock {
 public:
  explicit DatabaseLock(const std::string& base = kDatabaseStem,
                        int wait_ms = kFolderWaitMs);
  ~DatabaseLock();
  DatabaseLock(const DatabaseLock&) = delete;
  DatabaseLock& operator=(const DatabaseLock&) = delete;

  const std::string& base() const { return base_; }
  // Makes the folder's entries (new names, renames, removals) durable;
  // false when the folder could not be synced.
  bool sync() const;

 private:
  std::string base_;
  int fd_ = -1;
};

// Writes INDIVIDUALS as BASE.DB1 and PLACES as BASE.DB2 (BASE "LNACLE", or a
// folder followed by "/LNACLE") as one commit, with the folder locked.
// Interrupt, terminate and hang-up signals wait until it is over. Throws
// FatalError naming the file when the save fails before its commit point:
// the old pair stays and no temporary file is left. Once committed the save
// is made, whatever follows: a failure to finish it (a rename, a check, the
// journal's removal) is answered as a one-line warning ("" when there is
// none), and the next recover_interrupted_save finishes it. The files are
// the replacement file's temporary files (console/file_replacement.h).
// Durability::kUnsynced leaves out every sync, for measuring what the save
// costs besides the disk; the order of the steps, and so old-or-new after
// a kill, stays the same.
std::string commit_database(const std::string& base,
                            std::string_view individuals,
                            std::string_view places,
                            Durability durability = Durability::kSynced);
// The same in the folder LOCK holds, for an edit that read the database
// under the same lock.
std::string commit_database(const DatabaseLock& lock,
                            std::string_view individuals,
                            std::string_view places,
                            Durability durability = Durability::kSynced);

// Writes PERSON_RECORDS and PLACE_RECORDS (each record in full, in order)
// as the two files of the database BASE through commit_database: whatever
// interrupts it, the next program to open the database finds the whole old
// pair or the whole new pair. Throws FatalError naming the file when
// nothing was saved; answers a one-line warning when the save was made but
// could not be finished ("" when all went well).
std::string write_database(const std::vector<std::string>& person_records,
                           const std::vector<std::string>& place_records,
                           Durability durability = Durability::kSynced,
                           const std::string& base = kDatabaseStem);

// Writes the pair as write_database does, as the chart view of the family
// store whose fingerprint is STAMP (which the caller has written in the
// store's open transaction): first STAMP itself as kViewPendingFileName,
// made durable as DURABILITY says, where a kill cannot lose it before the
// pair is replaced. A program that then finds this pair and the store's
// old stamp (its transaction never committed) knows that the store wrote
// the pair and rebuilds it; a pair with another fingerprint was changed by
// another program. A pair that could not be written leaves no pending
// stamp. After the store's commit, finish_view_database removes it.
std::string write_view_database(const std::string& stamp,
                                const std::vector<std::string>& person_records,
                                const std::vector<std::string>& place_records,
                                Durability durability = Durability::kSynced);
void finish_view_database();

enum class SaveRecovery {
  kNothing,   // no save was interrupted
  kFinished,  // a committed save was completed: the new pair is in place
  kUndone,    // an uncommitted save was removed: the old pair is in place
};

struct RecoveredSave {
  SaveRecovery what = SaveRecovery::kNothing;
  // One line saying what was done, without the program's name; "" for
  // kNothing.
  std::string message;
};

// Finishes or undoes an interrupted save of BASE.DB1 and BASE.DB2 and removes
// the temporary files of saves and undo-journal rewrites that never
// finished. Every program calls it before reading the database. Throws
// FatalError naming the file when a committed save cannot be finished (a
// read-only folder, a damaged journal): the pair must not be read then.
RecoveredSave recover_interrupted_save(const std::string& base = kDatabaseStem);
RecoveredSave recover_interrupted_save(const DatabaseLock& lock);

// True while a committed save of BASE.DB1 and BASE.DB2 is not finished (its
// journal is there). A reader that opened both files, finds each still under
// its name and no save unfinished holds one whole pair; otherwise it
// recovers and opens them again.
bool save_unfinished(const std::string& base = kDatabaseStem);

}  // namespace lin
