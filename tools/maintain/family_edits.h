// The editing operations on a family database held in memory, and the form
// of an individual they take. Here live the rules that keep the charts
// right: numbers 1 to n without gaps and at most 999 records, parents
// before children and further-marriage records after the person's previous
// one, no one their own ancestor, marriages recorded both ways. Saving and
// undo are edit_operations.h's.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_replacement.h"
#include "family/family_database.h"
#include "store/store_records.h"

namespace lin {

class Transaction;

// A place field of a form: an existing place chosen by number, or text.
// number > 0 picks that place (the text is then not read). Otherwise a text
// equal to an existing place's text (trailing blanks aside) picks that
// place, any other non-empty text becomes a new place record, and an empty
// text clears the field.
struct PlaceEntry {
  int number = 0;
  std::string text;
};

// The fields of an individual's form. A field left empty (std::nullopt) is
// not touched by change_person; add_person takes it as blank. So a form
// passes every field, the command line only the options given.
struct PersonEdit {
  // "Surname, Given" or "Surname, Given, Suffix", at most 26 characters;
  // tidied into that form (see tidy_stored_name) unless given back as
  // person_form shows it.
  std::optional<std::string> name;
  std::optional<char> sex;                // 'M', 'F' or ' ' for unknown
  std::optional<std::string> birth_date;  // as typed (see read_typed_date)
  std::optional<PlaceEntry> birth_place;
  std::optional<std::string> death_date;
  std::optional<PlaceEntry> death_place;
  std::optional<int> father;  // record numbers; 0 clears
  std::optional<int> mother;
  std::optional<int> spouse;
  std::optional<std::string> marriage_date;
  std::optional<PlaceEntry> marriage_place;
};

// Every field of record N as a form shows it: the name without its trailing
// blanks, sex 'M', 'F' or ' ', dates as stored without the blanks around
// them, places with their number and their text without trailing blanks.
// Passed back unchanged to change_person it changes nothing (a stored date
// given back as shown is kept as stored, even one the typed-date reader
// would not take).
// REQUIRES: 1 <= n <= db.people.size().
PersonEdit person_form(const FamilyDatabase& db, int n);

enum class EditOutcome {
  kDone,     // done (and, for the operations of edit_operations.h, saved)
  kRefused,  // nothing changed: message says why
  kAsk,      // nothing changed: message is a NO/YES question; on YES call
             // again with EditOptions::yes set
  kFailed,   // the database could not be read or written: message says
             // why; the files are as they were
  kStale,    // nothing changed: another program changed the database
             // since a screen read it, and what the change relied on no
             // longer holds; message says what moved (edit_operations.h)
};

// What an operation did, for the form and the command line.
struct ChangeResult {
  EditOutcome outcome = EditOutcome::kRefused;
  // One line without the program's name, e.g. "added 12 Smith, John" or
  // "refused: there is no record 45".
  std::string message;
  // The individual's record number after the reordering (the record the
  // change was about; for a marriage the new further record); 0 when none.
  int person = 0;
  // renumbered[old] is the new number of old record OLD (0 removed), for
  // OLD in 1..records before the change; renumbered[0] is 0. Empty unless
  // kDone.
  std::vector<int> renumbered;
  // For a kDone change that was saved but not yet put in place (its
  // commit is made; the next program to read the database finishes it):
  // one line saying what failed. "" otherwise.
  std::string warning;
  // Whether the files were written (edit_operations.h): false for a change
  // that changed nothing.
  bool saved = false;
  // For a change a screen saved (edit_operations.h): the database as the
  // files now hold it, as if read from them again.
  std::optional<FamilyDatabase> after;
  // In a folder with a family store (store_saves.h): for kAsk, whether the
  // question is the check of the data's (answered by
  // EditOptions::despite_check) rather than the spouse's; for kDone, each
  // rule of the check the change broke, as one line.
  bool asks_check = false;
  std::vector<std::string> broken_rules;
};

struct EditOptions {
  // The answer YES to a kAsk question (a spouse already married on every
  // record gets a further-marriage record).
  bool yes = false;
  // The answer YES to the check of the data's question (a change that
  // breaks one of its rules, over a family store): save all the same.
  bool despite_check = false;
  // Over a family store the view is a window on the family, not its
  // bounds: a change may take the view it is made on past 999 records
  // (store_saves.h writes the view anew, at most 999 again).
  bool beyond_view = false;
  // How far the saves of edit_operations.h go before they return: kUnsynced
  // only for measuring and trying what is saved, never for a user's edit.
  Durability durability = Durability::kSynced;
  // Over a family store: what a form holds beyond the record (a name's
  // parts, dates and places in full, in any script), written into the
  // store's individual of the record saved, in the save's transaction once
  // the record's change is carried into the store and before the view is
  // built again from it. Set, it saves even when the record is unchanged.
  std::function<void(Transaction&, RecordId)> in_store = nullptr;
};

enum class DeleteScope {
  kIndividual,  // the individual with all their records
  kRecord,      // one marriage record; the individual's others stay
};

// Each operation below changes DB only when it answers kDone; DB is then
// reordered and renumbered.

// A new individual from FIELDS, appended and moved after its parents.
// Refused at 999 records (unless options.beyond_view), without a name,
// for an unreadable date, a name longer than 26 characters, an unknown
// record or place number, or a parent loop.
ChangeResult add_person(FamilyDatabase& db, const PersonEdit& fields,
                        const EditOptions& options = {});

// The given FIELDS of record N. Name, sex, parents, birth and death apply
// to every record of the individual; spouse and marriage to record N only.
// A new spouse's record for the marriage names N back; the old spouse's
// record names no one.
ChangeResult change_person(FamilyDatabase& db, int n, const PersonEdit& fields,
                           const EditOptions& options = {});

// A further marriage of the individual of record N: a new record directly
// after that individual's last record, with the next marriage sequence,
// the same name, sex, parents, birth and death, and the spouse and the
// marriage date and place of FIELDS (its other fields are not read).
// Refused at 999 records (unless options.beyond_view) or 9 records for
// the individual.
ChangeResult marry_person(FamilyDatabase& db, int n, const PersonEdit& fields,
                          const EditOptions& options = {});

// Removes record N's individual or only record N (see DeleteScope). Every
// father, mother and spouse number that pointed at a removed record
// becomes 0; a spouse left so loses the marriage date and place.
ChangeResult delete_person(FamilyDatabase& db, int n,
                           DeleteScope scope = DeleteScope::kIndividual);

// Place PLACE's text becomes TEXT (1 to 20 characters) for everyone who
// uses it.
ChangeResult rename_place(FamilyDatabase& db, int place, std::string_view text);

// Every reference to place PLACE moves to place INTO; PLACE is removed and
// the places after it move down.
ChangeResult merge_place(FamilyDatabase& db, int place, int into);

}  // namespace lin
