#include "console/file_replacement.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

namespace fs = std::filesystem;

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
  // A zero byte would make the system see the name "old.ged".
  r = write_file_atomically(std::string("old.ged\0x", 9), "new", true);
  EXPECT_EQ(r.outcome, FileWriteOutcome::kFailed);
  EXPECT_EQ(r.message, "old.ged\\x00x: Invalid argument");
  EXPECT_EQ(read_file("old.ged"), "new");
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
    bool mounted =
        unshare(CLONE_NEWNS) == 0 &&
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") == 0;
    if (!mounted) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{16 << 10, 16 << 10};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::string seen;
    if (chdir(folder.c_str()) == 0) {
      write_file("old.ged", "old");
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
    _exit(0);
  }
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
  std::string reason = seen.find(full) != std::string::npos ? full : limited;
  EXPECT_EQ(seen,
            "2 new.ged: " + reason + "|2 old.ged: " + reason + "|old|old.ged ");
}

TEST(WriteFileAtomically, WhatIsNotARegularFileIsNeverReplaced) {
  TempFolder folder;
  ASSERT_EQ(mkfifo("pipe.ged", 0600), 0);
  // A device needs root; the tests run as root on CI.
  mknod("device.ged", S_IFCHR | 0600, makedev(1, 3));
  struct Case {
    const char* path;
    const char* message;
  } cases[] = {
      {"pipe.ged", "pipe.ged: a FIFO, not a regular file"},
      {"device.ged", "device.ged: a device, not a regular file"},
  };
  for (const Case& c : cases) {
    if (!fs::exists(fs::symlink_status(c.path))) continue;  // no mknod here
    SCOPED_TRACE(c.path);
    FileWriteResult r = write_file_atomically(c.path, "new", true);
    EXPECT_EQ(r.outcome, FileWriteOutcome::kFailed);
    EXPECT_EQ(r.message, c.message);
    r = write_file_atomically(c.path, "new", false);
    EXPECT_EQ(r.outcome, FileWriteOutcome::kExists);
  }
  EXPECT_TRUE(fs::is_fifo("pipe.ged"));
  std::vector<std::string> names = names_in(".");
  names.erase(std::remove(names.begin(), names.end(), "device.ged"),
              names.end());
  EXPECT_EQ(names, std::vector<std::string>{"pipe.ged"});
}

TEST(ReplacementFile, StreamsBesideTheTargetUntilTheCommit) {
  TempFolder folder;
  write_file("out.pdf", "old");
  {
    ReplacementFile file("out.pdf");
    file.write("new ");
    file.write("bytes");
    std::vector<std::string> names = names_in(".");
    ASSERT_EQ(names.size(), 2u);
    pid_t writer = 0;
    EXPECT_TRUE(is_temporary_of(names[1], "out.pdf", &writer)) << names[1];
    EXPECT_EQ(writer, getpid());
    EXPECT_EQ(read_file("out.pdf"), "old");
    EXPECT_TRUE(file.commit(Durability::kUnsynced));
  }
  EXPECT_EQ(read_file("out.pdf"), "new bytes");
  {
    ReplacementFile abandoned("out.pdf");
    abandoned.write("half");
  }
  EXPECT_EQ(read_file("out.pdf"), "new bytes");
  EXPECT_EQ(names_in("."), std::vector<std::string>{"out.pdf"});

  fs::create_directory("sub");
  ReplacementFile fresh("sub/new.pdf");
  fresh.write("x");
  EXPECT_TRUE(fresh.commit(Durability::kSynced, false));
  EXPECT_EQ(read_file("sub/new.pdf"), "x");
  ReplacementFile refused("sub/new.pdf");
  refused.write("y");
  EXPECT_FALSE(refused.commit(Durability::kSynced, false));
  EXPECT_EQ(read_file("sub/new.pdf"), "x");
}

