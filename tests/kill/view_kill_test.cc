// A view change of lineacle-view killed at each of its writes, syncs,
// truncations, renames, unlinks and locks, one run per call: what the next
// program does first (settle_chart_view) leaves the view the store stands
// behind, around the old root or the new, with the store's stamp, and
// never takes the killed program's view for another program's.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/database_files.h"
#include "view/chart_view.h"
#include "gedcom/gedcom_test_support.h"
#include "gedcom/import.h"
#include "store/record_io.h"
#include "store/statement.h"
#include "store/store.h"
#include "store/store_meta.h"
#include "store/view_stamp.h"
#include "support/temp_folder.h"
#include "traced_run.h"

namespace lin {
namespace {

// Runs lineacle-view ARGS under strace with STRACE_ARGS; the wait status.
int run_traced_view(const std::vector<std::string>& strace_args,
                    const std::vector<std::string>& args) {
  return run_traced(strace_args, LINEACLE_VIEW_PATH, args);
}

TEST(ViewChangeKilledAtEveryCall, LeavesTheOldViewOrTheNewOnceTheNextProgramOpens) {
  ASSERT_TRUE(std::filesystem::exists(LINEACLE_STRACE_PATH))
      << "the kill-point test needs strace (Debian package strace)";
  TempFolder folder;
  // 1,021 people: the view around one end differs from the other's.
  write_file("ladder.ged",
             "0 HEAD\n1 CHAR UTF-8\n" + ladder_gedcom(340) + "0 TRLR\n");
  ImportOptions options;
  options.gedcom_path = "ladder.ged";
  options.root = "A-1";
  ASSERT_EQ(import_gedcom(options).outcome, ImportOutcome::kImported);
  auto view = [](const char* root) {
    return run_traced_view({"-qq", "-o", "/dev/null", "-e", "trace=none"},
                           {"--root", root});
  };
  ASSERT_EQ(view("W339"), 0);
  const std::string new1 = read_file(kIndividualsFileName);
  const std::string new2 = read_file(kPlaceFileName);
  ASSERT_EQ(view("A-1"), 0);
  const std::string old1 = read_file(kIndividualsFileName);
  const std::string old2 = read_file(kPlaceFileName);
  ASSERT_NE(old1, new1);
  const std::string old_store = read_file(kStoreFileName);
  auto restart = [&] {
    for (const char* left : {"-wal", "-shm", "-journal"}) {
      std::filesystem::remove(std::string(kStoreFileName) + left);
    }
    std::filesystem::remove(kViewPendingFileName);
    write_file(kStoreFileName, old_store);
    write_file(kIndividualsFileName, old1);
    write_file(kPlaceFileName, old2);
  };

  int kills = 0, old_views = 0, rebuilt_views = 0, new_views = 0;
  for (const char* call : {"pwrite64", "write", "fdatasync", "fsync",
                           "ftruncate", "rename", "unlink", "fcntl"}) {
    // SQLite takes and drops its locks some hundred times a save, and
    // writes its pages in runs: every third of those is a kill point, and
    // every other call, where one step ends and the next begins.
    const std::string name = call;
    const int stride = name == "fcntl" || name == "pwrite64" ? 3 : 1;
    for (int n = 1;; n += stride) {
      SCOPED_TRACE(std::string("killed at ") + call + " number " +
                   std::to_string(n));
      restart();
      const int status = run_traced_view(
          {"-f", "-qq", "-o", "/dev/null", "-e", std::string("trace=") + call,
           "-e",
           std::string("inject=") + call + ":signal=KILL:when=" +
               std::to_string(n)},
          {"--root", "W339"});
      if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
        break;
      }
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      ++kills;
      // What the next program does first.
      Store store(kStoreFileName);
      const SettledView settled = settle_chart_view(store);
      ASSERT_NE(settled.state, ViewState::kChangedElsewhere);
      const std::string db1 = read_file(kIndividualsFileName);
      const std::string db2 = read_file(kPlaceFileName);
      EXPECT_EQ(read_meta(store, kViewStampKey), view_fingerprint(db1, db2));
      EXPECT_FALSE(std::filesystem::exists(kViewPendingFileName));
      const std::optional<std::string> root = read_meta(store, kViewRootKey);
      if (root == "W339") {
        ++new_views;
        EXPECT_EQ(db1, new1);
        EXPECT_EQ(db2, new2);
        EXPECT_EQ(settled.state, ViewState::kCurrent);
      } else {
        EXPECT_EQ(root, "A-1");
        EXPECT_EQ(db1, old1);
        EXPECT_EQ(db2, old2);
        ++(settled.state == ViewState::kStale ? rebuilt_views : old_views);
      }
      Statement integrity(store, "PRAGMA integrity_check");
      ASSERT_TRUE(integrity.step());
      EXPECT_EQ(integrity.text(0), "ok");
    }
  }
  RecordProperty("kills", kills);
  EXPECT_GT(kills, 10);
  EXPECT_GT(old_views, 0);
  EXPECT_GT(rebuilt_views, 0);
  EXPECT_GT(new_views, 0);
}

}  // namespace
}  // namespace lin
