// Two lineacle-edit loops adding people in one folder at the same time, as
// two scripts or two users would: every person either program reports added
// is in the database, and the undo history holds the last changes of both,
// newest first. The same over a family store, whose lock the two take in
// turn.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "family/family_database.h"
#include "family/undo_journal.h"
#include "store/statement.h"
#include "store/store.h"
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

// Runs two loops of kAddsEach adds in the current folder; into LINES, the
// lines each wrote: its status, then what it said.
void two_loops_of_adds(std::vector<std::string>* lines) {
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
  for (int loop = 0; loop < 2; ++loop) {
    const std::vector<std::string> its =
        lines_of(read_file("loop" + std::to_string(loop)));
    ASSERT_EQ(its.size(), static_cast<std::size_t>(kAddsEach));
    lines->insert(lines->end(), its.begin(), its.end());
  }
}

TEST(TwoEditors, EveryPersonReportedAddedIsThereAndInTheUndoHistory) {
  TempFolder folder;
  std::vector<std::string> lines;
  ASSERT_NO_FATAL_FAILURE(two_loops_of_adds(&lines));
  const FamilyDatabase db = read_family();
  int added = 0;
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

long people_named(Store& store, const std::string& xref,
                  const std::string& given) {
  Statement q(store,
              "SELECT count(*) FROM record r JOIN name n ON n.record = r.id "
              "WHERE r.xref = ? AND n.given = ?");
  q.bind(1, xref).bind(2, given);
  return q.step() ? static_cast<long>(q.integer(0)) : -1;
}

TEST(TwoEditors, OverAFamilyStoreEveryPersonReportedAddedIsThere) {
  TempFolder folder;
  write_file("one.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Eve /First/\n0 TRLR\n");
  ASSERT_EQ(run_process(LINEACLE_IMPORT_PATH, {"one.ged"}).status, 0);
  std::vector<std::string> lines;
  ASSERT_NO_FATAL_FAILURE(two_loops_of_adds(&lines));
  Store store(kStoreFileName, {.create = false});
  std::set<std::string> reported;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    if (line.starts_with("0 added ")) {
      // "0 added 17 (I9) Ash, Number 3"
      const std::size_t open = line.find('(');
      const std::size_t close = line.find(')', open);
      ASSERT_NE(close, std::string::npos);
      const std::string xref = line.substr(open + 1, close - open - 1);
      const std::string given = line.substr(line.find(", ", close) + 2);
      EXPECT_EQ(people_named(store, xref, given), 1);
      reported.insert(line.substr(2));
    } else {
      // Only a family kept busy too long may refuse an add.
      EXPECT_NE(line.find("the family is busy"), std::string::npos);
    }
  }
  {
    Statement q(store, "SELECT count(*) FROM record WHERE kind = 1");
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.integer(0), static_cast<std::int64_t>(reported.size()) + 1);
  }
  EXPECT_GT(reported.size(), static_cast<std::size_t>(kAddsEach));

  // The store's history holds the newest adds of both, more of them than
  // the journal of a folder without a store; undo takes each back once.
  std::vector<std::string> history;
  {
    Statement q(store, "SELECT name FROM undo ORDER BY id DESC");
    while (q.step()) history.emplace_back(q.text(0));
  }
  EXPECT_GT(history.size(), static_cast<std::size_t>(kUndoDepth));
  for (const std::string& entry : history) {
    ProcessRun r = run_process(LINEACLE_EDIT_PATH, {"undo"});
    EXPECT_EQ(r.out, "took back: " + entry + "\n") << r.err;
    EXPECT_EQ(reported.count(entry), 1u) << entry;
  }
}

}  // namespace
}  // namespace lin
