#include "draw/output_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "console/file_replacement.h"
#include "console/text.h"

namespace lin {

namespace {

constexpr const char* kDatabaseFiles[] = {
    "LNACLE.DB1", "LNACLE.DB2", "LNACLE.DBJ", "LNACLE.UND",
    "LNACLE.TREE", "LNACLE.RPT", "LNACLE.PRN"};

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string failure(const std::string& path, int error) {
  return path + ": " + std::strerror(error);
}

}  // namespace

std::string write_chart_file(const std::string& path, std::string_view bytes) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    return path + ": a folder is there";
  }
  std::string temporary = folder_of(path) + "/.lineacle-draw-XXXXXX";
  // Nothing between creating the temporary file and renaming or removing it
  // can end the program.
  SignalsHeld held;
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return failure(path, errno);
  int error = 0;
  if (!write_all(fd, bytes) || ::fchmod(fd, usual_file_mode()) != 0 ||
      ::fsync(fd) != 0) {
    error = errno;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    ::unlink(temporary.c_str());
    return failure(path, error);
  }
  sync_folder_of(path);
  return "";
}

bool is_database_file(const std::string& path, const std::string& db) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target = fs::path(path);
  const std::string name = to_ascii_upper(target.filename().string());
  const fs::path target_folder =
      fs::weakly_canonical(fs::absolute(target, ec).parent_path(), ec);
  const fs::path db_folder = fs::weakly_canonical(fs::absolute(db, ec), ec);
  struct stat out;
  const bool exists = ::stat(path.c_str(), &out) == 0;
  for (const char* file : kDatabaseFiles) {
    if (name == file && target_folder == db_folder) return true;
    struct stat st;
    const std::string in_db = (fs::path(db) / file).string();
    if (exists && ::stat(in_db.c_str(), &st) == 0 && st.st_dev == out.st_dev &&
        st.st_ino == out.st_ino) {
      return true;
    }
  }
  return false;
}

}  // namespace lin
