// The readable source of the sample family database (examples/) and its
// translation into the record images of LNACLE.DB1 and LNACLE.DB2.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lin {

// A fault in the source: "NAME:LINE: what is wrong".
class SampleSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SampleDatabase {
  std::string individuals;  // LNACLE.DB1: 82-byte records
  std::string places;       // LNACLE.DB2: 20-byte records
  int person_count = 0;
  int place_count = 0;
};

// Translates the source text. Checks what the charts rely on: individuals
// numbered 1, 2, 3... in order, parents numbered before their children, a
// further-marriage record straight after a record of the same name, names,
// dates and places that fit their fields, and places that exist. SOURCE_NAME
// names the source in error messages.
SampleDatabase build_sample_database(std::string_view source,
                                     const std::string& source_name);

// Writes LNACLE.DB1 and LNACLE.DB2 into FOLDER as one commit
// (commit_database), so a failed or interrupted run leaves the earlier pair
// whole. Throws std::runtime_error (FatalError) naming the file on failure.
void write_sample_database(const SampleDatabase& db,
                           const std::filesystem::path& folder);

}  // namespace lin
