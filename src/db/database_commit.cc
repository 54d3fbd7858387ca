#include "db/database_commit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "console/fatal_error.h"
#include "console/file_replacement.h"
#include "console/text.h"

namespace lin {

namespace {

constexpr char kJournalFirstLine[] = "lineacle save 1";
constexpr char kJournalLastLine[] = "end";
constexpr std::size_t kJournalMaxBytes = 4096;

// The files of one database: BASE split into its folder and its stem.
struct SaveNames {
  std::string folder;  // "." when BASE names no folder
  std::string stem;    // "LNACLE"

  std::string path(const std::string& name) const {
    return folder == "." ? name : folder + "/" + name;
  }
  std::string individuals() const { return stem + ".DB1"; }
  std::string places() const { return stem + ".DB2"; }
  std::string journal() const { return stem + ".DBJ"; }
};

SaveNames names_of(const std::string& base) {
  std::size_t slash = base.rfind('/');
  if (slash == std::string::npos) return {".", base};
  return {slash == 0 ? "/" : base.substr(0, slash), base.substr(slash + 1)};
}

// "NAME.new-PID-N": the temporary file that becomes NAME.
std::string temp_prefix(const std::string& name) { return name + ".new-"; }

bool is_temp_of(const std::string& entry, const std::string& name) {
  const std::string prefix = temp_prefix(name);
  if (entry.compare(0, prefix.size(), prefix) != 0) return false;
  std::string_view rest = std::string_view(entry).substr(prefix.size());
  std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size())
    return false;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (i != dash && !is_digit(rest[i])) return false;
  }
  return true;
}

// An exclusive lock on the folder for as long as this lives, so that a save
// and a recovery never work on the same files at once. A folder that cannot
// be opened goes unlocked: nothing can be written in it either.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder, bool durable = true)
      : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
        durable_(durable) {
    if (fd_ < 0) return;
    while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Makes the folder's entries (new names, renames, removals) durable.
  void sync() const {
    if (fd_ >= 0 && durable_) fsync(fd_);
  }

 private:
  int fd_;
  bool durable_;
};

// Writes BYTES to a new temporary file beside NAME, synced to the disk, and
// answers its name (without the folder); errors name SHOWN. The counter
// finds a free name; any other failure to create it is the error.
std::string write_temp(const SaveNames& n, const std::string& name,
                       std::string_view bytes, const std::string& shown,
                       bool durable = true) {
  for (int k = 0;; ++k) {
    std::string temp =
        temp_prefix(name) + std::to_string(getpid()) + "-" + std::to_string(k);
    int fd = open(n.path(temp).c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) throw file_error(shown, errno);
    try {
      if (!write_all(fd, bytes)) throw file_error(shown, errno);
      if (durable && fsync(fd) != 0) throw file_error(shown, errno);
    } catch (...) {
      close(fd);
      unlink(n.path(temp).c_str());
      throw;
    }
    if (close(fd) != 0) {
      int err = errno;
      unlink(n.path(temp).c_str());
      throw file_error(shown, err);
    }
    return temp;
  }
}

struct JournalEntry {
  std::string temp;
  std::string target;
  long long size = 0;
};

std::string journal_text(const std::vector<JournalEntry>& entries) {
  std::string text = std::string(kJournalFirstLine) + "\n";
  for (const JournalEntry& e : entries) {
    text += e.temp + " " + std::to_string(e.size) + "\n";
  }
  return text + kJournalLastLine + "\n";
}

FatalError damaged_journal(const SaveNames& n) {
  return FatalError(n.path(n.journal()) +
                    ": not a complete save journal; the database is not read "
                    "while it is there");
}

// The entries of the journal, which must name the temporary files of the
// individuals and the place file in that order: anything else is damage,
// never a name to follow.
std::vector<JournalEntry> read_journal(const SaveNames& n) {
  const std::string path = n.path(n.journal());
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) throw damaged_journal(n);
    throw file_error(path, errno);
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::size_t>(st.st_size) > kJournalMaxBytes) {
    close(fd);
    throw damaged_journal(n);
  }
  std::string text(kJournalMaxBytes, '\0');
  std::size_t got = 0;
  for (;;) {
    ssize_t r = read(fd, text.data() + got, text.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  close(fd);
  text.resize(got);

  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) throw damaged_journal(n);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (lines.size() != 4 || lines[0] != kJournalFirstLine ||
      lines[3] != kJournalLastLine) {
    throw damaged_journal(n);
  }
  std::vector<JournalEntry> entries;
  const std::string targets[] = {n.individuals(), n.places()};
  for (int i = 0; i < 2; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i) + 1];
    std::size_t space = line.find(' ');
    if (space == std::string::npos) throw damaged_journal(n);
    JournalEntry e;
    e.temp = line.substr(0, space);
    e.target = targets[i];
    std::string size = line.substr(space + 1);
    if (!is_temp_of(e.temp, e.target) || size.empty() || size.size() > 15)
      throw damaged_journal(n);
    for (char c : size) {
      if (!is_digit(c)) throw damaged_journal(n);
      e.size = e.size * 10 + (c - '0');
    }
    entries.push_back(e);
  }
  return entries;
}

