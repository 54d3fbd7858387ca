// MAINTENANCE's VIEW: the view moved around a person found by name over the
// store, the list for a name several have, a folder of chart files alone
// given its store first; and LNACLE's start rebuilding a stale view and
// keeping one changed by another program.
#include "main_menu/view_from_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/keys.h"
#include "db/database_files.h"
#include "view/view_command.h"
#include "main_menu/main_menu.h"
#include "state.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/store_meta.h"
#include "store/transaction.h"
#include "store/view_stamp.h"
#include "support/command_output.h"
#include "support/sample_family.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

struct ViewFromMenuTest : testing::Test {
  TempFolder folder;
  ScriptedPlatform fake;
  State s{fake};

  void ash_family() {
    Store store(kStoreFileName);
    {
      Transaction tx(store);
      make_small_store(tx);
      tx.commit();
    }
    const CommandOutput made =
        capture_output([](std::FILE* out, std::FILE* err) {
          return run_view_command({"--root", "I1"}, out, err);
        });
    ASSERT_EQ(made.status, 0) << made.err;
  }

  void run(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) fake.keys({key});
    try {
      main_menu(s);
    } catch (const KeysExhausted&) {
    }
  }

  std::vector<std::string> typed(const std::string& text) {
    std::vector<std::string> keys;
    for (char c : text) keys.push_back(std::string(1, c));
    keys.push_back(kEnter);
    return keys;
  }
};

TEST_F(ViewFromMenuTest, MovesTheViewAroundOneOrListsTheMany) {
  ash_family();
  std::vector<std::string> keys = {"M", "V"};
  for (const std::string& k : typed("berg, eva")) keys.push_back(k);
  run(keys);
  EXPECT_EQ(row_text(s, 7),
            padded(" The chart view now stands around I6, Berg, Eva (1920-): "
                   "6 records of 6 of the"));
  EXPECT_EQ(row_text(s, 8), padded(" store's 6 individuals."));
  Store store(kStoreFileName);
  EXPECT_EQ(read_meta(store, kViewRootKey), "I6");

  keys = {"M", "V"};
  for (const std::string& k : typed("ash")) keys.push_back(k);
  run(keys);
  EXPECT_EQ(row_text(s, 7),
            padded(" 3 individuals match \"ash\"; give one by identifier:"));
  EXPECT_EQ(row_text(s, 8), padded("   I1  Ash, John  b. 12 MAR 1860  d. 1931"));
  EXPECT_EQ(row_text(s, 10), padded("   I4  Ash, Ann  b. 1892"));
  EXPECT_EQ(read_meta(store, kViewRootKey), "I6");
}

TEST_F(ViewFromMenuTest, AFolderOfChartFilesGetsItsStoreFirst) {
  const SampleDatabase sample = write_sample_family();
  std::vector<std::string> keys = {"M", "V"};
  for (const std::string& k : typed("I40")) keys.push_back(k);
  run(keys);
  EXPECT_EQ(row_text(s, 7).substr(0, 60),
            " LNACLE.TREE: the family store was made from LNACLE.DB1 and ");
  EXPECT_TRUE(std::filesystem::exists(kStoreFileName));
  Store store(kStoreFileName);
  EXPECT_EQ(read_meta(store, kViewRootKey), "I40");
}

TEST_F(ViewFromMenuTest, TheStartRebuildsAStaleViewAndKeepsAChangedOne) {
  ash_family();
  const std::string individuals = read_file(kIndividualsFileName);
  std::string changed = individuals;
  changed[0] = 'X';
  // Written by the store, which did not commit: rebuilt.
  write_file(kIndividualsFileName, changed);
  write_file(kViewPendingFileName,
             view_fingerprint(changed, read_file(kPlaceFileName)) + "\n");
  run({});
  EXPECT_EQ(row_text(s, 25),
            padded("Chart view REBUILT from the family store ... Press [Esc] "
                   "to continue"));
  EXPECT_EQ(read_file(kIndividualsFileName), individuals);
  // Changed by another program: kept.
  write_file(kIndividualsFileName, changed);
  run({});
  EXPECT_EQ(row_text(s, 25),
            padded("Chart files CHANGED elsewhere; kept as they are ... Press "
                   "[Esc] to continue"));
  EXPECT_EQ(read_file(kIndividualsFileName), changed);
}

}  // namespace
}  // namespace lin
