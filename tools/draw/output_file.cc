#include "draw/output_file.h"

#include <sys/stat.h>

#include <filesystem>

#include "console/fatal_error.h"
#include "console/file_identity.h"
#include "console/file_replacement.h"
#include "console/text.h"
#include "db/database_files.h"

namespace lin {

std::string write_chart_file(const std::string& path, std::string_view bytes) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    return path + ": a folder is there";
  }
  try {
    ReplacementFile file(path);
    file.write(bytes);
    file.commit(Durability::kSynced);
  } catch (const FatalError& e) {
    return e.what();
  }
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
  for (const char* file : kDatabaseFileNames) {
    if (name == file && target_folder == db_folder) return true;
    if (is_same_file(path, (fs::path(db) / file).string())) return true;
  }
  return false;
}

}  // namespace lin
