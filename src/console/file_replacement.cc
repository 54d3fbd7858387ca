#include "console/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/fatal_error.h"
#include "console/files.h"
#include "console/message_text.h"

namespace lin {

namespace {

// The temporary files that exist now, for the signal handler and the exit
// handler, which can reach nothing else: the one file-level table of this
// file. A slot holds a path the owning TemporaryFile keeps alive, and the
// process that made it.
constexpr int kSlots = 64;

struct Slot {
  std::atomic<const char*> path{nullptr};
  std::atomic<pid_t> owner{0};
};

struct Registry {
  Slot slots[kSlots];
  std::atomic<bool> exit_handler_set{false};
  struct sigaction previous[NSIG] = {};
};

Registry registry;

constexpr int kRemovingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// Only what a signal handler may call: getpid, unlink.
void remove_registered() {
  const pid_t self = getpid();
  for (Slot& slot : registry.slots) {
    const char* path = slot.path.load();
    if (path != nullptr && slot.owner.load() == self) unlink(path);
  }
}

extern "C" void remove_on_exit() { remove_registered(); }

// Removes the files, then hands the signal to what was there before: the
// signal is blocked while this runs, so the raise takes effect on return,
// through the default action (the program ends of the same signal, as its
// parent should see) or through the handler that was installed first (the
// terminal's, which restores the screen).
extern "C" void remove_on_signal(int signal_number) {
  remove_registered();
  sigaction(signal_number, &registry.previous[signal_number], nullptr);
  raise(signal_number);
}

// Installed again whenever a file is registered and the handler is not in
// place: a handler installed later (a terminal started after the first
// temporary) is chained to, not lost.
void install_handlers() {
  if (!registry.exit_handler_set.exchange(true)) std::atexit(remove_on_exit);
  for (int sig : kRemovingSignals) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    if (current.sa_handler == SIG_IGN || current.sa_handler == remove_on_signal)
      continue;
    struct sigaction handler {};
    handler.sa_handler = remove_on_signal;
    sigfillset(&handler.sa_mask);
    handler.sa_flags = current.sa_flags & SA_ONSTACK;
    sigaction(sig, &handler, &registry.previous[sig]);
  }
}

// REQUIRES: signals held, so that no handler sees the slot half filled.
int register_path(const char* path) {
  for (int i = 0; i < kSlots; ++i) {
    const char* empty = nullptr;
    Slot& slot = registry.slots[i];
    if (slot.path.compare_exchange_strong(empty, path)) {
      slot.owner.store(getpid());
      return i;
    }
  }
  return -1;
}

void unregister(int slot) {
  if (slot >= 0) registry.slots[slot].path.store(nullptr);
}

std::atomic<long> next_number{1};

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

// TEMP's name for PATH, without replacing anything that is there: a rename
// that refuses to replace, or where the file system has none, a second name
// and the first removed. EEXIST when PATH is there.
int rename_no_replace(const std::string& temp, const std::string& path) {
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(),
                RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (link(temp.c_str(), path.c_str()) != 0) return errno;
  unlink(temp.c_str());
  return 0;
}

// Throws when TARGET stands as something a regular file must not replace.
void check_replaceable(const std::string& target) {
  if (target.empty()) throw file_error(target, ENOENT);
  // The system would see a shorter name: another file than the one named.
  if (target.find('\0') != std::string::npos) {
    throw file_error(escaped_for_message(target), EINVAL);
  }
  struct stat st;
  if (lstat(target.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) throw file_error(target, EISDIR);
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    throw not_regular_file_error(target, st.st_mode);
  }
}

// The start of TARGET's temporary names for this process, once TARGET is
// known to be replaceable and its stale temporaries are gone.
std::string prepared_prefix(const std::string& target) {
  check_replaceable(target);
  remove_stale_temporaries(target);
  return temporary_prefix(target);
}

}  // namespace

SignalsHeld::SignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

