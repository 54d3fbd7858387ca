// The individuals of the family store as the command-line reports name
// them: identifier, name in full, dates of birth and death, and sex.
#pragma once

#include <optional>
#include <string>

#include "store/store_records.h"

namespace lin {

class Store;

struct StorePerson {
  RecordId id = 0;
  std::string xref;  // "I12"
  // The first name in full, in its own script: "Ash, John Edward, Jr.".
  std::string name;
  // The same name in code page 437 for a report: a variant in Latin
  // letters (ROMN, TRAN) when the name itself is in a script without one,
  // romanised otherwise.
  std::string report_name;
  std::string birth, death;  // the dates as written, "" when none
  char sex = ' ';            // the chart module's code: '1', '2' or ' '
};

// Individual ID of STORE, or nullopt when ID is no individual.
std::optional<StorePerson> read_store_person(Store& store, RecordId id);

// NAME whole in the records' form: "Surname, Title Given, Suffix", the
// surname with its prefix; parts taken from the value ("John /Ash/ Jr.")
// where none are stored. "(no name)" for a name without any.
std::string full_name(const Name& name);

// The years of BIRTH and DEATH (dates as written) for a list: "1860-1931",
// "abt 1860-", "-1931"; the qualifiers kept, days and months left out;
// "" when neither is known.
std::string life_years(const std::string& birth, const std::string& death);

}  // namespace lin
