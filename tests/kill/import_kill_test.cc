// An import killed at each of its writes, syncs, truncations, renames,
// unlinks and locks, one run per call: after what the next program does
// first (the pair's recovery, the store's opening), the store holds the old
// family or the new one, the view is the old pair or the new one, and the
// store's stamp tells which: a view that is not the one the store last
// wrote has another fingerprint than its stamp.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/database_commit.h"
#include "store/statement.h"
#include "store/store.h"
#include "store/store_meta.h"
#include "store/view_stamp.h"
#include "support/temp_folder.h"
#include "traced_run.h"

namespace lin {
namespace {

// Runs lineacle-import ARGS under strace with STRACE_ARGS; the wait status.
int run_traced_import(const std::vector<std::string>& strace_args,
                      const std::vector<std::string>& args) {
  return run_traced(strace_args, LINEACLE_IMPORT_PATH, args,
                    TracedStderr::kKept);
}

// A family of PEOPLE individuals in a line of fathers and sons.
std::string line_of_fathers(int people, const std::string& surname) {
  std::string g = "0 HEAD\n1 CHAR UTF-8\n";
  for (int i = 1; i <= people; ++i) {
    const std::string n = std::to_string(i);
    g += "0 @I" + n + "@ INDI\n1 NAME Son" + n + " /" + surname +
         "/\n1 SEX M\n1 BIRT\n2 DATE " + std::to_string(1700 + 25 * i) +
         "\n2 PLAC " + surname + "ton\n";
    if (i > 1) g += "1 FAMC @F" + std::to_string(i - 1) + "@\n";
    if (i < people) g += "1 FAMS @F" + n + "@\n";
  }
  for (int i = 1; i < people; ++i) {
    const std::string n = std::to_string(i);
    g += "0 @F" + n + "@ FAM\n1 HUSB @I" + n + "@\n1 CHIL @I" +
         std::to_string(i + 1) + "@\n";
  }
  return g + "0 TRLR\n";
}

long people_in(Store& store) {
  Statement q(store, "SELECT count(*) FROM record WHERE kind = 1");
  return q.step() ? static_cast<long>(q.integer(0)) : -1;
}

TEST(ImportKilledAtEveryCall, LeavesTheOldFamilyOrTheNewAndAStampThatSaysWhich) {
  ASSERT_TRUE(std::filesystem::exists(LINEACLE_STRACE_PATH))
      << "the kill-point test needs strace (Debian package strace)";
  TempFolder folder;
  write_file("old.ged", line_of_fathers(4, "Oldham"));
  write_file("new.ged", line_of_fathers(9, "Newby"));
  auto import = [](const char* file) {
    return run_traced_import({"-qq", "-o", "/dev/null", "-e", "trace=none"},
                             {file, "--force"});
  };
  ASSERT_EQ(import("new.ged"), 0);
  const std::string new1 = read_file("LNACLE.DB1");
  const std::string new2 = read_file("LNACLE.DB2");
  ASSERT_EQ(import("old.ged"), 0);
  const std::string old1 = read_file("LNACLE.DB1");
  const std::string old2 = read_file("LNACLE.DB2");
  const std::string old_store = read_file(kStoreFileName);
  auto restart = [&] {
    for (const char* left : {"-wal", "-shm", "-journal"}) {
      std::filesystem::remove(std::string(kStoreFileName) + left);
    }
    write_file(kStoreFileName, old_store);
    write_file("LNACLE.DB1", old1);
    write_file("LNACLE.DB2", old2);
  };

  int kills = 0, old_states = 0, stale_views = 0, new_states = 0;
  for (const char* call : {"pwrite64", "write", "fdatasync", "fsync",
                           "ftruncate", "rename", "unlink", "fcntl"}) {
    // A load makes some hundreds of page writes: every third is a kill
    // point, and every other call, where one step ends and the next begins.
    const int stride = std::string(call) == "pwrite64" ? 3 : 1;
    for (int n = 1;; n += stride) {
      SCOPED_TRACE(std::string("killed at ") + call + " number " +
                   std::to_string(n));
      restart();
      const int status = run_traced_import(
          {"-f", "-qq", "-o", "/dev/null", "-e", std::string("trace=") + call,
           "-e",
           std::string("inject=") + call + ":signal=KILL:when=" +
               std::to_string(n)},
          {"new.ged", "--force"});
      if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
        break;
      }
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      ++kills;
      // What the next program does first.
      recover_interrupted_save();
      Store store(kStoreFileName, {.read_only = kills % 2 == 0});
      const std::string db1 = read_file("LNACLE.DB1");
      const std::string db2 = read_file("LNACLE.DB2");
      const bool stamped =
          read_meta(store, kViewStampKey) == view_fingerprint(db1, db2);
      const long people = people_in(store);
      if (people == 9) {
        ++new_states;
        EXPECT_EQ(db1, new1);
        EXPECT_EQ(db2, new2);
        EXPECT_TRUE(stamped);
      } else {
        EXPECT_EQ(people, 4);
        if (db1 == old1) {
          ++old_states;
          EXPECT_EQ(db2, old2);
          EXPECT_TRUE(stamped);
        } else {
          ++stale_views;
          EXPECT_EQ(db1, new1);
          EXPECT_EQ(db2, new2);
          EXPECT_FALSE(stamped);
        }
      }
      Statement integrity(store, "PRAGMA integrity_check");
      ASSERT_TRUE(integrity.step());
      EXPECT_EQ(integrity.text(0), "ok");
    }
  }
  RecordProperty("kills", kills);
  EXPECT_GT(kills, 20);
  EXPECT_GT(old_states, 0);
  EXPECT_GT(stale_views, 0);
  EXPECT_GT(new_states, 0);
}

}  // namespace
}  // namespace lin
