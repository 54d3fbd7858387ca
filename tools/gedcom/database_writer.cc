#include "gedcom/database_writer.h"

#include <sys/stat.h>

#include <unistd.h>

#include "console/fatal_error.h"
#include "console/file_replacement.h"
#include "db/database_commit.h"

namespace lin {

namespace {

bool sync_on = true;

bool non_empty_file(const char* name) {
  struct stat st;
  if (stat(name, &st) != 0) return false;
  return !S_ISREG(st.st_mode) || st.st_size > 0;
}

}  // namespace

void set_database_sync(bool on) { sync_on = on; }

bool database_sync() { return sync_on; }

bool database_exists() {
  return non_empty_file(kIndividualsFileName) || non_empty_file(kPlaceFileName);
}

std::string write_database(const std::vector<std::string>& person_records,
                           const std::vector<std::string>& place_records) {
  std::string individuals;
  for (const std::string& r : person_records) individuals += r;
  std::string places;
  for (const std::string& r : place_records) places += r;
  return commit_database("LNACLE", individuals, places,
                         sync_on ? Durability::kSynced : Durability::kUnsynced);
}

std::string write_view_database(const std::string& stamp,
                                const std::vector<std::string>& person_records,
                                const std::vector<std::string>& place_records) {
  const FileWriteResult pending = write_file_atomically(
      kViewPendingFileName, stamp + "\n", true,
      sync_on ? Durability::kSynced : Durability::kUnsynced);
  if (pending.outcome != FileWriteOutcome::kWritten) {
    throw FatalError(pending.message);
  }
  try {
    return write_database(person_records, place_records);
  } catch (...) {
    // Nothing was saved: the old pair stands, and no one will meet this
    // stamp.
    finish_view_database();
    throw;
  }
}

void finish_view_database() { ::unlink(kViewPendingFileName); }

}  // namespace lin
