// The editing operations on the family database of the current folder
// (LNACLE.DB1, LNACLE.DB2 and the undo journal beside them): each locks the
// folder, reads the database, applies one change of family_edits.h, notes
// in the journal how to take it back and saves it with the one commit, all
// under the one lock, so that two editors never save over each other. The
// MAINTENANCE screens and lineacle-edit both call these; nothing here knows
// a screen or GEDCOM.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "db/database_commit.h"
#include "family/family_database.h"
#include "family/undo_journal.h"
#include "maintain/family_edits.h"
#include "maintain/family_lookup.h"
#include "maintain/typed_date.h"

namespace lin {

// The database of the current folder as read_family("") reads it, but a
// database that cannot be read gives ok false and the reason (one line,
// naming the file) instead of throwing. Such a database is never written
// over by an edit, and db is then never used.
struct FamilyRead {
  bool ok = false;
  FamilyDatabase db;
  std::string message;
};
FamilyRead read_current_family();

// The database of the current folder read with its folder locked, for one
// edit: no other program saves it until this is gone, so that the records a
// command finds on this read are the ones its change applies to. read.ok
// is false, with the reason, when the folder stays locked by another
// program (lock is then empty) or the database cannot be read.
struct HeldFamily {
  std::unique_ptr<DatabaseLock> lock;
  FamilyRead read;
};
HeldFamily hold_current_family();

// Saves HELD's database once an operation of family_edits.h has changed it
// and answered R: the journal entry first (with the files as they were
// read), then the files through the one commit, as durably as DURABILITY
// says. Answers R when saved (with the commit's warning, if any; HELD's
// database then holds the bytes saved and the stamps of the files in
// place), R with the message "nothing changed..." when the files would
// stay the same, R itself when it is not kDone, and kFailed "not saved:
// ..." when nothing could be saved (the files and the journal are then as
// they were).
// REQUIRES: HELD.read.ok; HELD.read.db changed only by that operation.
ChangeResult save_held_change(HeldFamily& held, ChangeResult r,
                              Durability durability = Durability::kSynced);

// Takes back the last saved change of HELD's database, through the same
// commit; refused when there is nothing to take back.
ChangeResult undo_held_change(HeldFamily& held,
                              Durability durability = Durability::kSynced);

// family_edits.h's operations, read, applied and saved with the folder
// locked. On kFailed the files are as they were. A change that changes
// nothing answers kDone and writes nothing.
//
// SEEN, when given, is the database a screen read when it opened and
// showed while its user chose N and filled the form in. The change is made
// onto SEEN itself while the files are the ones it was read from (their
// stamps are checked, nothing is read again), and once saved the answer's
// after is the database as saved, for the screen to go on with. When they
// are not, the
// database is read again and the change made only while N's records and
// every person and place the form names still hold what they held in
// SEEN; otherwise the answer is kStale, saying what moved, with person the
// record that holds N's individual now (0 when none does, or for ADD), and
// nothing is written.
ChangeResult add_person(const PersonEdit& fields,
                        const EditOptions& options = {},
                        const FamilyDatabase* seen = nullptr);
ChangeResult change_person(int n, const PersonEdit& fields,
                           const EditOptions& options = {},
                           const FamilyDatabase* seen = nullptr);
ChangeResult marry_person(int n, const PersonEdit& fields,
                          const EditOptions& options = {},
                          const FamilyDatabase* seen = nullptr);
ChangeResult delete_person(int n, DeleteScope scope = DeleteScope::kIndividual,
                           const FamilyDatabase* seen = nullptr,
                           const EditOptions& options = {});
ChangeResult rename_place(int place, std::string_view text,
                          const FamilyDatabase* seen = nullptr,
                          const EditOptions& options = {});
ChangeResult merge_place(int place, int into,
                         const FamilyDatabase* seen = nullptr,
                         const EditOptions& options = {});

// What undo_change would take back: how many saved changes can still be
// taken back (0 to kUndoDepth) and the message of the last, e.g. "changed
// 12 Smith, John". Changes made by other means (an import) end the reach.
// problem is set, and depth 0, when the database or the journal cannot be
// read; seen is the database as read.
struct UndoInfo {
  int depth = 0;
  std::string change;
  std::string problem;
  FamilyDatabase seen;
};
UndoInfo undo_info();

// Puts back the database as it was before the last saved change, through
// the same commit; refused when there is nothing to take back. With SEEN
// (the database undo_info read), kStale when the files changed since (as
// the other operations check them: their stamps, then their bytes).
ChangeResult undo_change(const FamilyDatabase* seen = nullptr,
                         const EditOptions& options = {});

}  // namespace lin
