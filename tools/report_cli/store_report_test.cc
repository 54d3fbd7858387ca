// The reports over the whole family store: two tenth cousins among a few
// thousand people, related only through ancestors the chart view does not
// hold, asked for by identifier, name and view record number; names that
// several contain refused with the list; the scan of every individual's
// names, case and accents ignored; lineacle-report asking the store only
// its own questions, and only when there is one.
#include "report_cli/store_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "console/program_launcher.h"
#include "report_cli/batch_platform.h"
#include "report_cli/report_command.h"
#include "state.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/transaction.h"
#include "store/view_map.h"
#include "support/command_output.h"
#include "support/lineage_tree.h"
#include "support/sample_family.h"
#include "support/scripted_platform.h"
#include "support/small_store.h"
#include "support/temp_folder.h"
#include "text/folded_name.h"

namespace lin {
namespace {

struct StoreReportTest : testing::Test {
  TempFolder folder;
  Store store{kStoreFileName};

  // Gideon Dunmore and Marta Quillon's two sons, and ten generations below
  // each, every one married to someone from outside: Łucja Zielińska (I7001)
  // at the end of one line, Björn Öberg (I7002) of the other.
  void SetUp() override {
    Transaction tx(store);
    generate_lineage_tree(tx, 3000);
    const RecordId gideon = add_test_person(
        tx, {.given = "Gideon", .surname = "Dunmore", .sex = "M"});
    const RecordId marta = add_test_person(
        tx, {.given = "Marta", .surname = "Quillon", .sex = "F"});
    RecordId ends[2] = {0, 0};
    for (int line = 0; line < 2; ++line) {
      RecordId parent = add_test_person(
          tx, {.given = "Son", .surname = "Dunmore", .sex = "M"});
      add_test_family(tx,
                      {.husband = gideon, .wife = marta, .children = {parent}});
      for (int generation = 2; generation <= 11; ++generation) {
        TestPerson child{.given = "Child", .surname = "Dunmore", .sex = "M"};
        if (generation == 11) {
          child = line == 0 ? TestPerson{.xref = "I7001",
                                         .given = "Łucja",
                                         .surname = "Zielińska",
                                         .sex = "F",
                                         .birth_date = "ABT 1900"}
                            : TestPerson{.xref = "I7002",
                                         .given = "Björn",
                                         .surname = "Öberg",
                                         .sex = "M",
                                         .birth_date = "3 MAY 1898",
                                         .death_date = "1950"};
        }
        const RecordId c = add_test_person(tx, child);
        const RecordId wife = add_test_person(
            tx, {.given = "Wife", .surname = "Outsider", .sex = "F"});
        add_test_family(tx, {.husband = parent, .wife = wife, .children = {c}});
        parent = c;
      }
      ends[line] = parent;
    }
    // Names folded as an import folds them: case and accents away.
    for (RecordId end : ends) {
      StoreRecord r = *read_record(store, end);
      r.names[0].folded =
          folded_name(r.names[0].surname + ", " + r.names[0].given);
      write_record(tx, r);
    }
    // The view's first record is Łucja; it holds none of the Dunmores.
    write_view_map(tx, {ends[0]});
    tx.commit();
  }

