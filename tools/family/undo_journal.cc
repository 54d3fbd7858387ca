#include "family/undo_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "console/fatal_error.h"
#include "console/file_replacement.h"
#include "db/person_record.h"
#include "gedcom/database_writer.h"

namespace lin {

namespace {

// An entry: one header line
//   LNUNDO1 <name bytes> <DB1 bytes> <DB2 bytes> <before> <after> <check>
// (lengths in decimal, fingerprints in 16 hex digits), then the name and
// the two files as they were before the change. CHECK is the fingerprint
// of the name and both files.
constexpr char kMagic[] = "LNUNDO1";
constexpr std::size_t kMaxHeader = 128;

using Fingerprint = std::uint64_t;

Fingerprint fingerprint(const std::string& bytes, Fingerprint h) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

constexpr Fingerprint kFingerprintStart = 14695981039346656037ULL;

Fingerprint fingerprint_of(const std::vector<std::string>& people,
                           const std::vector<std::string>& places) {
  // The length of the first file keeps a record moved between the two
  // from giving the same fingerprint.
  std::size_t length = 0;
  for (const std::string& r : people) length += r.size();
  Fingerprint h = fingerprint(std::to_string(length) + ":", kFingerprintStart);
  for (const std::string& r : people) h = fingerprint(r, h);
  for (const std::string& r : places) h = fingerprint(r, h);
  return h;
}

Fingerprint fingerprint_of(const DatabaseImage& image) {
  return fingerprint_of(image.people, image.places);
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
  std::size_t name_length = 0, db1_length = 0, db2_length = 0;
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

bool read_at(int fd, off_t at, std::size_t count, std::string* out) {
  out->assign(count, '\0');
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = pread(fd, out->data() + done, count - done,
                      at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool parse_header(const std::string& line, Entry* e) {
  char magic[8] = {};
  unsigned long long name, db1, db2, before, after, check;
  int used = 0;
  if (std::sscanf(line.c_str(), "%7s %llu %llu %llu %16llx %16llx %16llx%n",
                  magic, &name, &db1, &db2, &before, &after, &check,
                  &used) != 7) {
    return false;
  }
  if (std::string(magic) != kMagic) return false;
  if (static_cast<std::size_t>(used) + 1 != line.size()) return false;
  e->name_length = name;
  e->db1_length = db1;
  e->db2_length = db2;
  e->before = before;
  e->after = after;
  e->check = check;
  return true;
}

// The whole entries of the journal open as FD, oldest first; a torn or
// foreign tail ends the list.
std::vector<Entry> read_entries(int fd) {
  std::vector<Entry> entries;
  struct stat st;
  if (fstat(fd, &st) != 0) return entries;
  const off_t size = st.st_size;
  off_t at = 0;
  while (at < size) {
    std::string chunk;
    std::size_t want = static_cast<std::size_t>(
        std::min<off_t>(size - at, static_cast<off_t>(kMaxHeader)));
    if (!read_at(fd, at, want, &chunk)) break;
    std::size_t newline = chunk.find('\n');
    if (newline == std::string::npos) break;
    Entry e;
    if (!parse_header(chunk.substr(0, newline + 1), &e)) break;
    e.offset = at;
    e.body = at + static_cast<off_t>(newline + 1);
    if (e.end() > size || e.end() < e.body) break;
    entries.push_back(e);
    at = e.end();
  }
  return entries;
}

int open_journal(int flags) {
  return open(kUndoJournalFileName, flags | O_CLOEXEC, 0666);
}

void write_whole(int fd, const std::string& bytes) {
  if (!write_all(fd, bytes)) throw file_error(kUndoJournalFileName, errno);
}

void sync_file(int fd) {
  if (database_sync() && fsync(fd) != 0)
    throw file_error(kUndoJournalFileName, errno);
}

// The entries that lead up to the database whose fingerprint is CURRENT,
// newest first. A newest entry that does not (a save that never
// completed, or an undo whose entry was not removed) is passed over.
std::vector<Entry> reaching(const std::vector<Entry>& entries,
                            Fingerprint current, int limit = kUndoDepth) {
  std::vector<Entry> out;
  int k = static_cast<int>(entries.size()) - 1;
  if (k >= 0 && entries[k].after != current) --k;
  Fingerprint want = current;
  for (; k >= 0 && static_cast<int>(out.size()) < limit; --k) {
    if (entries[k].after != want) break;
    out.push_back(entries[k]);
    want = entries[k].before;
  }
  return out;
}

struct Journal {
  int fd = -1;
  int open_error = 0;
  std::vector<Entry> entries;
  Journal() {
    fd = open_journal(O_RDWR);
    if (fd < 0)
      open_error = errno;
    else
      entries = read_entries(fd);
  }
  ~Journal() {
    if (fd >= 0) close(fd);
  }
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;
};

// Copies the entries of FROM_FD (oldest first) and NEW_ENTRY into a new
// journal put in place of the old one with a rename.
void rewrite_journal(int from_fd, const std::vector<Entry>& keep,
                     const std::string& new_entry) {
  const std::string temp =
      std::string(kUndoJournalFileName) + ".new-" + std::to_string(getpid());
  unlink(temp.c_str());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw file_error(kUndoJournalFileName, errno);
  try {
    for (const Entry& e : keep) {
      std::string bytes;
      if (!read_at(from_fd, e.offset,
                   static_cast<std::size_t>(e.end() - e.offset), &bytes))
        throw file_error(kUndoJournalFileName, errno ? errno : EIO);
      write_whole(fd, bytes);
    }
    write_whole(fd, new_entry);
    sync_file(fd);
    if (close(fd) != 0) {
      fd = -1;
      throw file_error(kUndoJournalFileName, errno);
    }
    fd = -1;
    if (rename(temp.c_str(), kUndoJournalFileName) != 0)
      throw file_error(kUndoJournalFileName, errno);
    if (database_sync()) sync_folder_of(kUndoJournalFileName);
  } catch (...) {
    if (fd >= 0) close(fd);
    unlink(temp.c_str());
    throw;
  }
}

}  // namespace

DatabaseImage database_image(const FamilyDatabase& db) {
  return {encode_person_records(db), encode_place_records(db)};
}

JournalReach journal_reach(const DatabaseImage& current) {
  Journal j;
  JournalReach reach;
  if (j.fd < 0) return reach;
  std::vector<Entry> chain = reaching(j.entries, fingerprint_of(current));
  reach.depth = static_cast<int>(chain.size());
  if (!chain.empty() &&
      !read_at(j.fd, chain[0].body, chain[0].name_length, &reach.change))
    reach = {};
  return reach;
}

void journal_change(const DatabaseImage& before, const DatabaseImage& after,
                    const std::string& change) {
  std::string db1, db2;
  db1.reserve(before.people.size() * kPersonRecordLength);
  for (const std::string& r : before.people) db1 += r;
  for (const std::string& r : before.places) db2 += r;
  Entry e;
  e.name_length = change.size();
  e.db1_length = db1.size();
  e.db2_length = db2.size();
  e.before = fingerprint_of(before);
  e.after = fingerprint_of(after);
  e.check = fingerprint(
      db2, fingerprint(db1, fingerprint(change, kFingerprintStart)));
  std::string bytes = header_of(e);
  bytes.reserve(bytes.size() + change.size() + db1.size() + db2.size());
  bytes += change;
  bytes += db1;
  bytes += db2;

  Journal j;
  if (j.fd < 0 && j.open_error != ENOENT)
    throw file_error(kUndoJournalFileName, j.open_error);
  // The journal may hold up to twice the entries that count before it is
  // rewritten, so that most saves only append.
  std::vector<Entry> chain = reaching(j.entries, e.before, 2 * kUndoDepth);
  const bool tidy = j.fd >= 0 && !j.entries.empty() &&
                    chain.size() == j.entries.size() &&
                    chain.size() < static_cast<std::size_t>(2 * kUndoDepth) &&
                    j.entries.back().after == e.before;
  if (tidy) {
    // The usual case: append to a journal that holds nothing stale. A torn
    // entry after the whole ones is cut off first.
    const off_t end = j.entries.back().end();
    if (ftruncate(j.fd, end) != 0 || lseek(j.fd, end, SEEK_SET) < 0)
      throw file_error(kUndoJournalFileName, errno);
    write_whole(j.fd, bytes);
    sync_file(j.fd);
    return;
  }
  // Otherwise the journal is rewritten with the entries that still lead up
  // to BEFORE, at most kUndoDepth - 1 of them, and the new one.
  std::vector<Entry> keep(chain.rbegin(), chain.rend());
  if (keep.size() >= static_cast<std::size_t>(kUndoDepth))
    keep.erase(keep.begin(), keep.end() - (kUndoDepth - 1));
  rewrite_journal(j.fd, j.fd >= 0 ? keep : std::vector<Entry>{}, bytes);
}

void forget_newest_change() {
  Journal j;
  if (j.fd < 0 || j.entries.empty()) return;
  if (ftruncate(j.fd, j.entries.back().offset) == 0) sync_file(j.fd);
}

std::string take_back_change(const DatabaseImage& current) {
  Journal j;
  if (j.fd < 0) return "";
  std::vector<Entry> chain = reaching(j.entries, fingerprint_of(current));
  if (chain.empty()) return "";
  const Entry& e = chain[0];
  std::string name, db1, db2;
  if (!read_at(j.fd, e.body, e.name_length, &name) ||
      !read_at(j.fd, e.body + static_cast<off_t>(e.name_length), e.db1_length,
               &db1) ||
      !read_at(j.fd, e.body + static_cast<off_t>(e.name_length + e.db1_length),
               e.db2_length, &db2))
    throw FamilyFileError(std::string(kUndoJournalFileName) +
                          ": cannot read the last change");
  const Fingerprint check =
      fingerprint(db2, fingerprint(db1, fingerprint(name, kFingerprintStart)));
  if (check != e.check || db1.size() % kPersonRecordLength != 0 ||
      db2.size() % kPlaceRecordLength != 0 ||
      fingerprint_of({db1}, {db2}) != e.before)
    throw FamilyFileError(std::string(kUndoJournalFileName) +
                          ": the last change is damaged");
  FamilyDatabase before;
  for (std::size_t i = 0; i < db1.size(); i += kPersonRecordLength)
    before.people.push_back(
        decode_person_fields(PersonRecord{db1.substr(i, kPersonRecordLength)}));
  for (std::size_t i = 0; i < db2.size(); i += kPlaceRecordLength)
    before.places.push_back(db2.substr(i, kPlaceRecordLength));
  write_family(before);
  // The entry goes with everything after it. When older entries lie
  // beyond the reach (the journal holds up to twice as many), they go too,
  // so that undo never reaches further back than kUndoDepth changes from
  // where it started. If that fails, the entry no longer leads up to the
  // files and is passed over.
  try {
    if (j.entries.size() > chain.size() ||
        j.entries.back().offset != e.offset) {
      std::vector<Entry> keep(chain.rbegin(), chain.rend() - 1);
      rewrite_journal(j.fd, keep, "");
    } else if (ftruncate(j.fd, e.offset) == 0) {
      sync_file(j.fd);
    }
  } catch (const FatalError&) {
  }
  return name;
}

}  // namespace lin
