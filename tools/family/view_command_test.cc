// lineacle-view's answers: where the view stands, the view moved by
// identifier and by a name that one person has, the list for a name that
// several have, an unknown person, no store, a view changed by another
// program left as it is, and the usage errors.
#include "family/view_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/database_files.h"
#include "family/chart_view.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/store_meta.h"
#include "store/transaction.h"
#include "support/command_output.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

CommandOutput view(const std::vector<std::string>& args) {
  return capture_output([&](std::FILE* out, std::FILE* err) {
    return run_view_command(args, out, err);
  });
}

// The small Ash family in a store, its view around John.
void ash_family() {
  Store store(kStoreFileName);
  {
    Transaction tx(store);
    make_small_store(tx);
    tx.commit();
  }
  rebuild_chart_view(store, find_identifier(store, "I1"));
}

TEST(RunViewCommand, SaysWhereTheViewStandsAndMovesIt) {
  TempFolder folder;
  ash_family();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{},
       0,
       "The chart view stands around I1, Ash, John (1860-1931): 6 records "
       "of 6 of the store's 6 individuals.\n",
       ""},
      {{"--root", "I6"},
       0,
       "The chart view now stands around I6, Berg, Eva (1920-): 6 records "
       "of 6 of the store's 6 individuals.\n",
       ""},
      {{"--root=tom", "--db", "."},
       0,
       "The chart view now stands around I3, Ash, Tom (1890-): 6 records "
       "of 6 of the store's 6 individuals.\n",
       ""},
      {{"--root", "ash"},
       1,
       "",
       "lineacle-view: 3 individuals match \"ash\"; give one by "
       "identifier:\n"
       "  I1  Ash, John  b. 12 MAR 1860  d. 1931\n"
       "  I3  Ash, Tom  b. 1890\n"
       "  I4  Ash, Ann  b. 1892\n"},
      {{"--root", "I99"},
       1,
       "",
       "lineacle-view: no individual has the identifier I99 or a name that "
       "contains it\n"},
      {{"--root"}, 2, "", ""},
      {{"--root", ""}, 2, "", ""},
      {{"--rot", "I1"}, 2, "", ""},
      {{"I1"}, 2, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandOutput result = view(c.args);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
    if (c.status == 2) {
      EXPECT_NE(result.err.find("usage: lineacle-view"), std::string::npos);
    } else {
      EXPECT_EQ(result.err, c.err);
    }
  }
  Store store(kStoreFileName);
  EXPECT_EQ(read_meta(store, kViewRootKey), "I3");  // the last that moved it
}

TEST(RunViewCommand, ChangesNothingWithoutAStoreOrOverAnotherProgramsView) {
  TempFolder folder;
  CommandOutput result = view({});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "lineacle-view: LNACLE.TREE: no family store in this folder; "
            "lineacle-import FILE.ged makes one\n");
  EXPECT_FALSE(std::filesystem::exists(kStoreFileName));

  ash_family();
  std::string changed = read_file(kIndividualsFileName);
  changed[5] = 'Q';
  write_file(kIndividualsFileName, changed);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"--root", "I6"}}) {
    result = view(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "lineacle-view: " + changed_view_message() + "\n");
    EXPECT_EQ(read_file(kIndividualsFileName), changed);
  }
  result = view({"--db", "no-such-folder"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "lineacle-view: --db no-such-folder: No such file or directory\n");
}

}  // namespace
}  // namespace lin
