// lineacle-report against the chart module itself: for every chart, a user
// session in the module with the report file open and the command line with
// the same settings must give the same bytes.
#include "report_cli/report_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "report_cli/batch_platform.h"
#include "sample/sample_source.h"
#include "shell/start_up.h"
#include "state.h"
#include "support/person_records.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

std::string contents(std::FILE* f) {
  std::string out;
  std::rewind(f);
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  return out;
}

struct Output {
  int status = -1;
  std::string out;
  std::string err;
};

struct ReportCommandTest : testing::Test {
  TempFolder folder;

  void SetUp() override {
    write_sample_database(
        build_sample_database(read_file(LINEACLE_SAMPLE_SOURCE), "sample_family.txt"), ".");
  }

  Output command(const std::vector<std::string>& args) {
    BatchPlatform batch;
    batch.date = "12-22-2026";
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Output o;
    o.status = run_report_command(batch, args, out, err);
    o.out = contents(out);
    o.err = contents(err);
    std::fclose(out);
    std::fclose(err);
    return o;
  }

  // A whole session of the chart module: the report file opened, the
  // waiting message off, then KEYS, then QUIT and YES.
  std::string module_session(const std::vector<std::string>& keys,
                             bool printer = false) {
    std::filesystem::remove("LNACLE.RPT");
    std::filesystem::remove("LNACLE.PRN");
    ScriptedPlatform fake;
    fake.date = "12-22-2026";
    // OPTIONS: DISKETTE OPEN, WAITING NO, maybe PRINTER YES.
    fake.keys({"O", "D", "O", "Q", "W", "N"});
    if (printer) fake.keys({"P", "Y"});
    fake.keys({"Q"});
    for (const auto& k : keys) fake.keys({k});
    fake.keys({"Q", "Y"});
    State s(fake);
    try {
      start_up(s);
    } catch (const ProgramStarted& started) {
      EXPECT_EQ(started.name, "LNACLE");
    }
    EXPECT_EQ(fake.keys_left(), 0u);
    return read_file("LNACLE.RPT");
  }
};

// Types TEXT as single keys.
std::vector<std::string> typed(const std::string& text) {
  std::vector<std::string> keys;
  for (char c : text) keys.push_back(std::string(1, c));
  return keys;
}

TEST_F(ReportCommandTest, EveryChartMatchesTheReportFileOfTheChartModule) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::vector<std::string> args;
  };
  auto select = [](const std::string& number) {
    std::vector<std::string> keys{"S"};
    for (auto& k : typed(number)) keys.push_back(k);
    keys.push_back(kEnter);
    keys.push_back(kSpace);
    return keys;
  };
  auto join = [](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const std::vector<std::string> esc{kEsc}, quit{"Q"}, run{"R"};
  Case cases[] = {
      {"pedigree with dates, IDs and 5 generations",
       join({{"P"},
             select("152"),
             {"G", "5", kEnter, "D", "Y", "I", "Y"},
             run,
             esc,
             quit}),
       {"pedigree", "152", "--generations", "5", "--dates", "--ids"}},
      {"pedigree of 2 generations",
       join({{"P"}, select("152"), {"G", "2", kEnter}, run, esc, quit}),
       {"pedigree", "152", "--generations", "2"}},
      {"ancestors of 11 generations with dates",
       join({{"A"},
             select("152"),
             {"G", "1", "1", kEnter, "D", "Y"},
             run,
             esc,
             quit}),
       {"ancestors", "152", "--generations", "11", "--dates"}},
      {"descendants with dates and IDs",
       join({{"D"}, select("1"), {"D", "Y", "I", "Y"}, run, esc, quit}),
       {"descendants", "1", "--dates", "--ids"}},
      {"family of ten children",
       join({{"F"}, select("33"), run, esc, quit}),
       {"family", "33"}},
      {"family of a further marriage",
       join({{"F"}, select("42"), run, esc, quit}),
       {"family", "42"}},
      {"scan",
       join({{"S", "S"}, typed("Ash"), {kEnter}, run, esc, quit}),
       {"scan", "Ash"}},
      {"relations",
       join({{"R", "S", "1"},
             typed("152"),
             {kEnter, kSpace, "2"},
             typed("156"),
             {kEnter, kSpace, "Q"},
             run,
             esc,
             quit}),
       {"relations", "152", "156"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string expected = module_session(c.keys);
    ASSERT_GT(expected.size(), 200u) << "the module produced no report";
    std::vector<std::string> args = c.args;
    args.push_back("--crlf");
    Output got = command(args);
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.out, expected);
  }
}

TEST_F(ReportCommandTest, PrinterStreamMatchesTheChartModule) {
  std::string report =
      module_session({"P", "S", "1", "5", "2", kEnter, kSpace, "R", kEsc, "Q"},
                     /*printer=*/true);
  std::string printed = read_file("LNACLE.PRN");
  ASSERT_FALSE(printed.empty());
  Output got = command({"pedigree", "152", "--printer", "copy.prn", "--crlf"});
  EXPECT_EQ(got.status, 0) << got.err;
  EXPECT_EQ(got.out, report);
  EXPECT_EQ(read_file("copy.prn"), printed);
}

TEST_F(ReportCommandTest, LinesEndWithLineFeedsUnlessAskedForCrLf) {
  Output lf = command({"scan", "Ashgrove, Elias"});
  Output crlf = command({"scan", "Ashgrove, Elias", "--crlf"});
  ASSERT_EQ(lf.status, 0);
  EXPECT_EQ(lf.out.find('\r'), std::string::npos);
  std::string converted;
  for (char ch : lf.out) {
    if (ch == '\n') converted += '\r';
    converted += ch;
  }
  EXPECT_EQ(converted, crlf.out);
}

TEST_F(ReportCommandTest, NamesThatPickNobodyOrSeveralFailWithoutAReport) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {"several names", {"pedigree", "Ashgrove"}, 1, "give one by number"},
      {"no name", {"pedigree", "Zzyzx"}, 1, "no individual's name contains"},
      {"number too big", {"family", "998"}, 1, "no individual number 998"},
      {"same person twice",
       {"relations", "41", "Stavely, Linus"},
       1,
       "same individual"},
      {"both records of a person married twice",
       {"relations", "41", "42"},
       1,
       "same individual"},
      {"unknown chart", {"pedigre", "152"}, 2, "unknown chart"},
      {"missing person", {"ancestors"}, 2, "takes one individual"},
      {"bad generations",
       {"pedigree", "152", "--generations", "x"},
       2,
       "--generations"},
      {"unknown option", {"pedigree", "152", "--colour"}, 2, "unknown option"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Output got = command(c.args);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.out, "");
    EXPECT_NE(got.err.find(c.message), std::string::npos) << got.err;
  }
  Output several = command({"pedigree", "Ashgrove"});
  EXPECT_NE(several.err.find("  152  Ashgrove, Elias"), std::string::npos)
      << several.err;
}

