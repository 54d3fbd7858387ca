// The editing operations on the family database of the current folder
// (LNACLE.DB1, LNACLE.DB2 and the undo journal beside them): each reads
// the database, applies one change of family_edits.h and saves it with
// the one atomic writer, first noting in the journal how to take it back.
// The MAINTENANCE screens and lineacle-edit both call these; nothing here
// knows a screen or GEDCOM.
#pragma once

#include <string>
#include <string_view>

#include "family/family_database.h"
#include "family/undo_journal.h"
#include "maintain/family_edits.h"
#include "maintain/family_lookup.h"
#include "maintain/typed_date.h"

namespace lin {

// The database of the current folder as read_family("") reads it, but a
// database that cannot be read gives ok false and the reason (one line,
// naming the file) instead of throwing. Such a database is never written
// over by an edit.
struct FamilyRead {
  bool ok = false;
  FamilyDatabase db;
  std::string message;
};
FamilyRead read_current_family();

// family_edits.h's operations, saved. On kFailed the files are as they
// were. A change that changes nothing answers kDone and writes nothing.
ChangeResult add_person(const PersonEdit& fields,
                        const EditOptions& options = {});
ChangeResult change_person(int n, const PersonEdit& fields,
                           const EditOptions& options = {});
ChangeResult marry_person(int n, const PersonEdit& fields,
                          const EditOptions& options = {});
ChangeResult delete_person(int n, DeleteScope scope = DeleteScope::kIndividual);
ChangeResult rename_place(int place, std::string_view text);
ChangeResult merge_place(int place, int into);

// What undo_change would take back: how many saved changes can still be
// taken back (0 to kUndoDepth) and the message of the last, e.g. "changed
// 12 Smith, John". Changes made by other means (an import) end the reach.
struct UndoInfo {
  int depth = 0;
  std::string change;
};
UndoInfo undo_info();

// Puts back the database as it was before the last saved change, through
// the same writer; refused when there is nothing to take back.
ChangeResult undo_change();

}  // namespace lin
