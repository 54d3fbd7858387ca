#include "report_cli/command_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "console/fatal_error.h"
#include "console/files.h"
#include "console/message_text.h"
#include "db/database_commit.h"
#include "db/person_record.h"

namespace lin {

namespace {

// "" when FOLDER can be searched for the database, else the message.
std::string folder_problem(const std::string& folder) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) {
    return "--db " + escaped_for_message(folder) + ": " + std::strerror(errno);
  }
  if (!S_ISDIR(st.st_mode)) {
    return "--db " + escaped_for_message(folder) + " is not a folder";
  }
  if (::access(folder.c_str(), X_OK) != 0) {
    return "the folder " + escaped_for_message(folder) +
           " cannot be searched: " + std::strerror(errno);
  }
  return "";
}

// "" when PATH is a database file to read, else the message: missing, what
// stands in its place (a folder, a FIFO...), or a length that is not a whole
// number of RECORD_LENGTH-byte records. A cut-off file would otherwise give
// a chart with a half record in it, as if nothing were wrong.
std::string database_file_problem(const std::string& path, int record_length) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
    return "no family database: " + escaped_for_message(path) + " is missing";
  }
  try {
    const int fd = open_regular_file(path, O_RDONLY, false);
    const bool read = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (read && st.st_size % record_length != 0) {
      return escaped_for_message(path) + ": not a whole number of " +
             std::to_string(record_length) + "-byte records";
    }
  } catch (const FatalError& e) {
    return escaped_for_message(e.what());
  }
  return "";
}

}  // namespace

bool check_database_for_command(std::string_view program, const std::string& db,
                                std::FILE* err) {
  const std::string name(program);
  const std::string base = database_base(db);
  RecoveredSave recovered = recover_interrupted_save(base);
  if (!recovered.message.empty()) {
    std::fprintf(err, "%s: %s\n", name.c_str(), recovered.message.c_str());
  }
  if (db != ".") {
    std::string problem = folder_problem(db);
    if (!problem.empty()) {
      std::fprintf(err, "%s: %s\n", name.c_str(), problem.c_str());
      return false;
    }
  }
  for (const auto& [file, length] :
       {std::pair{individuals_file_name(base), kPersonRecordLength},
        std::pair{place_file_name(base), kPlaceRecordLength}}) {
    std::string problem = database_file_problem(file, length);
    if (!problem.empty()) {
      std::fprintf(err, "%s: %s\n", name.c_str(), problem.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace lin
