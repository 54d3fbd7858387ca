/*
 * Checks write_file_atomically on a real file system: the outcome and message it returns, the
 * contents left under the name, and the exact list of names in the folder, which would betray a
 * leftover temporary file. The case of a full disk runs in a forked child, since it changes mounts
 * or resource limits that must not touch the test process; the child reports what it saw as one
 * string through a pipe.
 */
#include "gedcom/atomic_file.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace lin {
namespace {

namespace fs = std::filesystem;

// Sorted because a directory iterator gives names in no fixed order. Hidden names are listed too,
// so a temporary file left behind, whose name begins with a dot, makes the comparison fail.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    out.push_back(e.path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(WriteFileAtomically, WritesTheWholeFileWithTheUsualPermissions) {
  TempFolder folder;
  // The mask is fixed so that the expected mode does not depend on the caller's environment: 0666
  // less 022 is 0644. It is put back before the first check.
  mode_t old_mask = umask(022);
  FileWriteResult r = write_file_atomically("out.ged", "0 HEAD\n", false);
  umask(old_mask);
  EXPECT_EQ(r.outcome, FileWriteOutcome::kWritten);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(read_file("out.ged"), "0 HEAD\n");
  struct stat st;
  ASSERT_EQ(stat("out.ged", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  fs::create_directory("sub");
  EXPECT_EQ(write_file_atomically("sub/in.ged", "x", false).outcome,
            FileWriteOutcome::kWritten);
  EXPECT_EQ(names_in("."), (std::vector<std::string>{"out.ged", "sub"}));
  EXPECT_EQ(names_in("sub"), std::vector<std::string>{"in.ged"});
}

TEST(WriteFileAtomically, AnExistingFileIsRefusedUnlessReplacing) {
  TempFolder folder;
  write_file("old.ged", "old");
  FileWriteResult r = write_file_atomically("old.ged", "new", false);
  EXPECT_EQ(r.outcome, FileWriteOutcome::kExists);
  EXPECT_EQ(r.message, "old.ged already exists");
  EXPECT_EQ(read_file("old.ged"), "old");

  EXPECT_EQ(write_file_atomically("old.ged", "new", true).outcome,
            FileWriteOutcome::kWritten);
  EXPECT_EQ(read_file("old.ged"), "new");

  // A link is an existing name too; replaced, it is the link that goes.
  write_file("target", "kept");
  fs::create_symlink("target", "link.ged");
  EXPECT_EQ(write_file_atomically("link.ged", "new", false).outcome,
            FileWriteOutcome::kExists);
  EXPECT_EQ(write_file_atomically("link.ged", "new", true).outcome,
            FileWriteOutcome::kWritten);
  EXPECT_EQ(read_file("target"), "kept");
  EXPECT_FALSE(fs::is_symlink("link.ged"));

  fs::create_directory("folder.ged");
  r = write_file_atomically("folder.ged", "new", true);
  EXPECT_EQ(r.outcome, FileWriteOutcome::kFailed);
  EXPECT_EQ(r.message, "folder.ged: Is a directory");
  r = write_file_atomically("missing/x.ged", "new", false);
  EXPECT_EQ(r.outcome, FileWriteOutcome::kFailed);
  EXPECT_EQ(r.message, "missing/x.ged: No such file or directory");
  EXPECT_EQ(names_in("."), (std::vector<std::string>{"folder.ged", "link.ged",
                                                     "old.ged", "target"}));
}

// In a child process, FOLDER becomes a file system of 16 KiB (a tmpfs in a
// mount namespace of its own); where none can be mounted, files of the
// child are limited to 16 KiB instead. Then a file far larger is written
// as a new name and over an existing small file. Returns what was seen.
std::string write_on_a_full_disk(const std::string& folder) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    // The new namespace needs privileges, so this may fail. MS_PRIVATE comes before the tmpfs
    // mount so that the mount does not spread back to the parent's namespace.
    bool mounted =
        unshare(CLONE_NEWNS) == 0 &&
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") == 0;
    if (!mounted) {
      // Passing the size limit raises SIGXFSZ, which would kill the child; ignored, it lets the
      // write fail with EFBIG instead.
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{16 << 10, 16 << 10};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::string seen;
    // A working directory entered before the mount would still be the folder underneath it, so the
    // path is entered again here.
    if (chdir(folder.c_str()) == 0) {
      write_file("old.ged", "old");
      // 64 KiB against room for 16 KiB: the write cannot finish under either limit.
      const std::string big(64 << 10, 'x');
      FileWriteResult a = write_file_atomically("new.ged", big, false);
      FileWriteResult b = write_file_atomically("old.ged", big, true);
      seen = std::to_string(static_cast<int>(a.outcome)) + " " + a.message +
             "|" + std::to_string(static_cast<int>(b.outcome)) + " " +
             b.message + "|" + read_file("old.ged") + "|";
      for (const std::string& name : names_in(".")) seen += name + " ";
    }
    ssize_t ignored = write(pipe_fds[1], seen.data(), seen.size());
    (void)ignored;
    // _exit skips the exit handlers and stream buffers copied from the test process, which would
    // otherwise run or be flushed twice.
    _exit(0);
  }
  // While the parent holds a write end of its own, read never reports the end of the pipe and the
  // loop below would not stop.
  close(pipe_fds[1]);
  std::string seen;
  char buffer[512];
  ssize_t n;
  while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) {
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return seen;
}

TEST(WriteFileAtomically, AFullDiskLeavesNoFileAndTheOldOneWhole) {
  TempFolder folder;
  std::string seen = write_on_a_full_disk(folder.path().string());
  // kFailed is 2; the reason is the disk's (or the size limit's).
  const std::string full = "No space left on device";
  const std::string limited = "File too large";
  // Which reason appears depends on whether the child could mount the tmpfs or fell back to the
  // size limit.
  std::string reason = seen.find(full) != std::string::npos ? full : limited;
  // The last two fields are the old file's contents and the folder's names: "old" is unharmed, and
  // neither new.ged nor a temporary file remains.
  EXPECT_EQ(seen,
            "2 new.ged: " + reason + "|2 old.ged: " + reason + "|old|old.ged ");
}

}  // namespace
}  // namespace lin
