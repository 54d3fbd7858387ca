// lineacle-view's answers: where the view stands, the view moved by
// identifier and by a name that one person has, the list for a name that
// several have, an unknown person, no store, a view changed by another
// program left as it is, and the usage errors.
#include "view/view_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/database_files.h"
#include "db/person_record.h"
#include "report_cli/store_people.h"
#include "store/view_map.h"
#include "view/chart_view.h"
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
  // Chart files alone: a reader is told, the first writer makes the store.
  std::filesystem::remove(kStoreFileName);
  result = view({});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "lineacle-view: LNACLE.TREE: no family store in this folder yet, "
            "only the chart files; lineacle-view --root PERSON makes it from "
            "them\n");
  EXPECT_FALSE(std::filesystem::exists(kStoreFileName));
  result = view({"--root", "1"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("LNACLE.TREE: the family store was made from "
                            "LNACLE.DB1 and LNACLE.DB2 (6 individuals"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.out.find("now stands around I1, Ash, John (1860-1931): 6 "
                            "records"),
            std::string::npos)
      << result.out;

  result = view({"--db", "no-such-folder"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "lineacle-view: --db no-such-folder: No such file or directory\n");
}

// A record of the view re-encoded with FIELDS changed by EDIT, as an older
// editor would write it.
void edit_record(int number, void (*edit)(PersonFields&)) {
  std::string individuals = read_file(kIndividualsFileName);
  const std::size_t at = static_cast<std::size_t>(number - 1) * 82;
  PersonFields f =
      decode_person_fields(PersonRecord(individuals.substr(at, 82)));
  edit(f);
  individuals.replace(at, 82, encode_person_record(f));
  write_file(kIndividualsFileName, individuals);
}

TEST(RunViewCommand, TakesAnotherProgramsFieldChangesAndRefusesTheRest) {
  TempFolder folder;
  ash_family();
  EXPECT_EQ(view({"--take"}).out,
            "LNACLE.DB1 and LNACLE.DB2 are the view the store wrote: there is "
            "nothing to take.\n");

  // Tom's name and birth changed in place: taken, and the files are then
  // the store's view.
  Store store(kStoreFileName);
  const int tom = view_records_of(store, find_identifier(store, "I3")).at(0);
  edit_record(tom, [](PersonFields& f) {
    f.name = "Ash, Thomas";
    f.birth_date = "3Mar1891";
  });
  const std::string edited = read_file(kIndividualsFileName);
  CommandOutput result = view({"--take"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "Taken into the store (MAINTENANCE's UNDO takes it back):\n"
            "  I3 Ash, Tom: name Ash, Tom, now Ash, Thomas; born 1890, now "
            "3Mar1891\n");
  EXPECT_EQ(read_file(kIndividualsFileName), edited);
  EXPECT_EQ(chart_view_state(store), ViewState::kCurrent);
  const std::optional<StorePerson> p =
      read_store_person(store, find_identifier(store, "I3"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->name, "Ash, Thomas");
  EXPECT_EQ(p->birth, "3 MAR 1891");

  // A changed parent, and a record removed: nothing taken, nothing written.
  edit_record(tom, [](PersonFields& f) { f.father = 0; });
  const std::string orphaned = read_file(kIndividualsFileName);
  result = view({"--take"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("Ash, Thomas): its parents changed"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(read_file(kIndividualsFileName), orphaned);
  write_file(kIndividualsFileName, orphaned.substr(0, orphaned.size() - 82));
  result = view({"--take"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("the files hold 5 records where the view the "
                            "store wrote held 6"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(view({"--take", "--root", "I1"}).status, 2);
}

}  // namespace
}  // namespace lin
