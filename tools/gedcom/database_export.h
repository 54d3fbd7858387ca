// Exporting the family to a GEDCOM file, with the one-line summary of what
// was written: the family store when the folder has one (store_export.h),
// else the chart files. Shared by lineacle-export and the EXPORT item of
// the main menu's MAINTENANCE bar.
#pragma once

#include <string>

#include "gedcom/gedcom_export.h"
#include "gedcom/store_export.h"

namespace lin {

struct ExportRequest {
  std::string path;  // the GEDCOM file to write
  GedcomVersion version = GedcomVersion::k551;
  bool replace = false;         // an existing file may be replaced
  std::string database_folder;  // "" for the current folder
  // Living people's privacy, for a store; the chart files, which hold no
  // more than a chart shows, are written whole whatever it says.
  LivingPeople living = LivingPeople::kAll;
  CalendarDay today;  // for the living rule; year 0: the local date
};

enum class ExportOutcome {
  kExported,
  kFileExists,   // nothing written: PATH is there and replace is off
  kNoDatabase,   // the folder holds no individual
  kUnreadable,   // the database cannot be read as a sound one
  kNoStore,      // living people to hide, and no family store to hide them
                 // in: the chart files are never exported in part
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
  // Whether the family store was written, and what of it.
  bool from_store = false;
  StoreExportCounts store_counts;
  // One line when reading finished or undid an interrupted save first, as
  // read_family says it; "" otherwise.
  std::string recovered;
};

// The GEDCOM text of the family in REQUEST.database_folder, in *TEXT:
// its store (LNACLE.TREE) when it has one that holds a record, read
// without writing anything; otherwise its chart files. kExported (with
// the counts, and the message left empty) or kNoDatabase or kUnreadable (a
// damaged, foreign or newer store, or chart files that cannot be read).
ExportResult export_text(const ExportRequest& request, std::string* text);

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

// The summary of an export of the store: "2157 individuals, 762 families,
// 4 sources, 1 repository, 12 notes, 3 media objects written to
// DESTINATION", kinds with none left out, and "; 12 living people written
// as Living" or "; 12 living people and 2 families left out".
std::string store_export_summary(const StoreExportCounts& counts,
                                 const std::string& destination);

// The summary of RESULT, exported to DESTINATION: of the store or of the
// chart files, whichever it wrote.
std::string result_summary(const ExportResult& result,
                           const std::string& destination);

}  // namespace lin
