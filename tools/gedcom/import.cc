#include "gedcom/import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <span>

#include "console/cp437.h"
#include "console/fatal_error.h"
#include "console/file_replacement.h"
#include "console/text.h"
#include "console/utf8.h"
#include "db/database_commit.h"
#include "db/database_files.h"
#include "gedcom/gedcom_date.h"
#include "gedcom/gedcom_name.h"
#include "gedcom/kinship_select.h"
#include "store/family_load.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/store_meta.h"
#include "store/view_map.h"
#include "store/view_stamp.h"
#include "text/folded_name.h"

namespace lin {

namespace {

// Pages of a smaller file are kept once read: giving them back costs more
// than it saves.
constexpr std::size_t kReleaseAbove = 16 << 20;

// The file's text converted part by part into a temporary file of the
// current folder (one without a name, gone when closed), which then takes
// the place of the file. False when that cannot be done; the job is as it
// was.
bool convert_to_temporary(ImportJob& job) {
  int fd = ::open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::string_view bytes = job.file.bytes();
  std::size_t from = 0;
  while (from < bytes.size()) {
    std::size_t next = 0;
    std::string part = decode_gedcom_part(bytes, job.decoded, from,
                                          job.options.part_bytes, &next);
    if (!write_all(fd, part)) {
      ::close(fd);
      return false;
    }
    job.file.release_before(next);
    from = next;
  }
  MappedFile converted;
  std::string error;
  if (!converted.adopt(fd, "the converted text", error)) return false;
  job.file = std::move(converted);
  job.decoded.text = job.file.bytes();
  return true;
}

std::string base_name(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct RootFound {
  int person = -1;              // -1: no one, or several
  std::vector<int> candidates;  // the several
};

// The individual ROOT names: the one of that identifier, else the one whose
// names contain ROOT, case and accents aside. Every individual can be named by identifier, so a
// text that several names contain picks no one, even when one of them is
// the whole text.
RootFound find_root(const GedcomModel& m, const std::string& root) {
  std::string xref = root.front() == '@' ? root : "@" + root + "@";
  for (std::size_t i = 0; i < m.individuals.size(); ++i) {
    if (m.individuals[i].xref == xref) return {static_cast<int>(i), {}};
  }
  const std::string wanted = folded_name(root);
  std::vector<int> containing;
  for (std::size_t i = 0; i < m.individuals.size(); ++i) {
    const GedcomIndividual& p = m.individuals[i];
    for (std::uint32_t k = 0; k < p.name_count; ++k) {
      const GedcomName& name = m.names[p.first_name + k];
      if (folded_name(surname_first(name)).find(wanted) != std::string::npos ||
          folded_name(collapse_blanks(name.value, " /")).find(wanted) !=
              std::string::npos) {
        containing.push_back(static_cast<int>(i));
        break;
      }
    }
  }
  if (containing.size() == 1) return {containing[0], {}};
  return {-1, containing};
}

// A date as the records show it ("24Apr1827", "abt. 1890"), or as the file
// gives it when it cannot be read.
std::string shown_date(std::string_view value) {
  std::string shown = trim_blanks(record_date(value).text);
  return shown.empty() ? collapse_blanks(value, " \t") : shown;
}

bool all_fit(const GedcomModel& m) {
  long records = 0;
  for (const GedcomIndividual& p : m.individuals) records += records_for(p);
  return records <= kMaxIndividuals;
}

// One line for each individual of PEOPLE: identifier, name, dates.
std::vector<std::string> candidate_lines(const GedcomModel& m,
                                         const std::vector<int>& people) {
  constexpr std::size_t kWidest = 32;
  auto xref_of = [&](const GedcomIndividual& p) {
    return p.xref.empty() ? "line " + std::to_string(p.line)
                          : std::string(p.xref);
  };
  auto name_of = [&](const GedcomIndividual& p) {
    return p.name_count == 0 ? std::string("(no name)")
                             : surname_first(m.names[p.first_name]);
  };
  std::size_t xref_width = 0;
  std::size_t name_width = 0;
  for (int i : people) {
    const GedcomIndividual& p = m.individuals[i];
    xref_width = std::max(xref_width, utf8_character_count(xref_of(p)));
    name_width = std::max(name_width, utf8_character_count(name_of(p)));
  }
  xref_width = std::min(xref_width, kWidest);
  name_width = std::min(name_width, kWidest);
  auto padded = [](std::string text, std::size_t width) {
    std::size_t length = utf8_character_count(text);
    if (length < width) text.append(width - length, ' ');
    return text;
  };
  std::vector<std::string> lines;
  for (int i : people) {
    const GedcomIndividual& p = m.individuals[i];
    const std::string born = shown_date(p.birth.date);
    const std::string died = shown_date(p.death.date);
    std::string line = "  " + padded(xref_of(p), xref_width) + "  ";
    if (born.empty() && died.empty()) {
      lines.push_back(line + name_of(p));
      continue;
    }
    line += padded(name_of(p), name_width);
    if (!born.empty()) line += "  b. " + born;
    if (!died.empty()) line += "  d. " + died;
    lines.push_back(line);
  }
  return lines;
}

void fail(ImportJob& job, ImportOutcome outcome, std::string message) {
  job.done = true;
  job.result.outcome = outcome;
  job.result.message = std::move(message);
  job.parse.reset();
  job.file.close();
}

std::string refusal() {
  return std::string(database_exists() ? kIndividualsFileName
                                       : kStoreFileName) +
         (database_exists() ? " already holds a database"
                            : " already holds a family") +
         "; it is left as it is";
}

bool store_file_there() {
  struct stat st {};
  return ::lstat(kStoreFileName, &st) == 0 &&
         (!S_ISREG(st.st_mode) || st.st_size > 0);
}

// Whether the store of the current folder holds a record; a StoreError
// when it cannot be read (damaged, foreign, newer, not a file).
bool store_holds_family() {
  if (!store_file_there()) return false;
  Store store(kStoreFileName, {.create = false, .read_only = true});
  Statement q(store, "SELECT 1 FROM record LIMIT 1");
  return q.step();
}

// The view's record map: record n (from 1) stands for the store's record of
// the individual whose records it is among. An individual's records lie
// together, from its first.
std::vector<RecordId> view_people(const BuiltDatabase& built,
                                  const std::vector<RecordId>& people) {
  std::vector<RecordId> map(built.person_records.size(), 0);
  std::vector<std::pair<int, std::size_t>> firsts;
  for (std::size_t i = 0; i < built.first_record.size(); ++i) {
    if (built.first_record[i] > 0) firsts.emplace_back(built.first_record[i], i);
  }
  std::sort(firsts.begin(), firsts.end());
  for (std::size_t k = 0; k < firsts.size(); ++k) {
    const std::size_t end = k + 1 < firsts.size()
                                ? static_cast<std::size_t>(firsts[k + 1].first)
                                : map.size() + 1;
    const RecordId person =
        firsts[k].second < people.size() ? people[firsts[k].second] : 0;
    for (std::size_t r = static_cast<std::size_t>(firsts[k].first); r < end;
         ++r) {
      map[r - 1] = person;
    }
  }
  return map;
}

std::string joined(const std::vector<std::string>& records) {
  std::string all;
  for (const std::string& r : records) all += r;
  return all;
}

// The whole file into the store, then the view BUILT from it around ROOT,
// in the store's one transaction with the view's stamp, root and record
// map: killed before the view's commit, both are as they were; between the
// two commits, the view is new and the store's stamp tells that it did not
// write it.
void load_family(ImportJob& job, const BuiltDatabase& built, int root) {
  Store store(kStoreFileName);
  FamilyLoad load(store);
  Transaction& tx = load.transaction();
  const StoreImport imported = import_into_store(
      tx, job.decoded.text, job.version_70,
      job.decoded.converted ? nullptr : &job.file);
  ImportSummary& summary = job.result.summary;
  summary.store = imported.counts;
  if (imported.people.size() != job.individuals) {
    throw StoreError(StoreFault::kInvalid,
                     summary.file_name + ": the store and the chart view read "
                     "different individuals");
  }
  write_view_map(tx, view_people(built, imported.people));
  const RecordId root_id = imported.people[static_cast<std::size_t>(root)];
  const std::optional<StoreRecord> root_record =
      read_brief_record(store, root_id);
  const std::string root_xref = root_record ? root_record->xref : "";
  write_meta(tx, kViewRootKey, root_xref);
  if (summary.left_out > 0) summary.view_root_xref = root_xref;
  const std::string stamp = view_fingerprint(joined(built.person_records),
                                             joined(built.place_records));
  write_meta(tx, kViewStampKey, stamp);
  write_view_database(stamp, built.person_records, built.place_records);
  load.commit();
  finish_view_database();
}

// load_family, and a store it made anew gone again when the import fails:
// a failed import leaves the folder as it was.
void write_family(ImportJob& job, const BuiltDatabase& built, int root) {
  const bool made = !store_file_there();
  try {
    load_family(job, built, root);
  } catch (...) {
    if (made) {
      for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        ::unlink((std::string(kStoreFileName) + suffix).c_str());
      }
    }
    throw;
  }
}

std::string count(long n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string generations(int n, long people, bool all, long older) {
  if (people == 0) return "none in the file";
  std::string rest = !all ? "more left out"
                     : older > 0
                         ? std::to_string(older) + " more in older generations"
                         : "all the file holds";
  return count(n, "generation", "generations") + " (" + std::to_string(people) +
         "), " + rest;
}

// What a choice of individuals kept, in the order it kept them.
void kept_lines(const ImportSummary& s, std::vector<std::string>& lines) {
  const Selection& k = s.kept;
  lines.push_back(
      "Not in the view: " + count(s.left_out, "individual", "individuals") +
      " beyond the " + std::to_string(kMaxIndividuals) + "-record limit.");
  if (s.root_choice == RootChoice::kNoneHasRelatives) {
    lines.push_back("No individual of the file has relatives: the first " +
                    std::to_string(k.people));
    lines.push_back("  in the file's order were kept.");
    return;
  }
  std::string line = "Kept first the direct line of " + s.root_name;
  std::string xref = " (" + s.root_xref + "),";
  if (line.size() + xref.size() > 78) {
    lines.push_back(line);
    line = " ";
  }
  lines.push_back(line + xref);
  switch (s.root_choice) {
    case RootChoice::kAsked:
      lines.push_back("  the individual asked for:");
      break;
    case RootChoice::kLargestLine:
      lines.push_back(
          "  the individual with the largest direct line in the file:");
      break;
    case RootChoice::kLargestLineFound:
      lines.push_back(
          "  the largest direct line found (not every line could be "
          "measured):");
      break;
    case RootChoice::kFirstWithRelatives:
    case RootChoice::kNoneHasRelatives:
      lines.push_back(
          "  the first with relatives (no one in the file has parents or "
          "children):");
      break;
  }
  lines.push_back("  ancestors: " +
                  generations(k.ancestor_generations, k.ancestors,
                              k.all_ancestors, k.older_ancestors) +
                  ";");
  lines.push_back("  descendants: " +
                  generations(k.descendant_generations, k.descendants,
                              k.all_descendants, 0) +
                  ";");
  lines.push_back("then " + std::to_string(k.partners) +
                  " of their partners, " + std::to_string(k.kin) +
                  " further kin nearest first, " +
                  count(k.unrelated, "other", "others") + ".");
  if (s.root_choice != RootChoice::kAsked) {
    lines.push_back(
        "Another individual's line is kept with --root NAME or --root @ID@.");
  }
}

// What the reading of the file found, into the summary.
void note_model(const GedcomModel& m, ImportSummary& summary) {
  summary.file_individuals = static_cast<long>(m.individuals.size());
  summary.file_families = static_cast<long>(m.families.size());
  summary.missing_references = m.missing_references;
  summary.conflicting_links = m.conflicting_links;
  summary.duplicate_xrefs = m.duplicate_xrefs;
  summary.unrecorded_families = m.unrecorded_families;
  summary.unreadable_lines = m.unreadable_lines;
  summary.first_unreadable = m.first_unreadable;
  summary.lines_under_unreadable = m.lines_under_unreadable;
  summary.has_trailer = m.has_trailer;
}

// The individual the selection starts from, and how it was chosen, in the
// summary; -1 when the --root asked for names no one or several (the job
// has failed). The root matters only when not everyone fits.
int chosen_root(ImportJob& job) {
  const GedcomModel& m = job.parse->model;
  ImportSummary& summary = job.result.summary;
  if (!job.options.root.empty()) {
    RootFound found = find_root(m, job.options.root);
    if (found.person < 0 && found.candidates.empty()) {
      fail(job, ImportOutcome::kRootNotFound,
           "no individual of " + summary.file_name + " is " + job.options.root);
      return -1;
    }
    if (found.person < 0) {
      job.result.candidates = candidate_lines(m, found.candidates);
      fail(job, ImportOutcome::kRootAmbiguous,
           std::to_string(found.candidates.size()) + " individuals match \"" +
               job.options.root + "\"; give one by identifier:");
      return -1;
    }
    summary.root_choice = RootChoice::kAsked;
    return found.person;
  }
  if (all_fit(m)) return 0;
  LargestLine largest = largest_direct_line(m);
  summary.root_choice = largest.complete ? RootChoice::kLargestLine
                                         : RootChoice::kLargestLineFound;
  if (largest.size != 0) return largest.person;
  summary.root_choice = RootChoice::kNoneHasRelatives;
  for (std::size_t i = 0; i < m.individuals.size(); ++i) {
    if (has_relatives(m, static_cast<int>(i))) {
      summary.root_choice = RootChoice::kFirstWithRelatives;
      return static_cast<int>(i);
    }
  }
  return largest.person;
}

// Who was kept around ROOT when not everyone fits, into the summary.
void note_kept(const GedcomModel& m, const Selection& selection, int root,
               ImportSummary& summary) {
  summary.left_out = selection.left_out;
  if (selection.left_out == 0) return;
  summary.kept = selection;
  summary.kept.chosen.clear();
  const GedcomIndividual& p = m.individuals[root];
  summary.root_name = cp437_to_utf8(
      record_name(std::span<const GedcomName>(m.names.data() + p.first_name,
                                              p.name_count))
          .text);
  summary.root_xref = std::string(p.xref);
}

// The lines of what was left out.
void left_out_lines(const ImportSummary& s, std::vector<std::string>& lines) {
  const BuildCounts& c = s.counts;
  if (c.families_beyond_nine > 0) {
    lines.push_back("Not in the view: " +
                    count(c.families_beyond_nine, "family", "families") +
                    " beyond the ninth of one individual.");
  }
  if (c.parent_links_cut > 0) {
    lines.push_back("Not in the view: " +
                    count(c.parent_links_cut, "parent link", "parent links") +
                    " that would make someone their own ancestor.");
  }
  if (s.store.dangling_pointers > 0) {
    lines.push_back(
        "Kept as written: " +
        count(s.store.dangling_pointers, "pointer", "pointers") +
        " to records the file does not hold.");
  }
  if (s.conflicting_links > 0) {
    lines.push_back(
        "Not in the view: " +
        count(s.conflicting_links, "partner link", "partner links") +
        " that contradict the family's own.");
  }
  if (s.unreadable_lines > 0) {
    std::string numbers;
    for (long n : s.first_unreadable) {
      numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
    }
    if (s.unreadable_lines > static_cast<long>(s.first_unreadable.size())) {
      numbers += "...";
    }
    std::string line =
        "Left out: " + count(s.unreadable_lines, "line", "lines") +
        " that could not be read";
    if (s.lines_under_unreadable > 0) {
      line += " and " + count(s.lines_under_unreadable, "line", "lines") +
              " under them";
    }
    lines.push_back(line);
    lines.push_back(std::string("  (") +
                    (s.unreadable_lines == 1 ? "line " : "lines ") + numbers +
                    ").");
  }
}

// The lines of what was read otherwise than the file says it.
void reading_lines(const ImportSummary& s, std::vector<std::string>& lines) {
  const BuildCounts& c = s.counts;
  if (s.unrecorded_families > 0) {
    lines.push_back("Made from their members' links: " +
                    count(s.unrecorded_families, "family", "families") +
                    " the file names but holds no record of.");
  }
  if (s.duplicate_xrefs > 0) {
    lines.push_back(
        "Identifiers used twice: " + std::to_string(s.duplicate_xrefs) +
        " (links go to the first record).");
  }
  if (s.store.new_identifiers > 0) {
    lines.push_back(
        "New identifiers: " + std::to_string(s.store.new_identifiers) +
        " for records that had none, or one an earlier record had.");
  }
  if (c.dates_unread > 0 || c.dates_year_only > 0) {
    lines.push_back("Dates not understood: " + std::to_string(c.dates_unread) +
                    " left blank, " + std::to_string(c.dates_year_only) +
                    " kept as their year.");
  }
  if (c.names_with_unknown > 0 || c.places_with_unknown > 0) {
    lines.push_back("Shown with \"?\" for characters the screen lacks: " +
                    count(c.names_with_unknown, "name", "names") + ", " +
                    count(c.places_with_unknown, "place", "places") + ".");
  }
  if (!s.has_trailer) {
    lines.push_back("The file does not end with 0 TRLR: it may be cut short.");
  }
}

}  // namespace

bool family_exists() {
  if (database_exists()) return true;
  try {
    return store_holds_family();
  } catch (const StoreError&) {
    return true;
  }
}

bool begin_import(ImportJob& job) {
  job.result = {};
  job.result.summary.file_name = base_name(job.options.gedcom_path);
  // A store that cannot be read is refused before anything is read or
  // written, replaced or not.
  bool store_family = false;
  try {
    store_family = store_holds_family();
  } catch (const StoreError& e) {
    fail(job, ImportOutcome::kStoreRefused,
         std::string(e.what()) + "; nothing was imported");
    return false;
  }
  if (!job.options.replace && (database_exists() || store_family)) {
    fail(job, ImportOutcome::kDatabaseExists, refusal());
    return false;
  }
  std::string error;
  if (!job.file.open(job.options.gedcom_path, job.options.max_bytes, error)) {
    fail(job, ImportOutcome::kUnreadable, error);
    return false;
  }
  job.file_size = job.file.bytes().size();
  job.decoded = detect_decoding(job.file.bytes());
  if (job.decoded.needs_conversion &&
      (job.file_size <= job.options.convert_in_memory_up_to ||
       !convert_to_temporary(job))) {
    job.decoded = decode_gedcom(job.file.bytes());
    job.file.close();  // the converted text is all that is read from here
  } else if (job.file_size > kReleaseAbove) {
    // Checking the text read all of it; the parse reads it again page by
    // page and gives each back once read.
    job.file.release_before(job.file_size);
  }
  job.result.summary.charset = job.decoded.charset_label;
  job.parse = std::make_unique<GedcomParse>(job.decoded.text);
  job.parse->strict = job.options.strict;
  // Room for the rest is made after the first step, as in a large file.
  job.parse->measure_from =
      std::min(job.parse->measure_from, job.options.part_bytes);
  return true;
}

bool continue_import(ImportJob& job) {
  if (job.done || !job.parse) return false;
  std::string error;
  ParseStatus status =
      parse_gedcom_some(*job.parse, job.options.part_bytes, error);
  if (!job.decoded.converted && job.file_size > kReleaseAbove) {
    const GedcomReader& r = job.parse->reader;
    job.file.release_before(
        static_cast<std::size_t>(r.text.data() - job.file.bytes().data()) +
        r.position);
  }
  if (status == ParseStatus::kError) {
    fail(job, ImportOutcome::kMalformed,
         job.result.summary.file_name + ", " + error);
    return false;
  }
  return status == ParseStatus::kMore;
}

int import_percent(const ImportJob& job) {
  if (job.done) return 100;
  if (!job.parse) return 0;
  return reader_percent(job.parse->reader);
}

std::vector<RootCandidate> root_candidates(ImportJob& job) {
  std::vector<RootCandidate> candidates;
  if (job.done || !job.parse) return candidates;
  const GedcomModel& m = job.parse->model;
  if (m.individuals.empty() || all_fit(m)) return candidates;
  const std::string asked = job.options.root;
  job.options.root.clear();
  const int first = chosen_root(job);
  job.options.root = asked;
  std::vector<std::pair<std::string, int>> by_name;
  for (std::size_t i = 0; i < m.individuals.size(); ++i) {
    const GedcomIndividual& p = m.individuals[i];
    if (p.xref.empty()) continue;
    const std::string name = p.name_count == 0
                                 ? std::string("(no name)")
                                 : surname_first(m.names[p.first_name]);
    by_name.emplace_back(folded_name(name), static_cast<int>(i));
  }
  std::stable_sort(by_name.begin(), by_name.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  auto candidate = [&](int i) {
    const GedcomIndividual& p = m.individuals[i];
    RootCandidate c;
    c.xref = std::string(p.xref);
    c.name = p.name_count == 0 ? std::string("(no name)")
                               : surname_first(m.names[p.first_name]);
    const std::string date = record_date(p.birth.date).text;
    if (date.size() >= 9) c.birth_year = trim_blanks(date.substr(5, 4));
    return c;
  };
  if (first >= 0 && !m.individuals[first].xref.empty()) {
    candidates.push_back(candidate(first));
  }
  for (const auto& [folded, i] : by_name) {
    if (i != first) candidates.push_back(candidate(i));
  }
  return candidates;
}

const ImportResult& finish_import(ImportJob& job) {
  while (continue_import(job)) {
  }
  if (job.done) return job.result;
  if (!job.parse) {
    fail(job, ImportOutcome::kUnreadable, "nothing was read");
    return job.result;
  }
  const GedcomModel& m = job.parse->model;
  ImportSummary& summary = job.result.summary;
  note_model(m, summary);
  if (m.individuals.empty()) {
    fail(job, ImportOutcome::kNoIndividuals,
         summary.file_name + " holds no individuals");
    return job.result;
  }
  const int root = chosen_root(job);
  if (root < 0) return job.result;
  Selection selection = select_individuals(m, root);
  note_kept(m, selection, root, summary);
  BuiltDatabase built = build_records(m, selection);
  summary.counts = built.counts;
  // The model is done with: the store reads the text again, in less memory.
  job.individuals = m.individuals.size();
  job.version_70 = job.parse->version_70;
  job.parse.reset();
  if (!job.options.replace && family_exists()) {
    fail(job, ImportOutcome::kDatabaseExists, refusal());
    return job.result;
  }
  try {
    write_family(job, built, root);
  } catch (const StoreError& e) {
    const bool refused = e.fault() == StoreFault::kDamaged ||
                         e.fault() == StoreFault::kForeign ||
                         e.fault() == StoreFault::kNewer;
    fail(job,
         refused ? ImportOutcome::kStoreRefused : ImportOutcome::kWriteFailed,
         std::string(e.what()) + (refused ? "; nothing was imported"
                                          : "; the family is as it was"));
    return job.result;
  } catch (const FatalError& e) {
    fail(job, ImportOutcome::kWriteFailed,
         std::string(e.what()) + "; the database is as it was");
    return job.result;
  }
  job.done = true;
  job.parse.reset();
  job.file.close();
  return job.result;
}

ImportResult import_gedcom(const ImportOptions& options) {
  ImportJob job;
  job.options = options;
  if (begin_import(job)) finish_import(job);
  return job.result;
}

std::vector<std::string> summary_lines(const ImportSummary& s) {
  const BuildCounts& c = s.counts;
  std::vector<std::string> lines;
  lines.push_back("Imported " +
                  count(s.store.people, "individual", "individuals") +
                  " from " + s.file_name + " (" + s.charset + "):");
  std::string store = "  all of them in " + std::string(kStoreFileName) +
                      ", with " +
                      count(s.store.families + s.store.made_families, "family",
                            "families");
  const long others = s.store.records - s.store.people - s.store.families -
                      s.store.made_families - s.store.headers;
  if (others > 0) {
    store += " and " + count(others, "other record", "other records");
  }
  lines.push_back(store + ";");
  if (s.left_out == 0) {
    lines.push_back("  the chart view holds all of them:");
  } else {
    std::string view = "  the chart view holds " +
                       std::to_string(c.individuals) + " of them, around " +
                       s.root_name;
    std::string xref = " (" + s.view_root_xref + "):";
    if (view.size() + xref.size() > 78) {
      lines.push_back(view);
      view = "   ";
    }
    lines.push_back(view + xref);
  }
  std::string records = "  " + count(c.records, "record", "records") + " in " +
                        kIndividualsFileName;
  if (c.further_marriage_records > 0) {
    records += ", " + std::to_string(c.further_marriage_records) + " of them " +
               (c.further_marriage_records == 1 ? "a further-marriage record"
                                                : "further-marriage records");
  }
  lines.push_back(records + ";");
  lines.push_back("  " + count(c.families, "family", "families") + " and " +
                  count(c.places, "place", "places") + " (" + kPlaceFileName +
                  ").");
  if (s.left_out > 0) kept_lines(s, lines);
  left_out_lines(s, lines);
  reading_lines(s, lines);
  return lines;
}

}  // namespace lin
