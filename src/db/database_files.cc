#include "db/database_files.h"

#include <sys/stat.h>

#include <string>

namespace lin {

namespace {

// The extension of NAME, one of the current folder's names: what follows
// the stem.
std::string_view extension_of(std::string_view name) {
  return name.substr(std::string_view(kDatabaseStem).size());
}

std::string file_of(std::string_view base, std::string_view name) {
  std::string path(base);
  path += extension_of(name);
  return path;
}

bool non_empty_file(const std::string& name) {
  struct stat st;
  if (stat(name.c_str(), &st) != 0) return false;
  return !S_ISREG(st.st_mode) || st.st_size > 0;
}

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto upper = [](char c) {
      return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string database_base(std::string_view folder) {
  return in_database_folder(folder, kDatabaseStem);
}

std::string individuals_file_name(std::string_view base) {
  return file_of(base, kIndividualsFileName);
}
std::string place_file_name(std::string_view base) {
  return file_of(base, kPlaceFileName);
}
std::string save_journal_file_name(std::string_view base) {
  return file_of(base, kSaveJournalFileName);
}
std::string undo_journal_file_name(std::string_view base) {
  return file_of(base, kUndoJournalFileName);
}
std::string report_file_name(std::string_view base) {
  return file_of(base, kReportFileName);
}
std::string printer_file_name(std::string_view base) {
  return file_of(base, kPrinterFileName);
}
std::string family_store_file_name(std::string_view base) {
  return file_of(base, kFamilyStoreFileName);
}

std::string in_database_folder(std::string_view folder, std::string_view name) {
  if (folder.empty() || folder == ".") return std::string(name);
  std::string path(folder);
  path += '/';
  path += name;
  return path;
}

bool database_exists(std::string_view base) {
  return non_empty_file(individuals_file_name(base)) ||
         non_empty_file(place_file_name(base));
}

bool is_database_file(std::string_view path) {
  // Trailing slashes name the same file ("LNACLE.DB1/" fails as a folder,
  // but is refused here first).
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name =
      slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Case does not matter: on a file system that ignores it (a memory stick)
  // lnacle.db1 is LNACLE.DB1.
  for (const char* own : kDatabaseFileNames) {
    if (same_letters(name, own)) return true;
  }
  const std::string store = kFamilyStoreFileName;
  for (const char* companion : {"-journal", "-wal", "-shm"}) {
    if (same_letters(name, store + companion)) return true;
  }
  return false;
}

}  // namespace lin
