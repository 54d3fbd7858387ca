#include "db/database_files.h"

#include <string>

namespace lin {

namespace {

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

bool is_database_file(std::string_view path) {
  // Trailing slashes name the same file ("LNACLE.DB1/" fails as a folder,
  // but is refused here first).
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name =
      slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::string store = kFamilyStoreFileName;
  // Case does not matter: on a file system that ignores it (a memory stick)
  // lnacle.db1 is LNACLE.DB1.
  for (const std::string& own :
       {std::string(kIndividualsFileName), std::string(kPlaceFileName),
        std::string(kSaveJournalFileName), std::string(kUndoJournalFileName),
        std::string(kReportFileName), std::string(kPrinterFileName),
        std::string(kPrintedMarkFileName), store,
        store + "-journal", store + "-wal", store + "-shm"}) {
    if (same_letters(name, own)) return true;
  }
  return false;
}

}  // namespace lin
