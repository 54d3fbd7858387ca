// lineacle-report relations with and without --full, on the sample family.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/keys.h"
#include "db/database.h"
#include "relate/relationship_search.h"
#include "report_cli/batch_platform.h"
#include "report_cli/report_command.h"
#include "state.h"
#include "support/command_output.h"
#include "support/sample_family.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

constexpr const char* kDate = "12-22-2026";

using Output = CommandOutput;

struct RelationsCommandTest : testing::Test {
  TempFolder folder;

  void SetUp() override {
    write_sample_family();
  }

  Output command(const std::vector<std::string>& args) {
    BatchPlatform batch;
    batch.date = kDate;
    return capture_output([&](std::FILE* out, std::FILE* err) {
      return run_report_command(batch, args, out, err);
    });
  }

  // The chart module's relationship report for FIRST and SECOND, as the
  // report file receives it.
  std::string exact_report(int first, int second) {
    ScriptedPlatform fake;
    fake.date = kDate;
    fake.keys({kEsc});
    State s(fake);
    load_database(s);
    s.settings.pause_on = "N";
    s.settings.report_file_on = "Y";
    s.report_file.open_output("exact.txt");
    s.settings.selected_person = first;
    s.settings.second_person = second;
    relationship_search(s);
    s.report_file.close();
    return read_file("exact.txt");
  }
};

TEST_F(RelationsCommandTest, WithoutFullTheReportIsTheChartModulesToTheByte) {
  // Half-siblings, a couple of second cousins, a man married twice and his
  // wives and children, three times married Philippa, third cousins, a
  // pedigree with two lines meeting, the founder ten generations up.
  const int people[] = {1,   41,  42,  67,  73,  81,  83, 96,
                        121, 124, 128, 133, 152, 156, 158};
  int differ_with_full = 0;
  for (int first : people) {
    for (int second : people) {
      SCOPED_TRACE(std::to_string(first) + " and " + std::to_string(second));
      const std::string a = std::to_string(first), b = std::to_string(second);
      Output plain = command({"relations", a, b, "--crlf"});
      std::string expected = exact_report(first, second);
      if (expected.empty()) {
        // The chart module refuses the same individual twice: so does the
        // command.
        EXPECT_EQ(plain.status, 1);
        EXPECT_EQ(plain.out, "");
        continue;
      }
      EXPECT_EQ(plain.status, 0) << plain.err;
      EXPECT_EQ(plain.out, expected);
      if (command({"relations", a, b, "--crlf", "--full"}).out != expected) {
        ++differ_with_full;
      }
    }
  }
  // The full search answers some of these pairs otherwise.
  EXPECT_GT(differ_with_full, 10);
}

TEST_F(RelationsCommandTest, FullAndAllReplaceOnlyTheRelationLines) {
  Output plain = command({"relations", "158", "1"});
  Output full = command({"relations", "158", "1", "--full"});
  Output all = command({"relations", "159", "124", "--all"});
  ASSERT_EQ(full.status, 0) << full.err;
  ASSERT_EQ(all.status, 0) << all.err;
  const std::vector<std::string> plain_lines = lines_of(plain.out);
  const std::vector<std::string> full_lines = lines_of(full.out);
  ASSERT_EQ(plain_lines.size(), 6u);
  ASSERT_EQ(full_lines.size(), 7u);
  // The heading stays.
  EXPECT_EQ(
      std::vector<std::string>(full_lines.begin(), full_lines.begin() + 4),
      std::vector<std::string>(plain_lines.begin(), plain_lines.begin() + 4));
  EXPECT_EQ(plain_lines[4],
            "Tumbleston, Bertram and Ashgrove, Tobias are not related");
  EXPECT_EQ(full_lines[4],
            "Tumbleston, Bertram is Ashgrove, Tobias's "
            "Great-Great-Great-Great-Great-Great-Great-Grand Son");
  EXPECT_EQ(full_lines[6], " ");
  const std::vector<std::string> all_lines = lines_of(all.out);
  ASSERT_EQ(all_lines.size(), 8u);
  EXPECT_EQ(all_lines[6],
            "Tumbleston, Keziah is also Tumbleston, Clement's "
            "Second Cousin Twice Removed");
}

TEST_F(RelationsCommandTest, AllListsOnlyRelationsOfTheirOwn) {
  // Clement married his second cousin Greer; their son Ambrose's children
  // are Bertram and Keziah. Tobias, the founder, is the ancestor of both
  // Clement and Greer, and married.
  struct Case {
    const char* what;
    std::string first, second;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a granddaughter, and her grandmother's second cousin, but not the "
       "granddaughter-in-law through his wife",
       "159",
       "124",
       {"Tumbleston, Keziah is Tumbleston, Clement's Grand Daughter",
        "Tumbleston, Clement is Tumbleston, Keziah's Grand Father",
        "Tumbleston, Keziah is also Tumbleston, Clement's Second Cousin Twice "
        "Removed",
        " "}},
      {"the same from his side",
       "124",
       "159",
       {"Tumbleston, Clement is Tumbleston, Keziah's Grand Father",
        "Tumbleston, Keziah is Tumbleston, Clement's Grand Daughter",
        "Tumbleston, Clement is also Tumbleston, Keziah's Second Cousin Twice "
        "Removed",
        " "}},
      {"a brother and sister are not cousins through their cousin parents",
       "158",
       "159",
       {"Tumbleston, Bertram is Tumbleston, Keziah's Brother",
        "Tumbleston, Keziah is Tumbleston, Bertram's Sister", " "}},
      {"nor are father and daughter",
       "148",
       "159",
       {"Tumbleston, Ambrose is Tumbleston, Keziah's Father",
        "Tumbleston, Keziah is Tumbleston, Ambrose's Daughter", " "}},
      {"a forefather is no forefather-in-law through his wife",
       "1",
       "158",
       {"Ashgrove, Tobias is Tumbleston, Bertram's "
        "Great-Great-Great-Great-Great-Great-Great-Grand Father",
        "Tumbleston, Bertram is Ashgrove, Tobias's "
        "Great-Great-Great-Great-Great-Great-Great-Grand Son",
        " "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Output got = command({"relations", c.first, c.second, "--all"});
    ASSERT_EQ(got.status, 0) << got.err;
    const std::vector<std::string> lines = lines_of(got.out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()),
              c.lines);
  }
}

TEST_F(RelationsCommandTest, FullIsForRelationsOnly) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"pedigree", "152", "--full"}, 2, "--full and --all are for relations"},
      {{"scan", "Ash", "--all"}, 2, "--full and --all are for relations"},
      {{"relations", "41", "42", "--full"}, 1, "the same individual twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    Output got = command(c.args);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.out, "");
    EXPECT_NE(got.err.find(c.message), std::string::npos) << got.err;
  }
  Output help = command({"--help"});
  EXPECT_NE(help.out.find("--full"), std::string::npos);
  EXPECT_NE(help.out.find("--all"), std::string::npos);
}

}  // namespace
}  // namespace lin
