/*
 * Puts a whole file in place through a temporary sibling: the name is checked, the bytes are
 * written to the sibling and synced, and only then does a rename give them the final name. Errors
 * travel as errno values and become a FileWriteResult at the end, where EEXIST turns into kExists
 * and other values into kFailed. Without replace, the lstat at the start is an early answer; the
 * renaming step decides whether the name is still free.
 */
#include "gedcom/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "console/file_replacement.h"

namespace lin {

namespace {

FileWriteResult failed(const std::string& path, int err) {
  return {FileWriteOutcome::kFailed, path + ": " + std::strerror(err)};
}

FileWriteResult exists(const std::string& path) {
  return {FileWriteOutcome::kExists, path + " already exists"};
}

std::string folder_of(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// TEMP's name for PATH, without replacing anything that is there: a rename
// that refuses to replace, or where the file system has none, a second name
// and the first removed. EEXIST when PATH is there.
int rename_no_replace(const std::string& temp, const std::string& path) {
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(),
                RENAME_NOREPLACE) == 0) {
    return 0;
  }
  // EINVAL and ENOSYS mean that the flag or the call is not supported; link also fails with EEXIST
  // on a taken name, so it can stand in.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (link(temp.c_str(), path.c_str()) != 0) return errno;
  unlink(temp.c_str());
  return 0;
}

}  // namespace

FileWriteResult write_file_atomically(const std::string& path,
                                      std::string_view bytes, bool replace) {
  if (path.empty()) return failed(path, ENOENT);
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return failed(path, EISDIR);
    if (!replace) return exists(path);
  }
  const std::string folder = folder_of(path);
  std::string name = path.substr(path.find_last_of('/') + 1);
  // The sibling shares the folder because a rename cannot cross file systems: "a/b.ged" gives
  // "a/.b.ged.new-XXXXXX", a bare "b.ged" gives ".b.ged.new-XXXXXX".
  std::string pattern =
      (folder == "." && path.find('/') == std::string::npos ? ""
                                                            : folder + "/") +
      "." + name + ".new-XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');

  SignalsHeld held;
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return failed(path, errno);
  int err = 0;
  if (fchmod(fd, usual_file_mode()) != 0 || !write_all(fd, bytes) ||
      fsync(fd) != 0) {
    err = errno;
  }
  // The first error is kept, so a failing close does not hide why the write failed.
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0) {
    if (replace) {
      if (rename(temp.data(), path.c_str()) != 0) err = errno;
    } else {
      err = rename_no_replace(temp.data(), path);
    }
  }
  if (err != 0) {
    unlink(temp.data());
    return err == EEXIST ? exists(path) : failed(path, err);
  }
  sync_folder_of(path);
  return {};
}

}  // namespace lin
