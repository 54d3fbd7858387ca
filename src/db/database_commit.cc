#include "db/database_commit.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "console/descriptor_io.h"
#include "console/fatal_error.h"
#include "console/file_replacement.h"
#include "console/message_text.h"
#include "console/text.h"
#include "db/database_files.h"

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
  std::string individuals() const { return individuals_file_name(stem); }
  std::string places() const { return place_file_name(stem); }
  std::string journal() const { return save_journal_file_name(stem); }
  std::string undo_journal() const { return undo_journal_file_name(stem); }
};

SaveNames names_of(const std::string& base) {
  std::size_t slash = base.rfind('/');
  if (slash == std::string::npos) return {".", base};
  return {slash == 0 ? "/" : base.substr(0, slash), base.substr(slash + 1)};
}

// Whether ENTRY is what an undo-journal rewrite left before those were
// replacement files: "NAME.new-PID", without a number of its own.
bool is_old_undo_temp(std::string_view entry, const std::string& name) {
  const std::string prefix = name + ".new-";
  if (!entry.starts_with(prefix) || entry.size() == prefix.size()) return false;
  for (char c : entry.substr(prefix.size())) {
    if (!is_digit(c)) return false;
  }
  return true;
}

// BYTES as a new temporary file of NAME (console/file_replacement.h),
// synced as DURABILITY says and closed; errors name SHOWN. Until it is
// released it goes with the object, and with an exit or a signal.
std::unique_ptr<TemporaryFile> write_temp(const SaveNames& n,
                                          const std::string& name,
                                          std::string_view bytes,
                                          const std::string& shown,
                                          Durability durability) {
  auto temp =
      std::make_unique<TemporaryFile>(temporary_prefix(n.path(name)), shown);
  if (!write_all(temp->fd(), bytes) || !temp->finish(durability)) {
    throw file_error(shown, errno);
  }
  return temp;
}

// The name of TEMP in its folder, as the journal holds it.
std::string entry_name(const TemporaryFile& temp) {
  const std::string& path = temp.path();
  return path.substr(path.rfind('/') + 1);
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
  // A journal that cannot be read whole is no more to follow than a torn one.
  std::string text;
  const bool whole = read_to_end(fd, text, kJournalMaxBytes);
  close(fd);
  if (!whole) throw damaged_journal(n);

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
    if (!is_temporary_of(e.temp, e.target) || size.empty() || size.size() > 15)
      throw damaged_journal(n);
    for (char c : size) {
      if (!is_digit(c)) throw damaged_journal(n);
      e.size = e.size * 10 + (c - '0');
    }
    entries.push_back(e);
  }
  return entries;
}

// Size of the regular file PATH, -1 when it is missing, -2 when it is not a
// regular file, -3 (errno set) when the folder cannot say.
long long regular_size(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? -1 : -3;
  if (!S_ISREG(st.st_mode)) return -2;
  return static_cast<long long>(st.st_size);
}

// The renames of a committed save, whichever of them are still to do, then
// the journal's removal. Each temporary file still there has its journalled
// size; each one gone was renamed and left its target of that size. A
// failure names the file, with DOING before the system's error text.
void finish_save(const SaveNames& n, const std::vector<JournalEntry>& entries,
                 const DatabaseLock& lock, const char* doing,
                 Durability durability = Durability::kSynced) {
  const bool durable = durability == Durability::kSynced;
  auto failed = [doing](const std::string& file, int err) {
    return FatalError(file + ": " + doing + ": " + std::strerror(err));
  };
  auto size_of = [&](const std::string& path) {
    long long size = regular_size(path);
    if (size == -3) throw failed(path, errno);
    return size;
  };
  // Every file is checked before any is renamed: a journal that holds up
  // for one file and not the other must not leave half of each pair.
  std::vector<bool> to_rename;
  for (const JournalEntry& e : entries) {
    const long long size = size_of(n.path(e.temp));
    if (size >= 0 ? size != e.size : size_of(n.path(e.target)) != e.size)
      throw damaged_journal(n);
    to_rename.push_back(size >= 0);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!to_rename[i]) continue;
    const std::string target = n.path(entries[i].target);
    if (rename(n.path(entries[i].temp).c_str(), target.c_str()) != 0)
      throw failed(target, errno);
  }
  if (durable) lock.sync();
  const std::string journal = n.path(n.journal());
  if (unlink(journal.c_str()) != 0 && errno != ENOENT)
    throw failed(journal, errno);
  if (durable) lock.sync();
}

