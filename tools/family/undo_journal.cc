#include "family/undo_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "console/descriptor_io.h"
#include "console/fatal_error.h"
#include "console/file_replacement.h"
#include "console/files.h"
#include "db/person_record.h"
#include "db/person_tables.h"

namespace lin {

namespace {

// An entry: one header line
//   LNUNDO1 <name bytes> <DB1 bytes> <DB2 bytes> <before> <after> <check>
// (lengths in decimal, fingerprints in 16 hex digits), then the name and
// the two files as they were before the change. CHECK is the fingerprint
// of the name and both files.
constexpr char kMagic[] = "LNUNDO1";
constexpr std::size_t kMaxHeader = 128;
// What an entry can hold: a one-line name, and files of at most 999
// records and 9999 places (the place fields hold four digits).
constexpr std::uint64_t kMaxName = 4096;
constexpr std::uint64_t kMaxIndividualsBytes =
    static_cast<std::uint64_t>(kMaxIndividuals) * kPersonRecordLength;
constexpr std::uint64_t kMaxPlacesBytes = 9999ULL * kPlaceRecordLength;

using Fingerprint = std::uint64_t;

Fingerprint fingerprint(std::string_view bytes, Fingerprint h) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

constexpr Fingerprint kFingerprintStart = 14695981039346656037ULL;

Fingerprint fingerprint_of(const DatabaseImage& image) {
  // The length of the first file keeps bytes moved between the two from
  // giving the same fingerprint.
  Fingerprint h = fingerprint(std::to_string(image.individuals.size()) + ":",
                              kFingerprintStart);
  return fingerprint(image.places, fingerprint(image.individuals, h));
}

std::string hex(Fingerprint f) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(f));
  return text;
}

struct Entry {
  off_t offset = 0;  // of its header
  off_t body = 0;    // of its name
  std::uint64_t name_length = 0, db1_length = 0, db2_length = 0;
  Fingerprint before = 0, after = 0, check = 0;
  off_t end() const {
    return body + static_cast<off_t>(name_length + db1_length + db2_length);
  }
};

std::string header_of(const Entry& e) {
  return std::string(kMagic) + " " + std::to_string(e.name_length) + " " +
         std::to_string(e.db1_length) + " " + std::to_string(e.db2_length) +
         " " + hex(e.before) + " " + hex(e.after) + " " + hex(e.check) + "\n";
}

// COUNT bytes of FD from AT. False at the end of the file, with errno 0,
// and on a failure, with errno set.
bool read_at(int fd, off_t at, std::size_t count, std::string* out) {
  out->assign(count, '\0');
  const ssize_t n = read_fully_at(fd, at, out->data(), count);
  if (n >= 0) errno = 0;
  return n == static_cast<ssize_t>(count);
}

// read_at, with a failure to read (never the end of the file) thrown as
// FatalError naming PATH: a journal that cannot be read is not a short one.
bool read_or_throw(int fd, off_t at, std::size_t count, std::string* out,
                   const std::string& path) {
  if (read_at(fd, at, count, out)) return true;
  if (errno != 0) throw file_error(path, errno);
  return false;
}

// Reads a decimal number of at most 9 digits (nothing the entry holds is
// longer) or 16 lowercase hex digits from TEXT at *AT, then SEPARATOR.
bool take_number(const std::string& text, std::size_t* at, int base,
                 char separator, std::uint64_t* value) {
  const std::size_t digits = base == 10 ? 9 : 16;
  std::size_t i = *at;
  std::uint64_t v = 0;
  while (i < text.size() && i - *at < digits + 1) {
    const char c = text[i];
    int d = c >= '0' && c <= '9'                 ? c - '0'
            : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
    if (d < 0) break;
    v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    ++i;
  }
  const std::size_t count = i - *at;
  if (count == 0 || count > digits || (base == 16 && count != digits))
    return false;
  if (i >= text.size() || text[i] != separator) return false;
  *value = v;
  *at = i + 1;
  return true;
}

