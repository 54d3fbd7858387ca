// Why the family store refused or failed: one line for the user, and what
// kind of fault it was, so that a caller can tell a busy family from a
// damaged one.
#pragma once

#include <stdexcept>
#include <string>

namespace lin {

enum class StoreFault {
  kBusy,     // another program is writing the family; try again later
  kDamaged,  // not a sound store: a damaged or unreadable file
  kForeign,  // an SQLite database of some other program
  kNewer,    // a store of a newer schema than this program reads
  kMissing,  // there is no store and none was to be made
  kStale,    // the record changed since it was read (another program)
  kInvalid,  // the caller asked for something the store does not hold
  kFailed,   // the system failed: a full disk, a read-only folder...
};

class StoreError : public std::runtime_error {
 public:
  StoreError(StoreFault fault, const std::string& line)
      : std::runtime_error(line), fault_(fault) {}
  StoreFault fault() const { return fault_; }

 private:
  StoreFault fault_;
};

}  // namespace lin
