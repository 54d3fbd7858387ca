// lineacle-report against the chart module itself: for every chart, a user
// session in the module with the report file open and the command line with
// the same settings must give the same bytes.
#include "report_cli/report_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "report_cli/batch_platform.h"
#include "shell/start_up.h"
#include "state.h"
#include "support/command_output.h"
#include "support/person_records.h"
#include "support/sample_family.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

using Output = CommandOutput;

struct ReportCommandTest : testing::Test {
  TempFolder folder;

  void SetUp() override {
    write_sample_family();
  }

  Output command(const std::vector<std::string>& args) {
    BatchPlatform batch;
    batch.date = "12-22-2026";
    return capture_output([&](std::FILE* out, std::FILE* err) {
      return run_report_command(batch, args, out, err);
    });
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

TEST_F(ReportCommandTest, ANameIsFoundWithoutRegardToCaseOrAccents) {
  // The records hold code page 437: "Müller, Anna", "Muller, Hans",
  // "Zieliñski, Jan".
  make_individuals_file({{.number = 1, .name = "M\x81ller, Anna"},
                         {.number = 2, .name = "Muller, Hans"},
                         {.number = 3, .sex = '2', .name = "Zieli\xA4ski, Jan"}});
  make_place_file({});
  struct Case {
    const char* typed;  // UTF-8, as from a terminal
    const char* number;  // "" when refused
    const char* said;
  } cases[] = {
      {"Müller", "1", ""},             // as written
      {"MÜLLER, ANNA", "1", ""},       // capitals
      {"zielinski", "3", ""},          // no accent typed
      {"ZIELIÑSKI, JAN", "3", ""},
      {"muller", "",
       "lineacle-report: 2 individuals match \"muller\"; give one by "
       "number:\n"
       "    1  Müller, Anna                b.            d.          \n"
       "    2  Muller, Hans                b.            d.          \n"},
      {"Kowalski", "",
       "lineacle-report: no individual's name contains \"Kowalski\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Output got = command({"family", c.typed});
    if (*c.number == '\0') {
      EXPECT_EQ(got.status, 1);
      EXPECT_EQ(got.err, c.said);
      continue;
    }
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.out, command({"family", c.number}).out);
  }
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
  std::string message = file_contents(err);
  std::fclose(full);
  std::fclose(err);
  EXPECT_EQ(status, 1);
  EXPECT_NE(message.find("standard output: No space left on device"),
            std::string::npos)
      << message;
}

// Command lines as an attacker writes them: numbers that are not whole,
// empty values, folders and files that are not what they should be, and
// bytes that would act on the terminal if a message quoted them raw.
TEST_F(ReportCommandTest, HostileCommandLinesAreNamedAsWhatTheyAre) {
  write_file("plain.txt", "x");
  std::filesystem::create_directory("dir_db1");
  std::filesystem::create_directory("dir_db1/LNACLE.DB1");
  write_file("dir_db1/LNACLE.DB2", "");
  std::filesystem::create_directory("fifo_db2");
  std::filesystem::copy_file("LNACLE.DB1", "fifo_db2/LNACLE.DB1");
  ASSERT_EQ(mkfifo("fifo_db2/LNACLE.DB2", 0600), 0);
  // Cut off part of the way into a record, as a failing disk or copy leaves
  // them.
  for (const char* cut : {"cut_db1", "cut_db2"}) {
    std::filesystem::create_directory(cut);
    for (const char* name : {"LNACLE.DB1", "LNACLE.DB2"}) {
      std::filesystem::copy_file(name, std::string(cut) + "/" + name);
    }
  }
  std::filesystem::resize_file("cut_db1/LNACLE.DB1", 100);
  std::filesystem::resize_file(
      "cut_db2/LNACLE.DB2", std::filesystem::file_size("LNACLE.DB2") - 3);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {"an exponent",
       {"pedigree", "152", "--generations", "1e9"},
       2,
       "lineacle-report: --generations needs a whole number above 0, not "
       "1e9\n"},
      {"trailing letters",
       {"pedigree", "152", "--generations", "3abc"},
       2,
       "lineacle-report: --generations needs a whole number above 0, not "
       "3abc\n"},
      {"a fraction",
       {"pedigree", "152", "--generations", "0.4"},
       2,
       "lineacle-report: --generations needs a whole number above 0, not "
       "0.4\n"},
      {"a sign",
       {"pedigree", "152", "--generations", "+3"},
       2,
       "lineacle-report: --generations needs a whole number above 0, not +3\n"},
      {"too many digits",
       {"pedigree", "152", "--generations", "99999999999"},
       2,
       "lineacle-report: --generations needs a whole number above 0, not "
       "99999999999\n"},
      {"an empty printer",
       {"pedigree", "152", "--printer", ""},
       2,
       "lineacle-report: --printer needs a file name, not an empty text\n"},
      {"an empty folder name",
       {"pedigree", "152", "--db", ""},
       2,
       "lineacle-report: --db needs a folder, not an empty text\n"},
      {"a folder that is a file",
       {"pedigree", "152", "--db", "plain.txt"},
       1,
       "lineacle-report: --db plain.txt is not a folder\n"},
      {"a folder that is not there",
       {"pedigree", "152", "--db", "nowhere"},
       1,
       "lineacle-report: --db nowhere: No such file or directory\n"},
      {"an individuals file that is a folder",
       {"pedigree", "152", "--db", "dir_db1"},
       1,
       "lineacle-report: dir_db1/LNACLE.DB1: a folder, not a regular file\n"},
      {"a place file that is a FIFO",
       {"pedigree", "152", "--db", "fifo_db2"},
       1,
       "lineacle-report: fifo_db2/LNACLE.DB2: a FIFO, not a regular file\n"},
      {"an individuals file cut off inside a record",
       {"family", "1", "--db", "cut_db1"},
       1,
       "lineacle-report: cut_db1/LNACLE.DB1: not a whole number of 82-byte "
       "records\n"},
      {"a place file cut off inside a record",
       {"family", "1", "--db", "cut_db2"},
       1,
       "lineacle-report: cut_db2/LNACLE.DB2: not a whole number of 20-byte "
       "records\n"},
      {"the printer on the database",
       {"pedigree", "152", "--printer", "LNACLE.DB2"},
       1,
       "lineacle-report: --printer LNACLE.DB2 is the family database file "
       "LNACLE.DB2\n"},
      {"a title sequence as a name",
       {"pedigree", "\x1b]0;pwned\x07"},
       1,
       "lineacle-report: no individual's name contains "
       "\"\\x1b]0;pwned\\x07\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Output got = command(c.args);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err.substr(0, got.err.find('\n') + 1), c.message);
  }
  // An escape sequence as an option is quoted escaped too.
  Output option = command({"pedigree", "152", "--\x1b[2J"});
  EXPECT_EQ(option.status, 2);
  EXPECT_EQ(option.err.find('\x1b'), std::string::npos);
}

TEST_F(ReportCommandTest, AFolderThatCannotBeSearchedIsNamedSo) {
  std::filesystem::create_directory("locked");
  std::filesystem::copy_file("LNACLE.DB1", "locked/LNACLE.DB1");
  std::filesystem::copy_file("LNACLE.DB2", "locked/LNACLE.DB2");
  chmod("locked", 0600);
  // The working folder itself may be searched by anyone.
  chmod(folder.path().c_str(), 0711);
  pid_t child = fork();
  if (child == 0) {
    // Root may search any folder: the command runs as somebody else.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    Output got = command({"scan", "A", "--db", "locked"});
    _exit(got.status == 1 &&
                  got.err ==
                      "lineacle-report: the folder locked cannot be searched: "
                      "Permission denied\n"
              ? 0
              : 1);
  }
  int status = -1;
  waitpid(child, &status, 0);
  chmod("locked", 0700);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Control bytes in names reach a file or a pipe as the report file holds
// them, and a terminal only as their glyphs.
TEST_F(ReportCommandTest, ControlBytesInNamesReachATerminalAsGlyphs) {
  std::filesystem::create_directory("evil");
  std::filesystem::current_path("evil");
  make_individuals_file({{.number = 1, .name = "Ash\x1b]0;x\x07, Ann"}});
  make_place_file({});
  std::filesystem::current_path("..");
  Output to_file = command({"scan", "Ash", "--db", "evil"});
  ASSERT_EQ(to_file.status, 0) << to_file.err;
  EXPECT_NE(to_file.out.find("Ash\x1b]0;x\x07, Ann"), std::string::npos);

  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::FILE* terminal = std::fopen(ptsname(master), "w");
  ASSERT_NE(terminal, nullptr);
  BatchPlatform batch;
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(
      run_report_command(batch, {"scan", "Ash", "--db", "evil"}, terminal, err),
      0);
  std::fclose(terminal);
  std::fclose(err);
  std::string shown;
  char buffer[4096];
  fcntl(master, F_SETFL, O_NONBLOCK);
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) {
    shown.append(buffer, static_cast<std::size_t>(n));
  }
  close(master);
  // ESC as the left arrow, BEL as the bullet of code page 437.
  EXPECT_NE(shown.find("Ash\u2190]0;x\u2022, Ann"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\x1b'), std::string::npos);
  EXPECT_EQ(shown.find('\x07'), std::string::npos);
}

}  // namespace
}  // namespace lin
