// The one way the package's programs start programs, tried on a real
// program of the package from beside this test binary and on small
// scripts of the test's own.
#include "console/program_launcher.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace lin {
namespace {

namespace fs = std::filesystem;

TEST(ProgramLauncher, RunsTheProgramBesideThisOneAndKeepsWhatItWrites) {
  EXPECT_EQ(std::filesystem::path(program_beside_this_one("lineacle-report")),
            std::filesystem::path(LINEACLE_REPORT_PATH));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string output;
    std::string errors_start;
  } cases[] = {
      {{"--version"}, 0, "lineacle-report 1.1.0\n", ""},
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

// A program that could not start is told from one that ran and failed,
// whatever status it chose.
TEST(ProgramLauncher, TellsAFailedStartFromAFailedRun) {
  TempFolder folder;
  auto program = [](const std::string& name, const std::string& text) {
    write_file(name, text);
    fs::permissions(name, fs::perms::owner_all);
    return (fs::current_path() / name).string();
  };
  struct Case {
    const char* what;
    std::string path;
    bool started;
    int error, status, signal;
    std::string output;
  } cases[] = {
      {"arguments as given", program("say", "#!/bin/sh\necho \"$1|$2\"\n"),
       true, 0, 0, 0, "a b|$HOME\n"},
      {"status 127 of its own", program("own", "#!/bin/sh\nexit 127\n"), true,
       0, 127, 0, ""},
      {"ended by a signal", program("killed", "#!/bin/sh\nkill -TERM $$\n"),
       true, 0, -1, SIGTERM, ""},
      {"not a program the system can run", program("junk", "junk\n"), false,
       ENOEXEC, -1, 0, ""},
      {"missing", "/nonexistent/program", false, ENOENT, -1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun run =
        run_program(c.path, {"a b", "$HOME"}, ProgramOutput::kKept);
    EXPECT_EQ(run.started, c.started);
    EXPECT_EQ(run.error, c.error);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.signal, c.signal);
    EXPECT_EQ(run.output, c.output);
  }
}

TEST(ProgramLauncher, FindsAProgramOnThePathAsAShellWould) {
  TempFolder folder;
  fs::create_directories("a/lp");  // a folder of that name is no program
  fs::create_directories("b");
  write_file("b/lp", "not executable");
  fs::create_directories("c");
  write_file("c/lp", "#!/bin/sh\n");
  fs::permissions("c/lp", fs::perms::owner_all);
  write_file("lp", "#!/bin/sh\n");
  fs::permissions("lp", fs::perms::owner_all);
  const char* before = std::getenv("PATH");
  const std::string saved = before != nullptr ? before : "";
  struct Case {
    const char* path;
    std::string found;
  } cases[] = {
      {"a:b:c", "c/lp"},
      {"a::c", "./lp"},  // an empty entry is the current folder
      {"a:b", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    setenv("PATH", c.path, 1);
    EXPECT_EQ(program_on_path("lp"), c.found);
  }
  setenv("PATH", saved.c_str(), 1);
}

}  // namespace
}  // namespace lin
