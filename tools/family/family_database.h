// The family database as a value: every record of LNACLE.DB1 decoded into
// its fields, every place of LNACLE.DB2 as its text. The editor, the
// exporter and the importer's writer all work on this model; no screen and
// no GEDCOM here.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "console/files.h"
#include "db/database_commit.h"
#include "db/person_record.h"

namespace lin {

struct FamilyDatabase {
  // people[i] is record i + 1; its number field is i + 1.
  std::vector<PersonFields> people;
  // places[i] is place record i + 1: 20 characters, blank-padded.
  std::vector<std::string> places;
  // Set by read_family: one line saying that an interrupted save was
  // finished or undone before reading, "" when there was none.
  std::string recovered;
  // Set by read_family: the two files byte for byte as they were read (what
  // an undo of a change to them puts back), and which files they were (all
  // 0 for a file that was missing).
  std::string individuals_bytes;
  std::string places_bytes;
  FileStamp individuals_stamp;
  FileStamp places_stamp;
};

// A database that cannot be read as a sound one: the message names the file
// and what is wrong in one line.
class FamilyFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads FOLDER/LNACLE.DB1 and FOLDER/LNACLE.DB2 (FOLDER "" or "." for the
// current folder) as one pair (open_database_pair), after finishing or
// undoing an interrupted save there (recovered says which). Missing files
// read as an empty database, and are not made. Throws FatalError naming
// the file when a save cannot be finished or a file cannot be opened (a
// link, a folder or a FIFO in its place); FamilyFileError as
// family_from_files.
FamilyDatabase read_family(const std::string& folder = "");
// The same for the database whose folder LOCK holds: no other program
// saves it until the lock is gone.
FamilyDatabase read_family(const DatabaseLock& lock);

// The database INDIVIDUALS and PLACES hold, opened as one pair
// (open_database_pair), each read whole once: their records afterwards
// come from the same bytes. Throws FamilyFileError for a file whose length
// is not a whole number of records, a record whose own number is not its
// position, more than 999 records, or a person, place or marriage number
// that points nowhere; FatalError naming the file when it cannot be read.
FamilyDatabase family_from_files(RecordFile& individuals, RecordFile& places);

// The database that the bytes INDIVIDUALS and PLACES hold, checked as
// read_family checks the files, whose names the messages give as
// INDIVIDUALS_NAME and PLACES_NAME. Throws FamilyFileError.
FamilyDatabase family_from_bytes(std::string individuals, std::string places,
                                 const std::string& individuals_name,
                                 const std::string& places_name);

// Whether NOW was read from the very files SEEN was read from.
bool same_files(const FamilyDatabase& seen, const FamilyDatabase& now);
// Whether the files of the database BASE are still the ones SEEN was read
// from: their stamps are checked, nothing is read.
bool same_files(const FamilyDatabase& seen, const std::string& base);

// The record images of the model, in order.
std::vector<std::string> encode_person_records(const FamilyDatabase& db);
std::vector<std::string> encode_place_records(const FamilyDatabase& db);

// Writes the model as the two files of the current folder through the one
// commit. Throws FatalError naming the file on failure; the old files stay.
void write_family(const FamilyDatabase& db,
                  Durability durability = Durability::kSynced);

}  // namespace lin