// LINE, the header up to and with its line end, read strictly: what it
// says is checked against what an entry can be before anything is read
// from its lengths.
bool parse_header(const std::string& line, Entry* e) {
  const std::string magic = std::string(kMagic) + " ";
  if (line.compare(0, magic.size(), magic) != 0) return false;
  std::size_t at = magic.size();
  if (!take_number(line, &at, 10, ' ', &e->name_length) ||
      !take_number(line, &at, 10, ' ', &e->db1_length) ||
      !take_number(line, &at, 10, ' ', &e->db2_length) ||
      !take_number(line, &at, 16, ' ', &e->before) ||
      !take_number(line, &at, 16, ' ', &e->after) ||
      !take_number(line, &at, 16, '\n', &e->check) || at != line.size())
    return false;
  return e->name_length <= kMaxName && e->db1_length <= kMaxIndividualsBytes &&
         e->db1_length % kPersonRecordLength == 0 &&
         e->db2_length <= kMaxPlacesBytes &&
         e->db2_length % kPlaceRecordLength == 0;
}

// The whole entries of a journal, oldest first. A torn tail (the file
// ends inside an entry, as a crash while appending leaves it) ends the
// list quietly; anything else that is not an entry ends it as damage.
struct Entries {
  std::vector<Entry> whole;
  bool damaged = false;
};

Entries read_entries(int fd, const std::string& path) {
  Entries entries;
  struct stat st;
  if (fstat(fd, &st) != 0) throw file_error(path, errno);
  const off_t size = st.st_size;
  off_t at = 0;
  while (at < size) {
    std::string chunk;
    const std::size_t want = static_cast<std::size_t>(
        std::min<off_t>(size - at, static_cast<off_t>(kMaxHeader)));
    if (!read_or_throw(fd, at, want, &chunk, path)) break;
    const std::size_t newline = chunk.find('\n');
    Entry e;
    if (newline == std::string::npos) {
      // A header cut short by the end of the file is torn; a line longer
      // than any header is not one.
      entries.damaged = want == kMaxHeader;
      break;
    }
    if (!parse_header(chunk.substr(0, newline + 1), &e)) {
      entries.damaged = true;
      break;
    }
    e.offset = at;
    e.body = at + static_cast<off_t>(newline + 1);
    if (e.end() > size) break;
    entries.whole.push_back(e);
    at = e.end();
  }
  return entries;
}

std::string journal_path(const DatabaseLock& lock) {
  return undo_journal_file_name(lock.base());
}

// The journal open with FLAGS, or -1 when there is none. Only a regular
// file is opened: a link, a FIFO or a device in its place is refused with
// FatalError, as any other failure to open it.
int open_journal(const std::string& path, int flags) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 && errno == ENOENT) return -1;
  return open_regular_file(path, flags, false);
}

struct Journal {
  int fd = -1;
  Entries entries;
  Journal(const std::string& path, int flags) : fd(open_journal(path, flags)) {
    try {
      if (fd >= 0) entries = read_entries(fd, path);
    } catch (...) {
      close(fd);
      throw;
    }
  }
  ~Journal() {
    if (fd >= 0) close(fd);
  }
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;
};

void write_whole(int fd, const std::string& bytes, const std::string& path) {
  if (!write_all(fd, bytes)) throw file_error(path, errno);
}

void sync_file(int fd, const std::string& path, Durability durability) {
  if (durability == Durability::kSynced && fsync(fd) != 0) {
    throw file_error(path, errno);
  }
}

