// Replacing the two files of the family database as one commit, and finishing
// or undoing a replacement that was interrupted, so that every program finds
// either the whole old pair or the whole new pair.
//
// A save writes both files to synced temporary files beside them, then
// writes and syncs a journal naming them (BASE.DBJ): once the journal is in
// place the save is committed, and the two renames that follow can always be
// finished. A journal found at start-up means a committed save to finish; a
// temporary file without a journal means a save to undo.
#pragma once

#include <string>
#include <string_view>

namespace lin {

// Writes INDIVIDUALS as BASE.DB1 and PLACES as BASE.DB2 (BASE "LNACLE", or a
// folder followed by "/LNACLE") as one commit. Interrupt, terminate and
// hang-up signals wait until it is over; two saves in one folder take turns.
// Throws FatalError naming the file on failure; before the commit the old
// pair stays and no temporary file is left, after it the next
// recover_interrupted_save finishes the save. DURABLE false leaves out every
// sync, for measuring what the save costs besides the disk; the order of the
// steps, and so old-or-new after a kill, stays the same.
void commit_database(const std::string& base, std::string_view individuals,
                     std::string_view places, bool durable = true);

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
// its temporary files. Every program calls it before reading the database.
// Throws FatalError naming the file when a committed save cannot be finished
// (a read-only folder, a damaged journal): the pair must not be read then.
RecoveredSave recover_interrupted_save(const std::string& base = "LNACLE");

// True while a committed save of BASE.DB1 and BASE.DB2 is not finished (its
// journal is there). A reader that opened both files, finds each still under
// its name and no save unfinished holds one whole pair; otherwise it
// recovers and opens them again.
bool save_unfinished(const std::string& base = "LNACLE");

}  // namespace lin
