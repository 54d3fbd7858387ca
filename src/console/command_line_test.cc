#include "console/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/command_output.h"

namespace lin {
namespace {

constexpr ExitStatus kStatuses[] = {{0, "done"}, {2, "a usage error"}};
constexpr ProgramHelp kHelp = {"lineacle-x", "usage: lineacle-x [FILE]\n",
                               kStatuses};

TEST(CommandLine, AnswersHelpAndVersionAnywhereBeforeTheOperands) {
  const std::string help =
      "usage: lineacle-x [FILE]\n\nexit status:\n  0  done\n  2  a usage "
      "error\n";
  const std::string version =
      std::string("lineacle-x ") + LINEACLE_VERSION + "\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::optional<int> status;
    std::string out;
  } cases[] = {
      {"help", {"--help"}, 0, help},
      {"short help", {"-h"}, 0, help},
      {"version", {"--version"}, 0, version},
      {"after other arguments", {"a.ged", "--force", "--version"}, 0, version},
      {"the first one wins", {"--version", "--help"}, 0, version},
      {"neither", {"a.ged", "--force"}, std::nullopt, ""},
      {"no arguments", {}, std::nullopt, ""},
      {"an operand after --", {"--", "--help"}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(answer_help_or_version(kHelp, c.args, out, err), c.status);
    EXPECT_EQ(file_contents(out), c.out);
    EXPECT_EQ(file_contents(err), "");
    std::fclose(out);
    std::fclose(err);
  }
  EXPECT_EQ(version, "lineacle-x 1.1.0\n");
}

TEST(CommandLine, AnswerThatCannotBeWrittenIsStatusOneAndALine) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(answer_help_or_version(kHelp, {"--help"}, full, err), 1);
  EXPECT_EQ(file_contents(err),
            "lineacle-x: cannot write to standard output: No space left on "
            "device\n");
  std::fclose(full);
  std::fclose(err);
}

TEST(CommandLine, UsageErrorNamesTheProgramThenShowsTheUsage) {
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(usage_error(kHelp, "unknown option --fast", err), 2);
  EXPECT_EQ(file_contents(err),
            "lineacle-x: unknown option --fast\nusage: lineacle-x [FILE]\n");
  std::fclose(err);
}

TEST(CommandLine, ArgumentReaderStopsTakingOptionsAfterTheDoubleDash) {
  const std::vector<std::string> args = {"--db", "here", "-x", "--",
                                         "--db", "--",   "-"};
  ArgumentReader r(args);
  std::vector<std::string> seen;
  while (r.next()) {
    if (r.is("--db")) {
      seen.push_back("db=" + r.value());
    } else if (r.is_option()) {
      seen.push_back("option " + r.arg());
    } else {
      seen.push_back("operand " + r.arg());
    }
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{"db=here", "option -x", "operand --db",
                                      "operand --", "operand -"}));
}

TEST(CommandLine, ArgumentReaderTakesAValueAfterAnEqualsSign) {
  const std::vector<std::string> args = {
      "--db=here", "--name=", "--a=b=c", "-x=1", "--=z", "--", "--db=there"};
  ArgumentReader r(args);
  std::vector<std::string> seen;
  while (r.next()) {
    if (r.is("--db") || r.is("--name") || r.is("--a")) {
      seen.push_back(r.arg() + " is " + r.value());
    } else {
      seen.push_back((r.is_option() ? "option " : "operand ") + r.arg());
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "--db is here", "--name is ", "--a is b=c", "option -x=1",
                      "option --=z", "operand --db=there"}));
}

TEST(CommandLine, ArgumentReaderRefusesAValueAfterAnOptionThatTakesNone) {
  const std::vector<std::string> args = {"--force=yes"};
  ArgumentReader r(args);
  ASSERT_TRUE(r.next());
  EXPECT_TRUE(r.is("--force"));
  try {
    r.next();
    ADD_FAILURE() << "no usage error";
  } catch (const UsageError& e) {
    EXPECT_EQ(e.message, "--force takes no value");
  }
}

TEST(CommandLine, ArgumentReaderValueTakesTheNextArgumentWhateverItIs) {
  const std::vector<std::string> args = {"--name", "--", "--name"};
  ArgumentReader r(args);
  ASSERT_TRUE(r.next());
  EXPECT_EQ(r.value(), "--");
  ASSERT_TRUE(r.next());
  EXPECT_TRUE(r.is("--name"));
  EXPECT_EQ(r.next_value(), std::nullopt);
  try {
    r.value();
    ADD_FAILURE() << "no usage error";
  } catch (const UsageError& e) {
    EXPECT_EQ(e.message, "--name needs a value");
  }
  EXPECT_FALSE(r.next());
}

}  // namespace
}  // namespace lin