  // What a report writes to the report file, and its status and messages.
  template <typename Report>
  CommandOutput report(Report run, bool dates = false, bool ids = false) {
    return capture_output([&](std::FILE* out, std::FILE* err) {
      ScriptedPlatform fake;
      fake.date = "12-22-2026";
      State s(fake);
      s.settings.pause_on = "N";
      s.settings.dates_on = dates ? "Y" : "N";
      s.settings.ids_on = ids ? "Y" : "N";
      s.settings.report_file_on = "Y";
      s.report_file.attach(out, "standard output");
      const int status = run(s, err);
      s.report_file.flush();
      return status;
    });
  }
  CommandOutput relations(const std::string& a, const std::string& b,
                          bool all = false) {
    return report([&](State& s, std::FILE* err) {
      return store_relations_report(s, store, a, b, all, err);
    });
  }
};

TEST_F(StoreReportTest, TenthCousinsByIdentifierNameAndViewRecord) {
  const std::vector<std::string> expected = {
      "======================================================================="
      " 12-22-26",
      std::string(24, ' ') + "RELATIONSHIPS to Zielinska, Lucja",
      "======================================================================"
      "==========",
      "",
      "Zielinska, Lucja is \x99"
      "berg, Bj\x94rn's Tenth Cousin ",
      "\x99"
      "berg, Bj\x94rn is Zielinska, Lucja's Tenth Cousin ",
      " ",
  };
  struct Case {
    const char* what;
    std::string first, second;
  };
  const Case cases[] = {
      {"identifiers", "@I7001@", "I7002"},
      {"names, without their accents and in any case", "zielinska", "ÖBERG"},
      {"the view's record and a whole name", "1", "Öberg, Björn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandOutput got = relations(c.first, c.second);
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(lines_of(got.out), expected);
  }
}

TEST_F(StoreReportTest, TheHeadingTakesDatesAndIdentifiersWhenAsked) {
  const CommandOutput got = report(
      [&](State& s, std::FILE* err) {
        return store_relations_report(s, store, "I7002", "I7001", false, err);
      },
      true, true);
  ASSERT_EQ(got.status, 0) << got.err;
  const std::vector<std::string> lines = lines_of(got.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], std::string(20, ' ') +
                          "RELATIONSHIPS to \x99"
                          "berg, Bj\x94rn  (ID=I7002)");
  EXPECT_EQ(lines[2], std::string(30, ' ') + "(b.3 MAY 1898 d.1950)");
}

TEST_F(StoreReportTest, RefusesWhatNamesNoOneSeveralOrOneTwice) {
  struct Case {
    const char* what;
    std::string first, second;
    std::vector<std::string> message;  // the first lines of it
  };
  const Case cases[] = {
      {"a name several contain",
       "Gideon",
       "Dunmore",
       {"lineacle-report: 21 individuals match \"Dunmore\"; give one by "
        "identifier:"}},
      {"no such identifier",
       "@I99999@",
       "I7001",
       {"lineacle-report: no individual has the identifier @I99999@"}},
      {"a source's identifier is no individual",
       "@S1@",
       "I7001",
       {"lineacle-report: no individual has the identifier @S1@"}},
      {"no such name",
       "Nobody Here",
       "I7001",
       {"lineacle-report: no individual has the identifier Nobody Here or a "
        "name that contains it"}},
      {"a record the view does not hold",
       "2",
       "I7001",
       {"lineacle-report: the chart view has no individual record 2; give "
        "the person by identifier or name"}},
      {"one individual twice",
       "1",
       "I7001",
       {"lineacle-report: the same individual twice"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandOutput got = relations(c.first, c.second);
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.out, "");
    const std::vector<std::string> lines = lines_of(got.err);
    ASSERT_GE(lines.size(), c.message.size()) << got.err;
    EXPECT_EQ(std::vector<std::string>(lines.begin(),
                                       lines.begin() + c.message.size()),
              c.message);
  }
  // The list names each by identifier, in full, with the dates.
  const CommandOutput several = relations("Dunmore", "I7001");
  EXPECT_NE(several.err.find("\n  I"), std::string::npos) << several.err;
  EXPECT_NE(several.err.find("  Dunmore, Gideon\n"), std::string::npos);
}

TEST_F(StoreReportTest, ScansEveryIndividualsNamesWithoutCaseOrAccents) {
  for (const std::string text : {"zielinsk", "ZIELIŃSK"}) {
    SCOPED_TRACE(text);
    const CommandOutput got = report([&](State& s, std::FILE*) {
      store_name_scan(s, store, text);
      return 0;
    });
    const std::vector<std::string> lines = lines_of(got.out);
    ASSERT_EQ(lines.size(), 5u) << got.out;
    EXPECT_NE(lines[1].find("NAMES Containing '"), std::string::npos);
    EXPECT_EQ(lines[4], "I7001     Zielinska, Lucja  abt 1900-");
  }
  // Björn is found through either letter of the two.
  for (const std::string text : {"Öberg", "OBERG"}) {
    SCOPED_TRACE(text);
    const CommandOutput got = report([&](State& s, std::FILE*) {
      store_name_scan(s, store, text);
      return 0;
    });
    const std::vector<std::string> lines = lines_of(got.out);
    ASSERT_EQ(lines.size(), 5u) << got.out;
    EXPECT_EQ(lines[4],
              "I7002     \x99"
              "berg, Bj\x94rn  1898-1950");
  }
  // Every individual a name holds once, in the store's order.
  const CommandOutput many = report([&](State& s, std::FILE*) {
    store_name_scan(s, store, "dunmore");
    return 0;
  });
  const std::vector<std::string> lines = lines_of(many.out);
  ASSERT_EQ(lines.size(), 4u + 21u);
  EXPECT_EQ(lines[4].substr(10), "Dunmore, Gideon");
}

// The programs as a user runs them: lineacle-report hands scan and
// relations --full/--all to lineacle-report-tree when the folder holds a
// store, and answers everything else from the chart view as it always has.
TEST_F(StoreReportTest, LineacleReportAsksTheStoreOnlyItsOwnQuestions) {
  write_sample_family();
  std::filesystem::create_directory("plain");
  std::filesystem::current_path("plain");
  write_sample_family();
  std::filesystem::current_path("..");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string line;  // a line of the store's answer; "" for the view's
  } cases[] = {
      {"the scan",
       {"scan", "zielinsk"},
       "I7001     Zielinska, Lucja  abt 1900-"},
      {"relations --full",
       {"relations", "I7001", "oberg", "--full"},
       "Zielinska, Lucja is \x99"
       "berg, Bj\x94rn's Tenth Cousin "},
      {"relations --all by view record",
       {"relations", "1", "I7002", "--all", "--crlf"},
       "Zielinska, Lucja is \x99"
       "berg, Bj\x94rn's Tenth Cousin "},
      {"relations without --full", {"relations", "152", "3"}, ""},
      {"a chart", {"pedigree", "152", "--dates"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun run = run_program_beside("lineacle-report", c.args);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    std::vector<std::string> view_args = c.args;
    view_args.insert(view_args.end(), {"--db", "plain"});
    const ProgramRun view = run_program_beside("lineacle-report", view_args);
    if (c.line.empty()) {
      EXPECT_EQ(run.output, view.output);
    } else {
      const std::vector<std::string> lines = lines_of(run.output);
      EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end())
          << run.output;
      EXPECT_NE(run.output, view.output);
    }
    const bool crlf =
        std::find(c.args.begin(), c.args.end(), "--crlf") != c.args.end();
    EXPECT_EQ(run.output.find("\r\n") != std::string::npos, crlf);
  }
  // Called with streams of its own, lineacle-report passes the answer on.
  const CommandOutput scan = capture_output([](std::FILE* out, std::FILE* err) {
    BatchPlatform batch;
    return run_report_command(batch, {"scan", "ÖBERG"}, out, err);
  });
  EXPECT_EQ(scan.status, 0) << scan.err;
  EXPECT_NE(scan.out.find("I7002     \x99"), std::string::npos) << scan.out;
  // The store's program answers no chart of the view.
  const ProgramRun chart =
      run_program_beside("lineacle-report-tree", {"pedigree", "152"});
  EXPECT_EQ(chart.status, 2);
  EXPECT_EQ(chart.output, "");
}

TEST_F(StoreReportTest, ADamagedStoreIsRefusedAndTheViewStillAnswers) {
  std::filesystem::create_directory("bad");
  std::filesystem::current_path("bad");
  write_sample_family();
  write_file(kStoreFileName, std::string(4096, 'x'));
  std::filesystem::current_path("..");
  const ProgramRun scan =
      run_program_beside("lineacle-report", {"scan", "ash", "--db", "bad"});
  EXPECT_EQ(scan.status, 1);
  EXPECT_EQ(scan.output, "");
  ASSERT_EQ(lines_of(scan.errors).size(), 1u) << scan.errors;
  EXPECT_TRUE(scan.errors.starts_with("lineacle-report: bad/LNACLE.TREE: "))
      << scan.errors;
  const ProgramRun chart = run_program_beside(
      "lineacle-report", {"relations", "152", "3", "--db", "bad"});
  EXPECT_EQ(chart.status, 0) << chart.errors;
  EXPECT_NE(chart.output.find("RELATIONSHIPS"), std::string::npos);
}

}  // namespace
}  // namespace lin
