// Test fixtures of the editor: the bytes the writer stores for a record,
// built by hand from the record layout (numbers zero-padded), and a small
// family to edit.
#pragma once

#include <string>
#include <vector>

#include "support/person_records.h"

namespace lin {

// The 82 bytes the package's writer stores for PERSON.
std::string stored_record(const PersonSpec& person);
std::string stored_individuals(const std::vector<PersonSpec>& people);
// 20 bytes per place, blank-padded.
std::string stored_places(const std::vector<std::string>& places);

}  // namespace lin
