#include "gedcom/database_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/fatal_error.h"

namespace lin {

namespace {

bool sync_on = true;

bool non_empty_file(const char* name) {
  struct stat st;
  if (stat(name, &st) != 0) return false;
  return !S_ISREG(st.st_mode) || st.st_size > 0;
}

// Signals that would end the program mid-way wait while this lives.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// A file name beside NAME that no file has yet. A name that cannot be
// looked at (a folder that may not be searched) is answered too: making
// the file then fails with the reason.
std::string unused_name(const std::string& name, const char* kind) {
  for (int n = 0;; ++n) {
    std::string candidate = name + "." + kind + "-" + std::to_string(getpid()) +
                            "-" + std::to_string(n);
    struct stat st;
    if (lstat(candidate.c_str(), &st) != 0) return candidate;
  }
}

void write_all(int fd, const std::string& bytes, const std::string& shown) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw file_error(shown, n < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(n);
  }
}

// Writes RECORDS to a new file TEMP, synced to the disk; errors name SHOWN.
void write_file(const std::string& temp,
                const std::vector<std::string>& records,
                const std::string& shown) {
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw file_error(shown, errno);
  try {
    std::string bytes;
    for (const std::string& r : records) bytes += r;
    write_all(fd, bytes, shown);
    if (sync_on && fsync(fd) != 0) throw file_error(shown, errno);
  } catch (...) {
    close(fd);
    throw;
  }
  if (close(fd) != 0) throw file_error(shown, errno);
}

// A copy of FROM as the new file TO, for folders that allow no second name
// for a file. False (errno set) on failure, leaving no TO behind.
bool copy_file(const std::string& from, const std::string& to) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0) {
    int err = errno;
    close(in);
    errno = err;
    return false;
  }
  char buffer[1 << 16];
  bool ok = true;
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    ssize_t done = 0;
    while (done < n) {
      ssize_t w = write(out, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        if (w == 0) errno = ENOSPC;
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  int err = errno;
  close(in);
  if (close(out) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    unlink(to.c_str());
    errno = err;
  }
  return ok;
}

void sync_folder() {
  if (!sync_on) return;
  int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

void set_database_sync(bool on) { sync_on = on; }

bool database_sync() { return sync_on; }

bool database_exists() {
  return non_empty_file(kIndividualsFileName) || non_empty_file(kPlaceFileName);
}

void write_database(const std::vector<std::string>& person_records,
                    const std::vector<std::string>& place_records) {
  SignalsHeld held;
  const std::string db1 = kIndividualsFileName;
  const std::string db2 = kPlaceFileName;
  const std::string temp1 = unused_name(db1, "new");
  const std::string temp2 = unused_name(db2, "new");
  try {
    write_file(temp1, person_records, db1);
    write_file(temp2, place_records, db2);
  } catch (...) {
    unlink(temp1.c_str());
    unlink(temp2.c_str());
    throw;
  }
  // The old individuals file stays reachable under a second name until the
  // place file is in place too, so that a failure between the two renames
  // can put it back.
  std::string kept;
  struct stat st;
  if (lstat(db1.c_str(), &st) == 0) {
    kept = unused_name(db1, "old");
    if (link(db1.c_str(), kept.c_str()) != 0 && !copy_file(db1, kept)) {
      int err = errno;
      unlink(temp1.c_str());
      unlink(temp2.c_str());
      throw file_error(db1, err);
    }
  }
  if (rename(temp1.c_str(), db1.c_str()) != 0) {
    int err = errno;
    unlink(temp1.c_str());
    unlink(temp2.c_str());
    if (!kept.empty()) unlink(kept.c_str());
    throw file_error(db1, err);
  }
  if (rename(temp2.c_str(), db2.c_str()) != 0) {
    int err = errno;
    if (kept.empty()) {
      unlink(db1.c_str());
    } else {
      rename(kept.c_str(), db1.c_str());
    }
    unlink(temp2.c_str());
    throw file_error(db2, err);
  }
  if (!kept.empty()) unlink(kept.c_str());
  sync_folder();
}

}  // namespace lin
