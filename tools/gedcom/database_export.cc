#include "gedcom/database_export.h"

#include <sys/stat.h>

#include <ctime>

#include "console/fatal_error.h"
#include "console/file_identity.h"
#include "console/file_replacement.h"
#include "db/database_files.h"
#include "store/statement.h"
#include "store/store.h"

namespace lin {

namespace {

// True when PATH is one of the database's own files in FOLDER under any
// name (a link to it): an export must never take the place of what it
// exports.
bool is_exported_database(const std::string& path, const std::string& folder) {
  for (const char* name : {kIndividualsFileName, kPlaceFileName}) {
    if (is_same_file(path, in_database_folder(folder, name))) return true;
  }
  return is_same_file(path, store_path(folder));
}

CalendarDay local_day() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

bool has_store_file(const std::string& folder) {
  struct stat st {};
  return lstat(store_path(folder).c_str(), &st) == 0;
}

// Whether STORE holds any record: an empty one (made and never filled)
// leaves the chart files to be exported.
bool holds_records(Store& store) {
  Statement& q = store.statement("SELECT 1 FROM record LIMIT 1");
  const bool any = q.step();
  q.reset();
  return any;
}

// The store in FOLDER as GEDCOM into *TEXT; false, with RESULT untouched,
// when the folder has no store or an empty one.
bool export_store_text(const ExportRequest& request, std::string* text,
                       ExportResult& result) {
  if (!has_store_file(request.database_folder)) return false;
  try {
    StoreOptions options;
    options.create = false;
    options.read_only = true;
    Store store(store_path(request.database_folder), options);
    if (!holds_records(store)) return false;
    StoreExportOptions how;
    how.version = request.version;
    how.living = request.living;
    how.today = request.today.year == 0 ? local_day() : request.today;
    StoreExport exported = export_store(store, how);
    *text = std::move(exported.text);
    result.from_store = true;
    result.store_counts = exported.counts;
  } catch (const StoreError& e) {
    // An empty file, not yet a store, is no store.
    if (e.fault() == StoreFault::kMissing) return false;
    result.outcome = ExportOutcome::kUnreadable;
    result.message = e.what();
  }
  return true;
}

std::string counted(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

ExportResult export_text(const ExportRequest& request, std::string* text) {
  ExportResult result;
  if (export_store_text(request, text, result)) return result;
  const std::string& folder = request.database_folder;
  if (request.living != LivingPeople::kAll) {
    result.outcome = ExportOutcome::kNoStore;
    result.message = "living people can be made private or left out only in "
                     "an export of the family store, and " +
                     store_path(folder) + " is not there or empty";
    return result;
  }
  const GedcomVersion version = request.version;
  FamilyDatabase db;
  try {
    db = read_family(folder);
  } catch (const FamilyFileError& e) {
    result.outcome = ExportOutcome::kUnreadable;
    result.message = e.what();
    return result;
  } catch (const FatalError& e) {
    // A save that cannot be finished, or a damaged save journal: the pair
    // is not read.
    result.outcome = ExportOutcome::kUnreadable;
    result.message = e.what();
    return result;
  }
  result.recovered = db.recovered;
  if (db.people.empty()) {
    result.outcome = ExportOutcome::kNoDatabase;
    result.message = "no individuals to export: " +
                     in_database_folder(folder, kIndividualsFileName) +
                     " is missing or empty";
    return result;
  }
  GedcomExport exported = export_gedcom(db, version);
  *text = std::move(exported.text);
  result.counts = exported.counts;
  return result;
}

ExportResult export_database(const ExportRequest& request) {
  std::string text;
  ExportResult result = export_text(request, &text);
  if (result.outcome != ExportOutcome::kExported) return result;
  if (is_exported_database(request.path, request.database_folder)) {
    result.outcome = ExportOutcome::kWriteFailed;
    result.message = request.path + " is one of the database's own files";
    return result;
  }
  if (is_database_file(request.path)) {
    result.outcome = ExportOutcome::kWriteFailed;
    result.message = request.path +
                     ": is a file of the family database; choose another "
                     "name for the GEDCOM file";
    return result;
  }
  FileWriteResult written = write_file_atomically(
      request.path, text, request.replace, Durability::kSynced);
  switch (written.outcome) {
    case FileWriteOutcome::kWritten:
      result.message = result_summary(result, request.path);
      break;
    case FileWriteOutcome::kExists:
      result.outcome = ExportOutcome::kFileExists;
      result.message = written.message;
      break;
    case FileWriteOutcome::kFailed:
      result.outcome = ExportOutcome::kWriteFailed;
      result.message = written.message;
      break;
  }
  return result;
}

std::string export_summary(const ExportCounts& counts,
                           const std::string& destination) {
  std::string out = counted(counts.individuals, "individual", "individuals") +
                    ", " + counted(counts.families, "family", "families") +
                    ", " + counted(counts.places, "place", "places") +
                    " written to " + destination;
  if (counts.date_phrases > 0) {
    out += "; " + counted(counts.date_phrases, "date", "dates") + " kept as " +
           (counts.date_phrases == 1 ? "a phrase" : "phrases");
  }
  if (counts.unused_places > 0) {
    out += "; " +
           counted(counts.unused_places, "unused place", "unused places") +
           " left out";
  }
  return out;
}

std::string store_export_summary(const StoreExportCounts& c,
                                 const std::string& destination) {
  std::string out = counted(c.individuals, "individual", "individuals") +
                    ", " + counted(c.families, "family", "families");
  auto add = [&out](long n, const char* one, const char* many) {
    if (n > 0) out += ", " + counted(n, one, many);
  };
  add(c.sources, "source", "sources");
  add(c.repositories, "repository", "repositories");
  add(c.notes, "note", "notes");
  add(c.media, "media object", "media objects");
  add(c.submitters, "submitter", "submitters");
  add(c.others, "other record", "other records");
  out += " written to " + destination;
  if (c.living_private > 0) {
    out += "; " + counted(c.living_private, "living person", "living people") +
           " written as Living";
  }
  if (c.living_omitted > 0) {
    out += "; " + counted(c.living_omitted, "living person", "living people");
    if (c.families_omitted > 0) {
      out += " and " + counted(c.families_omitted, "family", "families");
    }
    out += " left out";
  }
  return out;
}

std::string result_summary(const ExportResult& result,
                           const std::string& destination) {
  return result.from_store
             ? store_export_summary(result.store_counts, destination)
             : export_summary(result.counts, destination);
}

}  // namespace lin
