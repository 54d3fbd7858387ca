// The family database as a value: every record of LNACLE.DB1 decoded into
// its fields, every place of LNACLE.DB2 as its text. The editor, the
// exporter and the importer's writer all work on this model; no screen and
// no GEDCOM here.
#pragma once

#include <sys/types.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "db/database_commit.h"
#include "db/person_record.h"

namespace lin {

// Which file a read found under a name: device, inode, size and the time of
// its last change (all 0 when there was none). Every save puts a new file
// in place, so a name leading to a file of the same stamp leads to the
// same bytes.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

struct FamilyDatabase {
  // people[i] is record i + 1; its number field is i + 1.
  std::vector<PersonFields> people;
  // places[i] is place record i + 1: 20 characters, blank-padded.
  std::vector<std::string> places;
  // Set by read_family: one line saying that an interrupted save was
  // finished or undone before reading, "" when there was none.
  std::string recovered;
  // Set by read_family: the two files byte for byte as they were read (what
  // an undo of a change to them puts back), and which files they were.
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

// The fields of one 82-byte record image.
PersonFields decode_person_fields(const PersonRecord& record);

// Reads FOLDER/LNACLE.DB1 and FOLDER/LNACLE.DB2 (FOLDER "" or "." for the
// current folder), after finishing or undoing an interrupted save there
// (recovered says which; a save that cannot be finished throws FatalError).
// Missing files read as an empty database. Throws
// FamilyFileError for a file whose length is not a whole number of records,
// a record whose own number is not its position, more than 999 records,
// or a person, place or marriage number that points nowhere.
FamilyDatabase read_family(const std::string& folder = "");
// The same for the database whose folder LOCK holds: no other program
// saves it until the lock is gone.
FamilyDatabase read_family(const DatabaseLock& lock);

// The database that the bytes INDIVIDUALS and PLACES hold, checked as
// read_family checks the files, whose names the messages give as
// INDIVIDUALS_NAME and PLACES_NAME. Throws FamilyFileError.
FamilyDatabase family_from_bytes(std::string individuals, std::string places,
                                 const std::string& individuals_name,
                                 const std::string& places_name);

// Whether NOW was read from the very files SEEN was read from.
bool same_files(const FamilyDatabase& seen, const FamilyDatabase& now);

// The path of the database file NAME in FOLDER: NAME alone for "" or ".".
std::string in_database_folder(const std::string& folder, const char* name);

// The record images of the model, in order.
std::vector<std::string> encode_person_records(const FamilyDatabase& db);
std::vector<std::string> encode_place_records(const FamilyDatabase& db);

// Writes the model as the two files of the current folder, atomically.
// Throws FatalError naming the file on failure; the old files stay.
void write_family(const FamilyDatabase& db);

}  // namespace lin