// The entries that lead up to the database whose fingerprint is CURRENT,
// newest first. Newer entries that do not (saves that never completed, an
// undo killed before it removed its entry) are passed over: the newest
// change that made the files as they are is where the chain starts.
std::vector<Entry> reaching(const std::vector<Entry>& entries,
                            Fingerprint current, int limit = kUndoDepth) {
  std::vector<Entry> out;
  int k = static_cast<int>(entries.size()) - 1;
  while (k >= 0 && entries[k].after != current) --k;
  Fingerprint want = current;
  for (; k >= 0 && static_cast<int>(out.size()) < limit; --k) {
    if (entries[k].after != want) break;
    out.push_back(entries[k]);
    want = entries[k].before;
  }
  return out;
}

// Copies the entries KEEP of FROM_FD (oldest first) and NEW_ENTRY into a
// new journal that replaces the old one whole.
void rewrite_journal(const std::string& path, int from_fd,
                     const std::vector<Entry>& keep,
                     const std::string& new_entry, Durability durability) {
  ReplacementFile journal(path);
  for (const Entry& e : keep) {
    std::string bytes;
    if (!read_or_throw(from_fd, e.offset,
                       static_cast<std::size_t>(e.end() - e.offset), &bytes,
                       path))
      throw file_error(path, EIO);
    journal.write(bytes);
  }
  journal.write(new_entry);
  journal.commit(durability);
}

FamilyFileError damaged_journal(const std::string& path,
                                const std::string& what) {
  return FamilyFileError(path + ": " + what);
}

}  // namespace

DatabaseImage database_image(const FamilyDatabase& db) {
  DatabaseImage image;
  image.individuals.reserve(db.people.size() * kPersonRecordLength);
  for (const PersonFields& f : db.people)
    image.individuals += encode_person_record(f);
  image.places.reserve(db.places.size() * kPlaceRecordLength);
  for (const std::string& p : db.places) image.places += encode_place_record(p);
  return image;
}

DatabaseImage stored_image(const FamilyDatabase& db) {
  return {db.individuals_bytes, db.places_bytes};
}

JournalReach journal_reach(const DatabaseLock& lock,
                           const DatabaseImage& current) {
  const std::string path = journal_path(lock);
  Journal j(path, O_RDONLY);
  JournalReach reach;
  if (j.fd < 0) return reach;
  std::vector<Entry> chain = reaching(j.entries.whole, fingerprint_of(current));
  if (chain.empty() && j.entries.damaged)
    throw damaged_journal(path, "damaged: no change can be taken back");
  reach.depth = static_cast<int>(chain.size());
  if (!chain.empty() &&
      !read_or_throw(j.fd, chain[0].body, chain[0].name_length, &reach.change,
                     path))
    reach = {};
  return reach;
}

void journal_change(const DatabaseLock& lock, const DatabaseImage& before,
                    const DatabaseImage& after, const std::string& change,
                    Durability durability) {
  const std::string path = journal_path(lock);
  Entry e;
  e.name_length = change.size();
  e.db1_length = before.individuals.size();
  e.db2_length = before.places.size();
  e.before = fingerprint_of(before);
  e.after = fingerprint_of(after);
  e.check = fingerprint(
      before.places,
      fingerprint(before.individuals, fingerprint(change, kFingerprintStart)));
  std::string bytes = header_of(e);
  bytes.reserve(bytes.size() + change.size() + before.individuals.size() +
                before.places.size());
  bytes += change;
  bytes += before.individuals;
  bytes += before.places;

  Journal j(path, O_RDWR);
  const std::vector<Entry>& entries = j.entries.whole;
  // The journal may hold up to twice the entries that count before it is
  // rewritten, so that most saves only append.
  std::vector<Entry> chain = reaching(entries, e.before, 2 * kUndoDepth);
  const bool tidy = j.fd >= 0 && !entries.empty() &&
                    chain.size() == entries.size() &&
                    chain.size() < static_cast<std::size_t>(2 * kUndoDepth) &&
                    entries.back().after == e.before;
  if (tidy) {
    // The usual case: append to a journal that holds nothing stale. A torn
    // or damaged tail after the whole entries is cut off first.
    const off_t end = entries.back().end();
    if (ftruncate(j.fd, end) != 0 || lseek(j.fd, end, SEEK_SET) < 0)
      throw file_error(path, errno);
    write_whole(j.fd, bytes, path);
    sync_file(j.fd, path, durability);
    return;
  }
  // Otherwise the journal is rewritten with the entries that still lead up
  // to BEFORE, at most kUndoDepth - 1 of them, and the new one.
  std::vector<Entry> keep(chain.rbegin(), chain.rend());
  if (keep.size() >= static_cast<std::size_t>(kUndoDepth))
    keep.erase(keep.begin(), keep.end() - (kUndoDepth - 1));
  rewrite_journal(path, j.fd, j.fd >= 0 ? keep : std::vector<Entry>{}, bytes,
                  durability);
}

