// A save killed at each system call it makes, one run per call: after the
// recovery every program makes first, the folder holds the whole old pair
// or the whole new pair and nothing else.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "db/database_commit.h"
#include "kill/save_pair.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

std::set<std::string> folder_files() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Runs strace with ARGS (then the probe) and answers the wait status.
int run_strace(const std::vector<std::string>& args) {
  pid_t child = fork();
  if (child == 0) {
    // The leak checker cannot work under a tracer; the probe leaks nothing
    // worth tracing for.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("strace"));
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(const_cast<char*>(LINEACLE_SAVE_PROBE_PATH));
    argv.push_back(nullptr);
    execv(LINEACLE_STRACE_PATH, argv.data());
    _exit(127);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return status;
}

// The file and descriptor system calls of one save, by name, with how many
// times it makes each.
std::vector<std::pair<std::string, int>> calls_of_a_save() {
  const std::string summary = "strace-summary";
  int status = run_strace(
      {"-f", "-qq", "-c", "-o", summary, "-e", "trace=%file,%desc,%process"});
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "strace cannot run the probe here (status " << status << ")";
  std::vector<std::pair<std::string, int>> calls;
  std::istringstream in(read_file(summary));
  std::filesystem::remove(summary);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.size() < 5 || w.back() == "total" ||
        w[3].find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    calls.emplace_back(w.back(), std::stoi(w[3]));
  }
  return calls;
}

TEST(SaveKilledAtEverySystemCall, LeavesTheOldPairOrTheNewPair) {
  ASSERT_TRUE(std::filesystem::exists(LINEACLE_STRACE_PATH))
      << "the kill-point test needs strace (Debian package strace)";
  TempFolder folder;
  const std::string old1 = joined(kOldPersonRecords);
  const std::string old2 = joined(kOldPlaceRecords);
  const std::string new1 = joined(kNewPersonRecords);
  const std::string new2 = joined(kNewPlaceRecords);
  const std::set<std::string> pair = {"LNACLE.DB1", "LNACLE.DB2"};

  // Traced but never killed, the save must simply work.
  write_file("LNACLE.DB1", old1);
  write_file("LNACLE.DB2", old2);
  const auto calls = calls_of_a_save();
  ASSERT_EQ(read_file("LNACLE.DB1"), new1);
  ASSERT_FALSE(calls.empty());

  // strace counts each system call on its own: the Nth rename, the Nth
  // fsync... Every one of them is killed in turn, until the save gets past
  // the last of that name.
  int kills = 0, finished = 0, undone = 0, old_pairs = 0, new_pairs = 0;
  for (const auto& [name, count] : calls) {
    for (int n = 1; n <= count + 1; ++n) {
      SCOPED_TRACE("killed at " + name + " number " + std::to_string(n));
      write_file("LNACLE.DB1", old1);
      write_file("LNACLE.DB2", old2);
      int status = run_strace(
          {"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + name, "-e",
           "inject=" + name + ":signal=KILL:when=" + std::to_string(n)});
      if (WIFEXITED(status)) {
        ASSERT_EQ(WEXITSTATUS(status), 0);
        ASSERT_EQ(read_file("LNACLE.DB1"), new1);
        break;
      }
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      ++kills;
      RecoveredSave r = recover_interrupted_save();
      finished += r.what == SaveRecovery::kFinished;
      undone += r.what == SaveRecovery::kUndone;
      const std::string db1 = read_file("LNACLE.DB1");
      const std::string db2 = read_file("LNACLE.DB2");
      if (db1 == old1 && db2 == old2) {
        ++old_pairs;
        EXPECT_NE(r.what, SaveRecovery::kFinished);
      } else {
        ++new_pairs;
        EXPECT_EQ(db1, new1);
        EXPECT_EQ(db2, new2);
      }
      EXPECT_EQ(folder_files(), pair);
      // A second recovery finds nothing more to do.
      EXPECT_EQ(recover_interrupted_save().what, SaveRecovery::kNothing);
    }
  }
  RecordProperty("kills", kills);
  RecordProperty("finished", finished);
  RecordProperty("undone", undone);
  // Kills before, inside and after the commit all happened.
  EXPECT_GT(kills, 10);
  EXPECT_GT(finished, 0);
  EXPECT_GT(undone, 0);
  EXPECT_GT(old_pairs, 0);
  EXPECT_GT(new_pairs, 0);
}

}  // namespace
}  // namespace lin
