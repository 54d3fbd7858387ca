#include "gedcom/database_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

std::set<std::string> folder_files(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Runs write_database in a child process set up by PREPARE and answers the
// child's exit status: 0 when it threw FatalError with a message that
// begins with WANTED, 1 when it threw another, 2 when it did not throw;
// a child that runs on without end is stopped by its processor-time limit.
template <typename Prepare>
int write_in_child(const std::string& wanted, Prepare prepare) {
  pid_t child = fork();
  if (child == 0) {
    rlimit cpu{10, 10};
    setrlimit(RLIMIT_CPU, &cpu);
    prepare();
    try {
      write_database(std::vector<std::string>(100, std::string(82, '1')),
                     std::vector<std::string>(1000, std::string(20, 'p')));
    } catch (const FatalError& e) {
      _exit(std::string(e.what()).rfind(wanted, 0) == 0 ? 0 : 1);
    }
    _exit(2);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

struct DatabaseWriterTest : testing::Test {
  TempFolder folder;
  void SetUp() override {
    write_file("LNACLE.DB1", "old individuals");
    write_file("LNACLE.DB2", "old places");
  }
  void expect_old_files_alone() {
    EXPECT_EQ(read_file("LNACLE.DB1"), "old individuals");
    EXPECT_EQ(read_file("LNACLE.DB2"), "old places");
    EXPECT_EQ(folder_files("."),
              (std::set<std::string>{"LNACLE.DB1", "LNACLE.DB2"}));
  }
};

TEST_F(DatabaseWriterTest, AFullDiskLeavesTheOldFilesAndNoOthers) {
  // A file size limit stands in for the full disk: writes past it fail.
  // The individuals file takes 8200 bytes, the place file 20000.
  for (rlim_t limit : {rlim_t{1000}, rlim_t{10000}}) {
    SCOPED_TRACE(limit);
    const char* wanted = limit < 8200 ? "LNACLE.DB1: " : "LNACLE.DB2: ";
    EXPECT_EQ(write_in_child(wanted,
                             [limit] {
                               std::signal(SIGXFSZ, SIG_IGN);
                               rlimit r{limit, limit};
                               setrlimit(RLIMIT_FSIZE, &r);
                             }),
              0);
    expect_old_files_alone();
  }
}

TEST_F(DatabaseWriterTest,
       AFolderThatCannotBeSearchedIsAnErrorNotAnEndlessRun) {
  const std::filesystem::path path = folder.path();
  int status = write_in_child("LNACLE.DB1: ", [&path] {
    if (geteuid() == 0) {
      // The folder is the owner's alone: anyone else may not look in it.
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    } else {
      chmod(path.c_str(), 0200);
    }
  });
  chmod(path.c_str(), 0700);
  EXPECT_EQ(status, 0);
  expect_old_files_alone();
}

}  // namespace
}  // namespace lin
