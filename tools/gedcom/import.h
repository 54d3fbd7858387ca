// Importing a GEDCOM file: reading and decoding it, putting all of it into
// the family store LNACLE.TREE, and writing the chart view LNACLE.DB1 and
// LNACLE.DB2 from it (choosing the individuals, building the records)
// inside the store's transaction, with a summary of what was done and what
// the view leaves out. Shared by the lineacle-import command and the main
// menu's IMPORT.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "gedcom/charset.h"
#include "gedcom/gedcom_model.h"
#include "gedcom/kinship_select.h"
#include "gedcom/mapped_file.h"
#include "gedcom/record_builder.h"
#include "gedcom/store_import.h"

namespace lin {

struct ImportOptions {
  std::string gedcom_path;
  // The individual the choice centres on when the file holds more than the
  // database can: an identifier ("@I12@" or "I12") or a text found in the
  // names of one individual only, without regard to case or accents
  // ("muller" finds "Müller"). Empty: the individual
  // whose direct line is largest, the first of the file on a tie; when no
  // one has parents or children in the file, the first who has relatives.
  std::string root;
  bool replace = false;  // an existing family may be replaced
  // Refuse the file at its first bad line. Otherwise bad lines and the
  // lines under them are passed over and counted in the summary.
  bool strict = false;
  // A larger file is refused unread: an endless one (a device) must not
  // exhaust memory.
  std::size_t max_bytes = std::size_t{1} << 30;
  // A larger file in another character set than UTF-8 is converted into a
  // temporary file in the current folder (gone when the import ends), so
  // that memory holds only what is being read.
  std::size_t convert_in_memory_up_to = std::size_t{16} << 20;
  // The text read by each step of continue_import, and converted at a time
  // into the temporary file. Smaller in tests and fuzzing, so that a small
  // file is read in many steps. At least 1.
  std::size_t part_bytes = std::size_t{4} << 20;
};

enum class ImportOutcome {
  kImported,
  kDatabaseExists,  // nothing done: a database is there and replace is off
  kUnreadable,      // the GEDCOM file cannot be read
  kMalformed,       // not GEDCOM, or (strict) a bad line
  kNoIndividuals,   // the file holds no individual
  kRootNotFound,    // no individual matches the root
  kRootAmbiguous,   // the root's text is in several names: see candidates
  kWriteFailed,     // the database could not be written; the old one stays
  kStoreRefused,    // LNACLE.TREE is damaged, foreign or newer: untouched
};

// Why the root of a choice is who it is.
enum class RootChoice {
  kAsked,               // the options named it
  kLargestLine,         // its direct line is the largest of the file
  kLargestLineFound,    // the largest the search found within its limit
  kFirstWithRelatives,  // no one has a direct line; the first with relatives
  kNoneHasRelatives,    // no one has any: the file's order decides
};

struct ImportSummary {
  std::string file_name;  // the GEDCOM file's own name, without folders
  std::string charset;
  long file_individuals = 0;
  long file_families = 0;
  long left_out = 0;      // individuals beyond the record limit
  std::string root_name;  // UTF-8, when individuals were left out
  std::string root_xref;
  RootChoice root_choice = RootChoice::kLargestLine;
  Selection kept;  // how the choice went, when individuals were left out
  long missing_references = 0;
  long conflicting_links = 0;
  long duplicate_xrefs = 0;
  long unrecorded_families = 0;  // families made from their members' links
  long unreadable_lines = 0;     // bad lines passed over
  std::vector<long> first_unreadable;  // the first few of their numbers
  long lines_under_unreadable = 0;     // passed over with them
  bool has_trailer = true;
  BuildCounts counts;
  // What the family store took: every record of the file.
  StoreImportCounts store;
  // The individual the chart view stands around (UTF-8, and the
  // identifier the store keeps), when the view does not hold everyone.
  std::string view_root_name, view_root_xref;
};

struct ImportResult {
  ImportOutcome outcome = ImportOutcome::kImported;
  std::string message;  // UTF-8, one line, for every outcome but kImported
  // For kRootAmbiguous, the individuals the root's text may mean, one line
  // each (UTF-8): identifier, name, and birth and death dates as the file
  // gives them.
  std::vector<std::string> candidates;
  ImportSummary summary;
};

// An import in steps, so that the caller can show progress between them.
// The job holds the file's bytes, the decoded text and the model that views
// into them; it stays where it is (it is neither copied nor moved).
struct ImportJob {
  ImportJob() = default;
  ImportJob(const ImportJob&) = delete;
  ImportJob& operator=(const ImportJob&) = delete;

  ImportOptions options;
  std::string bytes;  // unused: the bytes are in FILE
  MappedFile file;
  std::size_t file_size = 0;
  DecodedText decoded;
  std::unique_ptr<GedcomParse> parse;
  // What the store's writing needs of the model, which is gone by then.
  std::size_t individuals = 0;
  bool version_70 = false;
  bool done = false;  // result holds the outcome
  ImportResult result;
};

// True when the current folder holds a family worth keeping: a database
// (database_exists) or a store that holds any record. A store that cannot
// be read counts as one.
bool family_exists();

// Reads and decodes the file. False when the job is already done (a
// family is in the way, the store is refused, the file cannot be read).
bool begin_import(ImportJob& job);
// Reads the next few megabytes of lines. False when reading is over; the
// job is then done when the file was malformed.
bool continue_import(ImportJob& job);
// The share of the file read, 0 to 100.
int import_percent(const ImportJob& job);
// Chooses, builds and writes. Returns the result, also kept in the job.
const ImportResult& finish_import(ImportJob& job);

// One individual of the file, as the choice of the root shows them.
struct RootCandidate {
  std::string xref;        // "@I12@": what ImportOptions::root takes
  std::string name;        // UTF-8, surname first
  std::string birth_year;  // "1827", or "" when the file gives none
};

// Once the file is read (begin_import, then continue_import until false) and
// the job is not done: when its individuals need more records than the
// database holds, all of them that have an identifier, for a choice of the
// root: the one finish_import would choose without a root first, then the
// others by name. Empty when everyone fits.
std::vector<RootCandidate> root_candidates(ImportJob& job);

// All the steps at once.
ImportResult import_gedcom(const ImportOptions& options);

// The summary of a successful import as lines of at most 78 characters
// (UTF-8): what was imported and, when anything was, what was left out and
// why.
std::vector<std::string> summary_lines(const ImportSummary& summary);

}  // namespace lin
