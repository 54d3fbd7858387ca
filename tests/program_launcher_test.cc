// The one way the package's programs start each other, tried on a real
// program of the package from beside this test binary.
#include "console/program_launcher.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lin {
namespace {

TEST(ProgramLauncher, RunsTheProgramBesideThisOneAndKeepsWhatItWrites) {
  EXPECT_EQ(std::filesystem::path(program_beside_this_one("lineacle-report")),
            std::filesystem::path(LINEACLE_REPORT_PATH));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string output;
    std::string errors_start;
  } cases[] = {
      {{"--version"}, 0, "lineacle-report 1.0.0\n", ""},
      {{"--no-such-option"}, 2, "", "lineacle-report: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const ProgramRun run = run_program_beside("lineacle-report", c.args);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.output, c.output);
    EXPECT_TRUE(run.errors.starts_with(c.errors_start)) << run.errors;
  }
}

TEST(ProgramLauncher, SaysWhenNoSuchProgramIsBesideThisOne) {
  const ProgramRun run = run_program_beside("lineacle-no-such-program", {});
  EXPECT_FALSE(run.started);
}

}  // namespace
}  // namespace lin
