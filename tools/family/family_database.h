// The family database as a value: every record of LNACLE.DB1 decoded into
// its fields, every place of LNACLE.DB2 as its text. The editor, the
// exporter and the importer's writer all work on this model; no screen and
// no GEDCOM here.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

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

// The path of the database file NAME in FOLDER: NAME alone for "" or ".".
std::string in_database_folder(const std::string& folder, const char* name);

// The record images of the model, in order.
std::vector<std::string> encode_person_records(const FamilyDatabase& db);
std::vector<std::string> encode_place_records(const FamilyDatabase& db);

// Writes the model as the two files of the current folder, atomically.
// Throws FatalError naming the file on failure; the old files stay.
void write_family(const FamilyDatabase& db);

}  // namespace lin
