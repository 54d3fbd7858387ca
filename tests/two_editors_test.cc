// Two lineacle-edit loops adding people in one folder at the same time, as
// two scripts or two users would: every person either program reports added
// is in the database, and the undo history holds the last changes of both,
// newest first.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "family/family_database.h"
#include "family/undo_journal.h"
#include "support/process_run.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

constexpr int kAddsEach = 20;

std::string added_name(int loop, int i) {
  return std::string(loop == 0 ? "Ash" : "Bell") + ", Number " +
         std::to_string(i);
}

std::string stored_name(const FamilyDatabase& db, int n) {
  std::string name = db.people.at(n - 1).name;
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

TEST(TwoEditors, EveryPersonReportedAddedIsThereAndInTheUndoHistory) {
  TempFolder folder;
  pid_t loops[2];
  for (int loop = 0; loop < 2; ++loop) {
    loops[loop] = fork();
    ASSERT_GE(loops[loop], 0);
    if (loops[loop] == 0) {
      // One line per run: its status, then what it said.
      std::string log;
      for (int i = 0; i < kAddsEach; ++i) {
        ProcessRun r = run_process(LINEACLE_EDIT_PATH,
                                   {"add", "--name", added_name(loop, i)});
        log += std::to_string(r.status) + " " + (r.status == 0 ? r.out : r.err);
      }
      write_file("loop" + std::to_string(loop), log);
      _exit(0);
    }
  }
  for (pid_t loop : loops) {
    int status = -1;
    ASSERT_EQ(waitpid(loop, &status, 0), loop);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  const FamilyDatabase db = read_family();
  int added = 0;
  for (int loop = 0; loop < 2; ++loop) {
    const std::vector<std::string> lines =
        lines_of(read_file("loop" + std::to_string(loop)));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kAddsEach));
    for (const std::string& line : lines) {
      SCOPED_TRACE(line);
      if (line.starts_with("0 added ")) {
        // "0 added 17 Ash, Number 3": record 17 may have moved on since,
        // but the person is there.
        const std::string who = line.substr(line.find(' ', 8) + 1);
        int found = 0;
        for (int n = 1; n <= static_cast<int>(db.people.size()); ++n)
          found += stored_name(db, n) == who;
        EXPECT_EQ(found, 1);
        ++added;
      } else {
        // Only a folder locked for too long may refuse an add.
        EXPECT_NE(line.find("is held by lineacle-edit"), std::string::npos);
      }
    }
  }
  EXPECT_EQ(static_cast<int>(db.people.size()), added);
  EXPECT_GT(added, kAddsEach);

  // Each add appends its record, so the newest records are the newest
  // changes: undo takes them back in turn, as far as the history reaches.
  const int reach = std::min(added, kUndoDepth);
  for (int k = 0; k < reach; ++k) {
    const int n = added - k;
    ProcessRun r = run_process(LINEACLE_EDIT_PATH, {"undo"});
    EXPECT_EQ(r.out, "took back: added " + std::to_string(n) + " " +
                         stored_name(db, n) + "\n")
        << r.err;
  }
  EXPECT_EQ(read_family().people.size(),
            static_cast<std::size_t>(added - reach));
}

}  // namespace
}  // namespace lin
