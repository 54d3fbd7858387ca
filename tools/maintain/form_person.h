// A person of the family store as the individual's form shows them: the
// parts of their name, their sex, and their birth and death with the date
// and place in full. Read for the form, and written back in the save's
// store transaction, leaving everything else of the record as it was.
#pragma once

#include <cstdint>
#include <string>

#include "maintain/event_date.h"
#include "store/store_records.h"

namespace lin {

class Store;
class Transaction;

struct FormPerson {
  RecordId id = 0;  // 0: a new individual
  std::int64_t revision = 0;
  std::string xref;
  // The first name's parts; the prefix is the name's (NPFX: "Dr.", "Sir").
  std::string given, surname, prefix, suffix;
  std::string sex;  // "M", "F" or ""
  // The first birth and death: dates as stored ("BEF 12 MAR 1890").
  std::string birth_date, birth_place, death_date, death_place;
};

// Person ID as the form shows them; a kInvalid StoreError when ID is no
// individual of STORE.
FormPerson read_form_person(Store& store, RecordId id);

// What the form gives to save: the texts NFC, the dates already read.
struct FormPersonInput {
  std::string given, surname, prefix, suffix, sex;
  EventDate birth, death;
  std::string birth_place, death_place;
};

// Writes INPUT over SEEN's record inside TX (a new record when SEEN.id is
// 0) and returns its id: the first name's parts, its value ("Given
// /Surname/ Suffix") and folded form, the sex, and the first birth and
// death (added when given, removed with what hangs under them when both
// date and place are cleared). A kStale StoreError when the record is
// neither at SEEN.revision nor written already in TX.
RecordId write_form_person(Transaction& tx, const FormPerson& seen,
                           const FormPersonInput& input);

}  // namespace lin
