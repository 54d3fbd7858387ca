// Exporting the family database to a GEDCOM file, with the one-line
// summary of what was written. Shared by lineacle-export and the EXPORT
// item of the main menu's MAINTENANCE bar.
#pragma once

#include <string>

#include "gedcom/gedcom_export.h"

namespace lin {

struct ExportRequest {
  std::string path;  // the GEDCOM file to write
  GedcomVersion version = GedcomVersion::k551;
  bool replace = false;         // an existing file may be replaced
  std::string database_folder;  // "" for the current folder
};

enum class ExportOutcome {
  kExported,
  kFileExists,   // nothing written: PATH is there and replace is off
  kNoDatabase,   // the folder holds no individual
  kUnreadable,   // the database cannot be read as a sound one
  kWriteFailed,  // not written (a write error, PATH is a file of the
                 // database itself or has the name of a database file in
                 // any folder, or is not a regular file); an old file is
                 // unchanged
};

struct ExportResult {
  ExportOutcome outcome = ExportOutcome::kExported;
  // One line, UTF-8, without the program's name: the summary when
  // exported (see export_summary), else what is wrong.
  std::string message;
  ExportCounts counts;
  // One line when reading finished or undid an interrupted save first, as
  // read_family says it; "" otherwise.
  std::string recovered;
};

// The GEDCOM text of the database in FOLDER, in *TEXT. kExported (with the
// counts, and the message left empty) or kNoDatabase or kUnreadable.
ExportResult export_text(const std::string& folder, GedcomVersion version,
                         std::string* text);

// Writes the database as the file REQUEST.path through a temporary file
// renamed into place (see write_file_atomically, console/file_replacement.h).
// The EXPORT item calls it with the typed name, and on kFileExists asks NO/YES
// and on YES calls it again with replace set.
ExportResult export_database(const ExportRequest& request);

// "156 individuals, 52 families, 20 places written to DESTINATION", with
// what was not written as it was: "; 2 dates kept as phrases", "; 3 unused
// places left out".
std::string export_summary(const ExportCounts& counts,
                           const std::string& destination);

}  // namespace lin