// Removes the temporary files of saves that never committed, and of
// undo-journal rewrites that never finished: with the folder locked, no
// program is writing one. True when one of the database's own was among
// them.
bool remove_stray_temps(const SaveNames& n) {
  DIR* dir = opendir(n.folder.c_str());
  if (dir == nullptr) return false;
  std::vector<std::string> strays;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (is_temporary_of(name, n.individuals()) ||
        is_temporary_of(name, n.places()) ||
        is_temporary_of(name, n.journal()) ||
        is_temporary_of(name, n.undo_journal()) ||
        is_old_undo_temp(name, n.undo_journal())) {
      strays.push_back(name);
    }
  }
  closedir(dir);
  bool removed = false;
  for (const std::string& name : strays) {
    if (unlink(n.path(name).c_str()) == 0 &&
        (is_temporary_of(name, n.individuals()) ||
         is_temporary_of(name, n.places()))) {
      removed = true;
    }
  }
  return removed;
}

// The work of recover_interrupted_save, with the folder locked.
RecoveredSave recover_locked(const SaveNames& n, const DatabaseLock& lock) {
  RecoveredSave result;
  const std::string pair =
      n.path(n.individuals()) + " and " + n.path(n.places());
  struct stat st;
  if (lstat(n.path(n.journal()).c_str(), &st) == 0) {
    finish_save(n, read_journal(n), lock, "cannot finish an interrupted save");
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

// Does nothing: SIGALRM only ends the wait for another program's lock.
void end_wait(int) {}

// "lineacle-edit (process 4242)": the program holding the flock lock on the
// folder open as FD, as /proc/locks tells (device and inode, then inode
// alone where the file system numbers its devices otherwise), or "another
// program".
std::string lock_holder(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return "another program";
  char id[64];
  std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(st.st_dev),
                minor(st.st_dev), static_cast<unsigned long long>(st.st_ino));
  const std::string inode = ":" + std::to_string(st.st_ino);
  std::ifstream locks("/proc/locks");
  std::string line, pid, by_inode;
  while (pid.empty() && std::getline(locks, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // "1: FLOCK ADVISORY WRITE PID MAJ:MIN:INODE 0 EOF"; a waiter's line
    // has "->" after the number.
    if (w.size() < 6 || w[1] != "FLOCK") continue;
    if (w[5] == id) pid = w[4];
    if (by_inode.empty() && w[5].size() > inode.size() &&
        w[5].compare(w[5].size() - inode.size(), inode.size(), inode) == 0)
      by_inode = w[4];
  }
  if (pid.empty()) pid = by_inode;
  if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
    return "another program";
  std::ifstream cmdline("/proc/" + pid + "/cmdline");
  std::string program;
  std::getline(cmdline, program, '\0');
  if (program.empty()) {
    std::ifstream comm("/proc/" + pid + "/comm");
    std::getline(comm, program);
  } else {
    program = program.substr(program.rfind('/') + 1);
  }
  if (program.empty()) program = "a program";
  return program + " (process " + pid + ")";
}

}  // namespace

DatabaseLock::DatabaseLock(const std::string& base, int wait_ms) : base_(base) {
  const SaveNames n = names_of(base);
  fd_ = open(n.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
  int err = errno;
  if ((err == EWOULDBLOCK || err == EINTR) && wait_ms > 0) {
    // Another program holds it: wait in flock, which takes no CPU and takes
    // the lock the moment it is free, until the alarm ends the wait. It
    // rings again every tenth of a second in case it rang early; any other
    // signal only goes round again.
    struct sigaction quiet = {}, previous = {};
    quiet.sa_handler = end_wait;
    sigemptyset(&quiet.sa_mask);
    sigaction(SIGALRM, &quiet, &previous);
    itimerval alarm_at = {}, none = {};
    alarm_at.it_value.tv_sec = wait_ms / 1000;
    alarm_at.it_value.tv_usec = wait_ms % 1000 * 1000;
    alarm_at.it_interval.tv_usec = 100000;
    setitimer(ITIMER_REAL, &alarm_at, nullptr);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    int got;
    while ((got = flock(fd_, LOCK_EX)) != 0 && errno == EINTR &&
           std::chrono::steady_clock::now() < deadline) {
    }
    err = errno;
    setitimer(ITIMER_REAL, &none, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    if (got == 0) return;
  }
  const std::string where =
      n.folder == "." ? "this folder" : escaped_for_message(n.folder);
  const std::string waited = wait_ms % 1000 == 0
                                 ? std::to_string(wait_ms / 1000) + " seconds"
                                 : std::to_string(wait_ms) + " ms";
  std::string message = err == EINTR || err == EWOULDBLOCK
                            ? "the database in " + where + " is held by " +
                                  lock_holder(fd_) + ", still after " + waited
                            : "the database in " + where +
                                  " cannot be locked: " + std::strerror(err);
  close(fd_);
  fd_ = -1;
  throw FatalError(message);
}

DatabaseLock::~DatabaseLock() {
  if (fd_ >= 0) close(fd_);
}

bool DatabaseLock::sync() const { return fd_ < 0 || fsync(fd_) == 0; }

RecoveredSave recover_interrupted_save(const std::string& base) {
  DatabaseLock lock(base);
  return recover_interrupted_save(lock);
}

RecoveredSave recover_interrupted_save(const DatabaseLock& lock) {
  return recover_locked(names_of(lock.base()), lock);
}

bool save_unfinished(const std::string& base) {
  const SaveNames n = names_of(base);
  struct stat st;
  return lstat(n.path(n.journal()).c_str(), &st) == 0;
}

std::string commit_database(const std::string& base,
                            std::string_view individuals,
                            std::string_view places, Durability durability) {
  DatabaseLock lock(base);
  return commit_database(lock, individuals, places, durability);
}

std::string commit_database(const DatabaseLock& lock,
                            std::string_view individuals,
                            std::string_view places, Durability durability) {
  const bool durable = durability == Durability::kSynced;
  SignalsHeld held;
  const SaveNames n = names_of(lock.base());
  // An earlier save is finished or undone first: its journal would stand
  // in the way of this one's.
  recover_locked(n, lock);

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
  // A failure before the commit point takes every temporary file with it.
  const auto temp1 =
      write_temp(n, n.individuals(), individuals, shown1, durability);
  const auto temp2 = write_temp(n, n.places(), places, shown2, durability);
  const std::vector<JournalEntry> entries = {
      {entry_name(*temp1), n.individuals(),
       static_cast<long long>(individuals.size())},
      {entry_name(*temp2), n.places(), static_cast<long long>(places.size())}};
  const auto journal_temp =
      write_temp(n, n.journal(), journal_text(entries), journal, durability);
  // The temporary files' names are durable before the journal that points
  // at them.
  if (durable) lock.sync();
  if (rename(journal_temp->path().c_str(), journal.c_str()) != 0) {
    throw file_error(journal, errno);
  }
  // The journal names the two files now: they are the next recovery's to
  // finish, never to be removed on the way out.
  journal_temp->release();
  temp1->release();
  temp2->release();
  // Committed: from here on the save is made, now or at the next start. A
  // failure to finish it is no failure of the save.
  try {
    if (durable) lock.sync();
    finish_save(n, entries, lock, "the save is made but not yet in place",
                durability);
  } catch (const FatalError& e) {
    return std::string(e.what()) +
           "; the next program to read the database puts it in place";
  }
  return "";
}

std::string write_database(const std::vector<std::string>& person_records,
                           const std::vector<std::string>& place_records,
                           Durability durability, const std::string& base) {
  std::string individuals;
  for (const std::string& r : person_records) individuals += r;
  std::string places;
  for (const std::string& r : place_records) places += r;
  return commit_database(base, individuals, places, durability);
}

std::string write_view_database(const std::string& stamp,
                                const std::vector<std::string>& person_records,
                                const std::vector<std::string>& place_records,
                                Durability durability) {
  const FileWriteResult pending = write_file_atomically(
      kViewPendingFileName, stamp + "\n", true, durability);
  if (pending.outcome != FileWriteOutcome::kWritten) {
    throw FatalError(pending.message);
  }
  try {
    return write_database(person_records, place_records, durability);
  } catch (...) {
    // Nothing was saved: the old pair stands, and no one will meet this
    // stamp.
    finish_view_database();
    throw;
  }
}

void finish_view_database() { ::unlink(kViewPendingFileName); }

}  // namespace lin
