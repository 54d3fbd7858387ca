// The editing operations on the family database: add, change, marry and
// delete individuals, rename and merge places, and take the last saved
// changes back. The MAINTENANCE screens and lineacle-edit both call these;
// the rules that keep the charts right live here, on the family model, and
// nothing here knows a screen or GEDCOM.
//
// The operations work on the database of the current folder (LNACLE.DB1,
// LNACLE.DB2 and the undo journal beside them). Record numbers are those of
// the files: 1 to the number of records, 0 for none.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "family/family_database.h"

namespace lin {

// At most this many records share one individual (a first record and up to
// eight further-marriage records).
inline constexpr int kMaxMarriageRecords = 9;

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
  std::optional<std::string> name;  // "Surname, Given", at most 26 characters
  std::optional<char> sex;          // 'M', 'F' or ' ' for unknown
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
// Passed back unchanged to change_person it changes nothing.
// REQUIRES: 1 <= n <= db.people.size().
PersonEdit person_form(const FamilyDatabase& db, int n);

// The name of record N as the charts show it (cut before three blanks),
// or "" for a number that names no record.
std::string individual_name(const FamilyDatabase& db, int n);

// The records of the individual of record N in order: the first record
// and the further-marriage records after it (N itself among them).
std::vector<int> individual_records(const FamilyDatabase& db, int n);

// The place texts without trailing blanks; "" for 0 or an unknown number.
std::string place_name(const FamilyDatabase& db, int place);

// A date as typed: the 9 characters stored in a record, or why it cannot
// be read. Typed forms: "12 MAR 1890", "12.3.1890", "12/3/1890",
// "Mar 1890", "1890", "abt 1890", "bef 1890", "aft 1890", "1880-1890", and
// the stored forms themselves ("12Mar1890", "abt. 1890"). Case does not
// matter. An empty text reads as no date (ok, stored "").
struct TypedDate {
  bool ok = false;
  std::string stored;  // 9 characters, or "" for no date
  std::string reason;  // when !ok: one line, e.g. "no month 13"
};
TypedDate read_typed_date(std::string_view typed);

// The places whose text contains TYPED, small and capital letters alike,
// in place-number order; those equal to TYPED (trailing blanks aside)
// first. Empty TYPED matches every place.
std::vector<int> matching_places(const FamilyDatabase& db,
                                 std::string_view typed);

// An individual named by TEXT: a record number (any record), or a part of
// a name that picks one first record, as lineacle-report picks one: exact
// case first, then any case, a name given whole winning over longer names
// that contain it. person 0 when none or several match; candidates holds
// the several.
struct PersonLookup {
  int person = 0;
  std::vector<int> candidates;
};
PersonLookup find_individual(const FamilyDatabase& db, std::string_view text);

enum class EditOutcome {
  kDone,     // saved
  kRefused,  // nothing changed: message says why
  kAsk,      // nothing changed: message is a NO/YES question; on YES call
             // again with EditOptions::yes set
  kFailed,   // the database could not be read or written: message says
             // why; the files are as they were
};

// What an operation did, for the form and the command line.
struct EditResult {
  EditOutcome outcome = EditOutcome::kRefused;
  // One line without the program's name, e.g. "added 12 SMITH, John" or
  // "refused: JONES, Ann would be her own ancestor".
  std::string message;
  // The individual's record number after the reordering (the record the
  // change was about; for a marriage the new further record); 0 when none.
  int person = 0;
  // renumbered[old] is the new number of old record old (0 removed), for
  // old in 1..records before the change; renumbered[0] is 0. Empty unless
  // kDone.
  std::vector<int> renumbered;
};

struct EditOptions {
  // The answer YES to a kAsk question (a spouse already married on every
  // record gets a further-marriage record).
  bool yes = false;
};

// A new individual from FIELDS, appended and moved after its parents.
// Refused at 999 records, for an unreadable date, a name longer than 26
// characters, an unknown record or place number, or a parent loop.
EditResult add_person(const PersonEdit& fields,
                      const EditOptions& options = {});

// The given FIELDS of record N. Name, sex, parents, birth and death apply
// to every record of the individual; spouse and marriage to record N only.
EditResult change_person(int n, const PersonEdit& fields,
                         const EditOptions& options = {});

// A further marriage of the individual of record N: a new record directly
// after that individual's last record, with the next marriage sequence,
// the same name, sex, parents, birth and death, and the spouse and the
// marriage date and place of FIELDS (its other fields are not read).
// Refused at 999 records or 9 records for the individual.
EditResult marry_person(int n, const PersonEdit& fields,
                        const EditOptions& options = {});

// Removes the individual of record N with all their records
// (kIndividual), or only marriage record N (kRecord; the individual's
// other records stay, renumbered in sequence). Every father, mother and
// spouse number that pointed at a removed record becomes 0.
enum class DeleteScope { kIndividual, kRecord };
EditResult delete_person(int n, DeleteScope scope = DeleteScope::kIndividual);

// Place PLACE's text becomes TEXT (at most 20 characters) for everyone who
// uses it.
EditResult rename_place(int place, std::string_view text);

// Every reference to place PLACE moves to place INTO; PLACE is removed and
// the places after it move down.
EditResult merge_place(int place, int into);

// What undo_change would take back: how many saved changes can still be
// taken back (0 when none) and the name of the last, e.g. "change 12
// SMITH, John". Changes made by other means (an import) end the journal.
struct UndoInfo {
  int depth = 0;
  std::string change;
};
inline constexpr int kUndoDepth = 10;  // changes kept in the journal
UndoInfo undo_info();

// Puts back the database as it was before the last saved change.
EditResult undo_change();

// The database of the current folder: read_family(""), but a database that
// cannot be read gives kFailed with the reason instead of throwing.
struct FamilyRead {
  bool ok = false;
  FamilyDatabase db;
  std::string message;
};
FamilyRead read_current_family();

}  // namespace lin
