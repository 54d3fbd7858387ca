// An edit of a folder with a family store killed at each of its writes,
// syncs, truncations, renames, unlinks and locks, one run per call: after
// what the next program does first (the pair's recovery, the store's
// opening), the store holds the old family or the new one, the view is
// the old pair or the new one, and the store's stamp tells which; a view
// the store did not stand behind is the new pair over the old family, and
// the next edit rebuilds it from the store before it changes anything.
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

// Runs PROGRAM ARGS as the tests do, but with nothing traced.
int run_untraced(const char* program, const std::vector<std::string>& args) {
  return run_traced({"-qq", "-o", "/dev/null", "-e", "trace=none"}, program,
                    args);
}

// Three generations of the Oldham line.
constexpr char kFamily[] =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Adam /Oldham/\n1 SEX M\n1 BIRT\n2 DATE 1800\n"
    "1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Ben /Oldham/\n1 SEX M\n1 BIRT\n2 DATE 1830\n"
    "1 FAMC @F1@\n1 FAMS @F2@\n"
    "0 @I3@ INDI\n1 NAME Carl /Oldham/\n1 SEX M\n1 BIRT\n2 DATE 1860\n"
    "1 FAMC @F2@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n"
    "0 @F2@ FAM\n1 HUSB @I2@\n1 CHIL @I3@\n"
    "0 TRLR\n";

// Whether the store holds the edit's person: the one kind of change the
// edit makes, so the family is the old one or the new one.
long new_people(Store& store) {
  Statement q(store, "SELECT count(*) FROM name WHERE given = 'Dora'");
  return q.step() ? static_cast<long>(q.integer(0)) : -1;
}

TEST(StoreEditKilledAtEveryCall,
     LeavesTheOldFamilyOrTheNewAndAStampThatSaysWhich) {
  ASSERT_TRUE(std::filesystem::exists(LINEACLE_STRACE_PATH))
      << "the kill-point test needs strace (Debian package strace)";
  TempFolder folder;
  write_file("family.ged", kFamily);
  ASSERT_EQ(run_untraced(LINEACLE_IMPORT_PATH, {"family.ged"}), 0);
  const std::string old1 = read_file("LNACLE.DB1");
  const std::string old2 = read_file("LNACLE.DB2");
  const std::string old_store = read_file(kStoreFileName);
  auto restart = [&] {
    for (const char* left : {"-wal", "-shm", "-journal"})
      std::filesystem::remove(std::string(kStoreFileName) + left);
    std::filesystem::remove("LNACLE.DBV");
    write_file(kStoreFileName, old_store);
    write_file("LNACLE.DB1", old1);
    write_file("LNACLE.DB2", old2);
  };
  // A daughter for Adam, before Ben in the view: the records renumber.
  const std::vector<std::string> edit = {
      "add", "--name", "Oldham, Dora", "--sex",     "F",    "--father",
      "I1",  "--born", "1828",         "--born-at", "Leeds"};
  ASSERT_EQ(run_untraced(LINEACLE_EDIT_PATH, edit), 0);
  const std::string new1 = read_file("LNACLE.DB1");
  const std::string new2 = read_file("LNACLE.DB2");
  ASSERT_NE(new1, old1);

  int kills = 0, old_states = 0, stale_views = 0, new_states = 0;
  for (const char* call : {"pwrite64", "write", "fdatasync", "fsync",
                           "ftruncate", "rename", "unlink", "fcntl", "flock"}) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string("killed at ") + call + " number " +
                   std::to_string(n));
      restart();
      const int status =
          run_traced({"-f", "-qq", "-o", "/dev/null", "-e",
                      std::string("trace=") + call, "-e",
                      std::string("inject=") + call +
                          ":signal=KILL:when=" + std::to_string(n)},
                     LINEACLE_EDIT_PATH, edit);
      if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
        break;
      }
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      ++kills;
      recover_interrupted_save();
      const std::string db1 = read_file("LNACLE.DB1");
      const std::string db2 = read_file("LNACLE.DB2");
      long people = 0;
      bool stamped = false;
      {
        Store store(kStoreFileName, {.read_only = kills % 2 == 0});
        stamped = read_meta(store, kViewStampKey) == view_fingerprint(db1, db2);
        people = new_people(store);
        Statement integrity(store, "PRAGMA integrity_check");
        ASSERT_TRUE(integrity.step());
        EXPECT_EQ(integrity.text(0), "ok");
      }
      if (people == 1) {
        ++new_states;
        EXPECT_EQ(db1, new1);
        EXPECT_EQ(db2, new2);
        EXPECT_TRUE(stamped);
      } else {
        EXPECT_EQ(people, 0);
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
        // The edit again, untraced, finds the view as the store left it
        // and makes the new family.
        ASSERT_EQ(run_untraced(LINEACLE_EDIT_PATH, edit), 0);
        EXPECT_EQ(read_file("LNACLE.DB1"), new1);
        EXPECT_EQ(read_file("LNACLE.DB2"), new2);
      }
    }
  }
  RecordProperty("kills", kills);
  EXPECT_GT(kills, 10);
  EXPECT_GT(old_states, 0);
  EXPECT_GT(stale_views, 0);
  EXPECT_GT(new_states, 0);
}

}  // namespace
}  // namespace lin