mode_t usual_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void sync_folder_of(const std::string& path) {
  int fd = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

std::string temporary_name(const std::string& target, pid_t pid, long n) {
  return target + ".new-" + std::to_string(pid) + "-" + std::to_string(n);
}

std::string temporary_prefix(const std::string& target) {
  return target + ".new-" + std::to_string(getpid()) + "-";
}

bool is_temporary_of(std::string_view entry, std::string_view name,
                     pid_t* pid) {
  const std::string prefix = std::string(name) + ".new-";
  if (!entry.starts_with(prefix)) return false;
  std::string_view rest = entry.substr(prefix.size());
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() ||
      dash > 9) {
    return false;
  }
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (i != dash && (rest[i] < '0' || rest[i] > '9')) return false;
  }
  if (pid != nullptr) {
    *pid = static_cast<pid_t>(
        std::atol(std::string(rest.substr(0, dash)).c_str()));
  }
  return true;
}

void remove_stale_temporaries(const std::string& target) {
  const std::string folder = folder_of(target);
  const std::string name = name_of(target);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const std::string lead =
      target.find('/') == std::string::npos ? "" : folder + "/";
  while (const dirent* e = readdir(dir)) {
    pid_t writer = 0;
    if (!is_temporary_of(e->d_name, name, &writer)) continue;
    // Only a writer that is gone: kill answers ESRCH for no such process
    // (EPERM is a process of another user, alive).
    if (writer > 0 && kill(writer, 0) != 0 && errno == ESRCH) {
      unlink((lead + e->d_name).c_str());
    }
  }
  closedir(dir);
}

TemporaryFile::TemporaryFile(const std::string& prefix,
                             const std::string& shown) {
  // No signal between making the file and registering it.
  SignalsHeld held;
  install_handlers();
  if (prefix.find('\0') != std::string::npos) {
    throw file_error(escaped_for_message(shown), EINVAL);
  }
  // Bounded: names someone keeps taking are a failure, not a wait.
  for (int tries = 0;; ++tries) {
    std::string path = prefix + std::to_string(next_number++);
    fd_ = ::open(path.c_str(),
                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno == EEXIST && tries < 1000) continue;
    if (fd_ < 0) throw file_error(shown, errno);
    path_ = std::move(path);
    break;
  }
  slot_ = register_path(path_.c_str());
  if (slot_ < 0) {
    ::close(fd_);
    ::unlink(path_.c_str());
    throw FatalError(shown + ": too many temporary files at once");
  }
}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  if (slot_ >= 0) {
    ::unlink(path_.c_str());
    unregister(slot_);
  }
}

bool TemporaryFile::close() {
  const int fd = fd_;
  fd_ = -1;
  return fd < 0 || ::close(fd) == 0;
}

bool TemporaryFile::finish(Durability durability) {
  if (fchmod(fd_, usual_file_mode()) != 0 ||
      (durability == Durability::kSynced && fsync(fd_) != 0)) {
    return false;
  }
  return close();
}

void TemporaryFile::release() {
  unregister(slot_);
  slot_ = -1;
}

ReplacementFile::ReplacementFile(std::string target)
    : target_(std::move(target)),
      temporary_(prepared_prefix(target_), target_) {}

void ReplacementFile::write(std::string_view bytes) {
  if (!write_all(temporary_.fd(), bytes)) throw file_error(target_, errno);
}

bool ReplacementFile::commit(Durability durability, bool replace) {
  if (!temporary_.finish(durability)) throw file_error(target_, errno);
  if (replace) {
    // Checked again: something else may have taken the name meanwhile.
    check_replaceable(target_);
    if (rename(temporary_.path().c_str(), target_.c_str()) != 0) {
      throw file_error(target_, errno);
    }
  } else {
    const int err = rename_no_replace(temporary_.path(), target_);
    if (err == EEXIST) return false;
    if (err != 0) throw file_error(target_, err);
  }
  temporary_.release();
  if (durability == Durability::kSynced) sync_folder_of(target_);
  return true;
}

FileWriteResult write_file_atomically(const std::string& path,
                                      std::string_view bytes, bool replace,
                                      Durability durability) {
  struct stat st;
  if (!replace && !path.empty() && lstat(path.c_str(), &st) == 0 &&
      !S_ISDIR(st.st_mode)) {
    return {FileWriteOutcome::kExists, path + " already exists"};
  }
  try {
    ReplacementFile file(path);
    file.write(bytes);
    if (!file.commit(durability, replace)) {
      return {FileWriteOutcome::kExists, path + " already exists"};
    }
  } catch (const FatalError& e) {
    return {FileWriteOutcome::kFailed, e.what()};
  }
  return {};
}

}  // namespace lin
