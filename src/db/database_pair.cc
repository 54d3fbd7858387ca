#include "db/database_pair.h"

#include "db/database_files.h"
#include "db/person_record.h"

namespace lin {

namespace {

void open_both(const std::string& base, RecordFile& individuals,
               RecordFile& places, bool create) {
  individuals.open(individuals_file_name(base), kPersonRecordLength, create);
  places.open(place_file_name(base), kPlaceRecordLength, create);
}

}  // namespace

RecoveredSave open_database_pair(const std::string& base,
                                 RecordFile& individuals, RecordFile& places,
                                 bool create) {
  // A save in another program may replace the pair between the two opens:
  // open again until no save came between.
  RecoveredSave recovered;
  for (int attempt = 0; attempt < 100; ++attempt) {
    RecoveredSave r = recover_interrupted_save(base);
    if (r.what != SaveRecovery::kNothing) recovered = r;
    open_both(base, individuals, places, create);
    if (pair_still_named(base, individuals.stamp(), places.stamp()) &&
        !save_unfinished(base)) {
      break;
    }
  }
  return recovered;
}

RecoveredSave open_database_pair(const DatabaseLock& lock,
                                 RecordFile& individuals, RecordFile& places,
                                 bool create) {
  RecoveredSave recovered = recover_interrupted_save(lock);
  open_both(lock.base(), individuals, places, create);
  return recovered;
}

bool pair_still_named(const std::string& base, const FileStamp& individuals,
                      const FileStamp& places) {
  return file_stamp(individuals_file_name(base)) == individuals &&
         file_stamp(place_file_name(base)) == places;
}

}  // namespace lin
