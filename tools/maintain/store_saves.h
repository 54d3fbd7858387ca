// The saves of edit_operations.h in a folder that holds a family store:
// each edit is one store transaction from its read to its commit (the
// store's lock: a second writer waits briefly, then hears the family is
// busy). The operation runs on the chart view as read, what it changed is
// carried into the store (store_edits.h), and the view is built again
// around the same root and written, with its record map and stamp, in the
// same transaction through the pair's one commit. Undo is the store's undo
// history, one transaction that writes the view too; LNACLE.UND is not
// written.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maintain/family_edits.h"
#include "store/view_map.h"

namespace lin {

// Whether the current folder holds a family store: LNACLE.TREE there, and
// not empty (an empty file is no store, but anything else in its place is
// refused by the store's own open).
bool folder_has_store();

enum class EditKind { kAdd, kChange, kMarry, kRemove, kPlace };

// The operation of family_edits.h to run on the view, and the check of
// what a screen relied on (nothing when it still holds) against the view
// as read in the transaction, record n standing for PEOPLE[n - 1]; the
// check may renumber what the operation is given to that view.
using ViewEdit = std::function<ChangeResult(FamilyDatabase&)>;
using ViewCheck = std::function<std::optional<ChangeResult>(
    const FamilyDatabase& now, const std::vector<RecordId>& people)>;

// Runs EDIT in the store of the current folder as described above. The
// answer's message names people by view record and identifier ("changed
// 12 (I42) Ash, John"); person and renumbered speak of the view as
// written, after the view as the saved view read back. The undo entry is
// named by the message. kFailed, with nothing written, when the store
// cannot be opened or written, the family is busy, or the view was
// changed by another program.
//
// The check of the data (check/save_check.h) reads the people the change
// touched, in the same transaction: a change that breaks a rule it did not
// break before is kAsk with asks_check and the first rule broken, nothing
// written, unless OPTIONS.despite_check; then it is saved, and
// broken_rules holds each rule broken as one line.
ChangeResult save_to_store(EditKind kind, const ViewEdit& edit,
                           const ViewCheck& check, const EditOptions& options);

// What the store's undo history can take back: as edit_operations.h's
// UndoInfo (whose journal's depth is another constant of the same name).
struct StoreUndo {
  int depth = 0;
  std::string change;
  std::string problem;
  FamilyDatabase seen;
};
StoreUndo store_undo_info();

// How many changes the store's undo history keeps.
int store_undo_depth();

// Takes back the store's newest change and writes the view again; kStale
// when SEEN (the view undo_info read) is no longer the view.
ChangeResult undo_in_store(const FamilyDatabase* seen, Durability durability);

// The identifier ("I42") of the individual view record N stands for, ""
// when the folder has no store or the map does not know it: for
// lineacle-edit show.
std::string identifier_of_view_record(int n);

// A screen's memory of whom the records of the view it read stand for:
// remember_view_map keeps the record map of DB (a read of the view of the
// current folder) when the store stands behind that view (its stamp is the
// view's fingerprint); remembered_view_map gives it back for DB or a copy
// of it, nullptr when none was kept (no store, a view changed elsewhere).
// The last few views read are kept.
void remember_view_map(const FamilyDatabase& db);
const ViewMap* remembered_view_map(const FamilyDatabase& db);
// Record N's identifier in DB's remembered map, "" for none.
std::string identifier_in(const FamilyDatabase& db, int n);

// The view record of the individual with identifier TEXT ("I42" or
// "@I42@"), for a command that takes either: the record, or 0 with PROBLEM
// set (no store, no such individual, not in the view).
int view_record_of_identifier(std::string_view text, std::string* problem);

// Whether TEXT is written as an identifier ("I42", "@I42@") rather than a
// record number.
bool looks_like_identifier(std::string_view text);

}  // namespace lin
