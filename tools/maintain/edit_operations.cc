/*
 * Wraps each edit of the database in one read, change and save, and reports what happened as a
 * result instead of throwing file errors at the caller. The editing calls hand saved() a lambda,
 * which changes the copy in memory; saved() then compares the images from before and after, and
 * writes the journal ahead of the database. Undo goes another way: it reads the database again and
 * lets the journal judge whether an entry fits that image.
 */
#include "maintain/edit_operations.h"

#include "console/fatal_error.h"
#include "gedcom/database_writer.h"

namespace lin {

namespace {

ChangeResult failed(std::string message) {
  return {EditOutcome::kFailed, std::move(message), 0, {}};
}

// Reads the database, applies EDIT to it and saves the result: the journal
// entry first, then the database through the one writer.
template <typename Edit>
ChangeResult saved(Edit edit) {
  FamilyRead read = read_current_family();
  if (!read.ok) return failed(read.message);
  const DatabaseImage before = database_image(read.db);
  ChangeResult r = edit(read.db);
  // A refusal or a question leaves before any file is written, so after kAsk the caller can run
  // the same edit again with yes set.
  if (r.outcome != EditOutcome::kDone) return r;
  const DatabaseImage after = database_image(read.db);
  // Compares images, not the fields given, so a record given back its own values uses up no undo
  // step.
  if (after.people == before.people && after.places == before.places) {
    r.message = r.person == 0
                    ? "nothing changed"
                    : "nothing changed for " + std::to_string(r.person) + " " +
                          individual_name(read.db, r.person);
    return r;
  }
  // The journal goes first: in the other order, a stop between the two would leave a saved change
  // that has no way back.
  try {
    journal_change(before, after, r.message);
  } catch (const FatalError& e) {
    return failed(std::string("not saved: ") + e.what());
  }
  try {
    write_database(after.people, after.places);
  } catch (const FatalError& e) {
    // The entry tells of a change that never reached the database, so it goes, and the one before
    // it is the newest again.
    forget_newest_change();
    return failed(std::string("not saved: ") + e.what());
  }
  return r;
}

}  // namespace

FamilyRead read_current_family() {
  FamilyRead r;
  try {
    r.db = read_family("");
    r.ok = true;
  } catch (const FamilyFileError& e) {
    r.message = e.what();
  } catch (const FatalError& e) {
    r.message = e.what();
  }
  return r;
}

ChangeResult add_person(const PersonEdit& fields, const EditOptions& options) {
  return saved(
      [&](FamilyDatabase& db) { return add_person(db, fields, options); });
}

ChangeResult change_person(int n, const PersonEdit& fields,
                           const EditOptions& options) {
  return saved([&](FamilyDatabase& db) {
    return change_person(db, n, fields, options);
  });
}

ChangeResult marry_person(int n, const PersonEdit& fields,
                          const EditOptions& options) {
  return saved(
      [&](FamilyDatabase& db) { return marry_person(db, n, fields, options); });
}

ChangeResult delete_person(int n, DeleteScope scope) {
  return saved([&](FamilyDatabase& db) { return delete_person(db, n, scope); });
}

ChangeResult rename_place(int place, std::string_view text) {
  return saved(
      [&](FamilyDatabase& db) { return rename_place(db, place, text); });
}

ChangeResult merge_place(int place, int into) {
  return saved(
      [&](FamilyDatabase& db) { return merge_place(db, place, into); });
}

UndoInfo undo_info() {
  FamilyRead read = read_current_family();
  if (!read.ok) return {};
  JournalReach reach = journal_reach(database_image(read.db));
  return {reach.depth, reach.change};
}

ChangeResult undo_change() {
  FamilyRead read = read_current_family();
  if (!read.ok) return failed(read.message);
  try {
    std::string change = take_back_change(database_image(read.db));
    if (change.empty())
      return {
          EditOutcome::kRefused, "refused: there is no change to undo", 0, {}};
    return {EditOutcome::kDone, "took back: " + change, 0, {}};
  } catch (const FamilyFileError& e) {
    return failed(std::string("not undone: ") + e.what());
  } catch (const FatalError& e) {
    return failed(std::string("not undone: ") + e.what());
  }
}

}  // namespace lin