// Size of the regular file PATH, or -1 when it is missing (any other answer
// from the folder is an error naming it).
long long regular_size(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return -1;
    throw file_error(path, errno);
  }
  if (!S_ISREG(st.st_mode)) return -2;
  return static_cast<long long>(st.st_size);
}

// The renames of a committed save, whichever of them are still to do, then
// the journal's removal. Each temporary file still there has its journalled
// size; each one gone was renamed and left its target of that size.
void finish_save(const SaveNames& n, const std::vector<JournalEntry>& entries,
                 const FolderLock& lock) {
  for (const JournalEntry& e : entries) {
    const std::string temp = n.path(e.temp);
    const std::string target = n.path(e.target);
    long long size = regular_size(temp);
    if (size >= 0) {
      if (size != e.size) throw damaged_journal(n);
      if (rename(temp.c_str(), target.c_str()) != 0) {
        throw FatalError(target + ": cannot finish an interrupted save: " +
                         std::strerror(errno));
      }
    } else if (regular_size(target) != e.size) {
      throw damaged_journal(n);
    }
  }
  lock.sync();
  const std::string journal = n.path(n.journal());
  if (unlink(journal.c_str()) != 0 && errno != ENOENT) {
    throw FatalError(journal + ": cannot finish an interrupted save: " +
                     std::strerror(errno));
  }
  lock.sync();
}

// Removes the temporary files of saves that never committed. True when one
// of the database's own was among them.
bool remove_stray_temps(const SaveNames& n) {
  DIR* dir = opendir(n.folder.c_str());
  if (dir == nullptr) return false;
  std::vector<std::string> strays;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (is_temp_of(name, n.individuals()) || is_temp_of(name, n.places()) ||
        is_temp_of(name, n.journal())) {
      strays.push_back(name);
    }
  }
  closedir(dir);
  bool removed = false;
  for (const std::string& name : strays) {
    if (unlink(n.path(name).c_str()) == 0 && !is_temp_of(name, n.journal())) {
      removed = true;
    }
  }
  return removed;
}

// The work of recover_interrupted_save, with the folder locked.
RecoveredSave recover_locked(const SaveNames& n, const FolderLock& lock) {
  RecoveredSave result;
  const std::string pair =
      n.path(n.individuals()) + " and " + n.path(n.places());
  struct stat st;
  if (lstat(n.path(n.journal()).c_str(), &st) == 0) {
    finish_save(n, read_journal(n), lock);
    remove_stray_temps(n);
    result.what = SaveRecovery::kFinished;
    result.message = "finished an interrupted save of " + pair +
                     ": the new database is in place";
  } else if (remove_stray_temps(n)) {
    lock.sync();
    result.what = SaveRecovery::kUndone;
    result.message =
        "undid an interrupted save of " + pair + ": the database is as it was";
  }
  return result;
}

}  // namespace

RecoveredSave recover_interrupted_save(const std::string& base) {
  const SaveNames n = names_of(base);
  FolderLock lock(n.folder);
  return recover_locked(n, lock);
}

bool save_unfinished(const std::string& base) {
  const SaveNames n = names_of(base);
  struct stat st;
  return lstat(n.path(n.journal()).c_str(), &st) == 0;
}

void commit_database(const std::string& base, std::string_view individuals,
                     std::string_view places, bool durable) {
  SignalsHeld held;
  const SaveNames n = names_of(base);
  FolderLock lock(n.folder, durable);
  // An earlier save is finished or undone first: its journal would stand
  // in the way of this one's.
  recover_locked(n, lock);

  std::vector<JournalEntry> entries;
  std::string journal_temp;
  auto remove_temps = [&] {
    for (const JournalEntry& e : entries) unlink(n.path(e.temp).c_str());
    if (!journal_temp.empty()) unlink(n.path(journal_temp).c_str());
  };
  const std::string shown1 = n.path(n.individuals());
  const std::string shown2 = n.path(n.places());
  const std::string journal = n.path(n.journal());
  // What takes a file's place must be replaceable, or the save would commit
  // and then fail halfway.
  for (const std::string& target : {shown1, shown2}) {
    struct stat st;
    if (lstat(target.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) throw file_error(target, EISDIR);
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
      throw FatalError(target + ": not a regular file");
    }
  }
  try {
    entries.push_back({write_temp(n, n.individuals(), individuals, shown1, durable),
                       n.individuals(),
                       static_cast<long long>(individuals.size())});
    entries.push_back({write_temp(n, n.places(), places, shown2, durable), n.places(),
                       static_cast<long long>(places.size())});
    journal_temp = write_temp(n, n.journal(), journal_text(entries), journal,
                              durable);
    // The temporary files' names are durable before the journal that
    // points at them.
    lock.sync();
    if (rename(n.path(journal_temp).c_str(), journal.c_str()) != 0) {
      throw file_error(journal, errno);
    }
  } catch (...) {
    remove_temps();
    throw;
  }
  // Committed: from here on the save is finished, now or at the next start.
  lock.sync();
  finish_save(n, entries, lock);
}

}  // namespace lin