void forget_newest_change(const DatabaseLock& lock, Durability durability) {
  const std::string path = journal_path(lock);
  try {
    Journal j(path, O_RDWR);
    if (j.fd < 0 || j.entries.whole.empty()) return;
    if (ftruncate(j.fd, j.entries.whole.back().offset) == 0)
      sync_file(j.fd, path, durability);
  } catch (const FatalError&) {
  }
}

TakenBack take_back_change(const DatabaseLock& lock,
                           const DatabaseImage& current,
                           Durability durability) {
  const std::string path = journal_path(lock);
  std::vector<Entry> chain;
  std::size_t entry_count = 0;
  TakenBack taken;
  DatabaseImage before;
  {
    Journal j(path, O_RDONLY);
    if (j.fd < 0) return taken;
    chain = reaching(j.entries.whole, fingerprint_of(current));
    entry_count = j.entries.whole.size();
    if (chain.empty()) {
      if (j.entries.damaged)
        throw damaged_journal(path, "damaged: no change can be taken back");
      return taken;
    }
    const Entry& e = chain[0];
    if (!read_or_throw(j.fd, e.body, e.name_length, &taken.change, path) ||
        !read_or_throw(j.fd, e.body + static_cast<off_t>(e.name_length),
                       e.db1_length, &before.individuals, path) ||
        !read_or_throw(
            j.fd, e.body + static_cast<off_t>(e.name_length + e.db1_length),
            e.db2_length, &before.places, path))
      throw damaged_journal(path, "cannot read the last change");
    const Fingerprint check =
        fingerprint(before.places,
                    fingerprint(before.individuals,
                                fingerprint(taken.change, kFingerprintStart)));
    if (check != e.check || fingerprint_of(before) != e.before ||
        taken.change.find_first_of("\r\n") != std::string::npos)
      throw damaged_journal(path, "the last change is damaged");
  }
  // Only a database every program can read is put back.
  try {
    family_from_bytes(before.individuals, before.places,
                      individuals_file_name(lock.base()),
                      place_file_name(lock.base()));
  } catch (const FamilyFileError& bad) {
    throw damaged_journal(
        path, std::string("the database before the last change is unsound: ") +
                  bad.what());
  }
  taken.warning =
      commit_database(lock, before.individuals, before.places, durability);
  // The entry goes with everything after it. When older entries lie
  // beyond the reach (the journal holds up to twice as many), they go too,
  // so that undo never reaches further back than kUndoDepth changes from
  // where it started. If that fails, the entry no longer leads up to the
  // files and is passed over.
  try {
    Journal j(path, O_RDWR);
    const Entry& e = chain[0];
    if (j.fd < 0 || j.entries.whole.size() != entry_count) return taken;
    if (entry_count > chain.size() ||
        j.entries.whole.back().offset != e.offset) {
      std::vector<Entry> keep(chain.rbegin(), chain.rend() - 1);
      rewrite_journal(path, j.fd, keep, "", durability);
    } else if (ftruncate(j.fd, e.offset) == 0) {
      sync_file(j.fd, path, durability);
    }
  } catch (const FatalError&) {
  }
  return taken;
}

}  // namespace lin
