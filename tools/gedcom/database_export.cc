#include "gedcom/database_export.h"

#include <sys/stat.h>

#include "console/fatal_error.h"
#include "console/file_identity.h"
#include "console/file_replacement.h"
#include "db/database_files.h"

namespace lin {

namespace {

// True when PATH is one of the database's own files in FOLDER under any
// name (a link to it): an export must never take the place of what it
// exports.
bool is_exported_database(const std::string& path, const std::string& folder) {
  for (const char* name : {kIndividualsFileName, kPlaceFileName}) {
    if (is_same_file(path, in_database_folder(folder, name))) return true;
  }
  return false;
}

std::string counted(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

ExportResult export_text(const std::string& folder, GedcomVersion version,
                         std::string* text) {
  ExportResult result;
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
  ExportResult result =
      export_text(request.database_folder, request.version, &text);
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
      result.message = export_summary(result.counts, request.path);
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

}  // namespace lin