TEST(ReplacementFile, TemporaryNamesCarryTheirWriter) {
  struct Case {
    const char* entry;
    bool temporary;
    pid_t writer;
  } cases[] = {
      {"LNACLE.UND.new-1234-1", true, 1234}, {"LNACLE.UND.new-7-20", true, 7},
      {"LNACLE.UND.new-1234", false, 0},     {"LNACLE.UND.new--1", false, 0},
      {"LNACLE.UND.new-12a-1", false, 0},    {"LNACLE.UND.new-12-", false, 0},
      {"LNACLE.UND.new-12-1-2", false, 0},   {"LNACLE.UNDX.new-12-1", false, 0},
      {"XLNACLE.UND.new-12-1", false, 0},    {"LNACLE.UND", false, 0},
  };
  for (const Case& c : cases) {
    pid_t writer = 0;
    EXPECT_EQ(is_temporary_of(c.entry, "LNACLE.UND", &writer), c.temporary)
        << c.entry;
    if (c.temporary) {
      EXPECT_EQ(writer, c.writer) << c.entry;
    }
  }
  EXPECT_TRUE(is_temporary_of(temporary_name("a.pdf", 42, 3), "a.pdf"));
}

TEST(ReplacementFile, TheNextReplacementSweepsTemporariesOfEndedWriters) {
  TempFolder folder;
  // A writer that ended without cleaning up, as after SIGKILL.
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  write_file(temporary_name("out.pdf", gone, 1), "stale");
  write_file(temporary_name("out.pdf", getppid(), 1), "a live writer's");
  write_file(temporary_name("other.pdf", gone, 1), "another file's");
  ReplacementFile file("out.pdf");
  file.write("new");
  file.commit(Durability::kUnsynced);
  EXPECT_EQ(names_in("."),
            (std::vector<std::string>{
                "other.pdf.new-" + std::to_string(gone) + "-1", "out.pdf",
                "out.pdf.new-" + std::to_string(getppid()) + "-1"}));
}

// In a child that has a temporary file open, ends as FINISH says.
// Returns the child's wait status.
int end_with_a_temporary(void (*finish)()) {
  pid_t child = fork();
  if (child == 0) {
    ReplacementFile* file = new ReplacementFile("out.pdf");
    file->write("half");
    TemporaryFile* plain = new TemporaryFile("plain-", "plain");
    (void)plain;
    finish();
    _exit(99);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(TemporaryFile, ExitsAndEndingSignalsRemoveIt) {
  TempFolder folder;
  struct Case {
    const char* what;
    void (*finish)();
    int signal;  // 0: exits with status 3
  } cases[] = {
      {"exit", [] { std::exit(3); }, 0},
      {"SIGINT", [] { raise(SIGINT); }, SIGINT},
      {"SIGTERM", [] { raise(SIGTERM); }, SIGTERM},
      {"SIGHUP", [] { raise(SIGHUP); }, SIGHUP},
      {"SIGQUIT", [] { raise(SIGQUIT); }, SIGQUIT},
      {"SIGPIPE", [] { raise(SIGPIPE); }, SIGPIPE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int status = end_with_a_temporary(c.finish);
    if (c.signal == 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal);
    }
    EXPECT_EQ(names_in("."), std::vector<std::string>{});
  }
}

TEST(TemporaryFile, AHandlerInstalledBeforeStillRunsAfterTheRemoval) {
  TempFolder folder;
  int status = end_with_a_temporary([] {
    struct sigaction earlier {};
    earlier.sa_handler = [](int) {
      // The file is gone by the time the program's own handler runs.
      _exit(std::filesystem::exists("plain-1") ? 5 : 4);
    };
    sigaction(SIGTERM, &earlier, nullptr);
    // Registered again: the handler is chained in front of this one.
    TemporaryFile* again = new TemporaryFile("plain-", "plain");
    (void)again;
    raise(SIGTERM);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4);
  EXPECT_EQ(names_in("."), std::vector<std::string>{});
}

TEST(TemporaryFile, AChildNeverRemovesItsParentsFiles) {
  TempFolder folder;
  TemporaryFile mine("mine-", "mine");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) std::exit(0);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(names_in("."), std::vector<std::string>{mine.path()});
}

}  // namespace
}  // namespace lin