TEST_F(ReportCommandTest, AFurtherMarriageRecordIsNotASecondCandidate) {
  // Records 41 and 42 are one man married twice: his name picks 41 alone.
  Output by_name = command({"family", "Stavely, Linus"});
  Output by_number = command({"family", "41"});
  EXPECT_EQ(by_name.status, 0) << by_name.err;
  EXPECT_EQ(by_name.out, by_number.out);
}

TEST_F(ReportCommandTest, ANameInOtherLettersPicksWhenNoNameMatchesAsTyped) {
  Output by_name = command({"family", "ASHGROVE, TOBIN"});
  Output by_number = command({"family", "86"});
  EXPECT_EQ(by_name.status, 0) << by_name.err;
  EXPECT_EQ(by_name.out, by_number.out);
  // Typed as stored, "Ashgrove, Tob" is two people, and so it is in capitals.
  EXPECT_NE(command({"family", "ASHGROVE, TOB"}).err.find("2 individuals"),
            std::string::npos);
}

TEST_F(ReportCommandTest, HelpAndAMissingDatabase) {
  Output help = command({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: lineacle-report"), std::string::npos);

  std::filesystem::create_directory("empty");
  Output none = command({"pedigree", "1", "--db", "empty"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("empty/LNACLE.DB1 is missing"), std::string::npos)
      << none.err;
  // It never writes database files, not even empty ones.
  EXPECT_TRUE(std::filesystem::is_empty("empty"));

  std::filesystem::create_directory("other");
  std::filesystem::rename("LNACLE.DB1", "other/LNACLE.DB1");
  std::filesystem::rename("LNACLE.DB2", "other/LNACLE.DB2");
  Output elsewhere = command({"scan", "Elias", "--db", "other"});
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
  EXPECT_NE(elsewhere.out.find("Ashgrove, Elias"), std::string::npos);
}

TEST_F(ReportCommandTest, Utf8WritesTheLettersTheReportFileHoldsAsBytes) {
  std::filesystem::create_directory("accents");
  std::filesystem::current_path("accents");
  // 0x82 is e with an acute accent in code page 437.
  make_individuals_file({{.number = 1, .name = "Ren\x82, Ana"}});
  make_place_file({});
  std::filesystem::current_path("..");
  Output plain = command({"scan", "Ren", "--db", "accents"});
  Output utf8 = command({"scan", "Ren", "--db", "accents", "--utf8"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.out.find("Ren\x82, Ana"), std::string::npos);
  EXPECT_NE(utf8.out.find("Ren\xC3\xA9, Ana"), std::string::npos);
}

TEST_F(ReportCommandTest, AFullOutputDeviceIsAnErrorNotASuccess) {
  BatchPlatform batch;
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* err = std::tmpfile();
  int status = run_report_command(batch, {"descendants", "1"}, full, err);
  std::string message = contents(err);
  std::fclose(full);
  std::fclose(err);
  EXPECT_EQ(status, 1);
  EXPECT_NE(message.find("standard output: No space left on device"),
            std::string::npos)
      << message;
}

}  // namespace
}  // namespace lin
