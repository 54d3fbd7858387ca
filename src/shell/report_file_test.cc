/*
 * Tests opening, closing, erasing and reopening the report file, from the name it gets to the
 * bytes it holds. The tests call the functions on a State and compare the setting report_file_on,
 * the open state of s.report_file and the contents on disk, which have to agree. Several read the
 * file while it is still open, so they also require that a line has reached it by the time
 * write_line returns.
 */
#include "shell/report_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/fatal_error.h"
#include "state.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

struct ReportFileTest : testing::Test {
  // Members are destroyed in reverse order, so s goes before the platform it refers to, and the
  // folder goes last.
  TempFolder folder;
  ScriptedPlatform fake;
  State s{fake};
};

TEST_F(ReportFileTest, NameIsTheBaseNameWithRpt) {
  EXPECT_EQ(report_file_name(s), "LNACLE.RPT");
}

TEST_F(ReportFileTest, OpenAppendsAfterWhatTheFileHolds) {
  write_file("LNACLE.RPT", "old\r\n");

  open_report_file(s);
  s.report_file.write_line("new");

  EXPECT_EQ(s.settings.report_file_on, "Y");
  EXPECT_EQ(read_file("LNACLE.RPT"), "old\r\nnew\r\n");
}

TEST_F(ReportFileTest, OpenTwiceKeepsTheFirstOpening) {
  open_report_file(s);
  // Were the second OPEN to open again, it would create a new LNACLE.RPT.
  std::filesystem::rename("LNACLE.RPT", "moved.RPT");
  open_report_file(s);
  // The stream opened first must still be in use, so this line has to land in the renamed file.
  s.report_file.write_line("line");

  EXPECT_FALSE(std::filesystem::exists("LNACLE.RPT"));
  EXPECT_EQ(read_file("moved.RPT"), "line\r\n");
  EXPECT_EQ(s.settings.report_file_on, "Y");
}

TEST_F(ReportFileTest, CloseWhenNotOpenOnlySetsTheSetting) {
  // report_file_on starts empty, so the "N" expected below shows that closing writes the setting
  // even with nothing to close.
  close_report_file(s);

  EXPECT_EQ(s.settings.report_file_on, "N");
  EXPECT_FALSE(s.report_file.is_open());
  EXPECT_FALSE(std::filesystem::exists("LNACLE.RPT"));
}

TEST_F(ReportFileTest, CloseStopsTheCopiesAndKeepsTheLines) {
  open_report_file(s);
  s.report_file.write_line("kept");
  close_report_file(s);

  EXPECT_EQ(s.settings.report_file_on, "N");
  EXPECT_FALSE(s.report_file.is_open());
  EXPECT_EQ(read_file("LNACLE.RPT"), "kept\r\n");
}

TEST_F(ReportFileTest, EraseWhileOpenEmptiesItAndWritingGoesOn) {
  write_file("LNACLE.RPT", "old\r\n");
  open_report_file(s);
  s.report_file.write_line("older");

  erase_report_file(s);
  EXPECT_EQ(read_file("LNACLE.RPT"), "");
  EXPECT_TRUE(s.report_file.is_open());
  EXPECT_EQ(s.settings.report_file_on, "Y");

  s.report_file.write_line("first");
  // A writing position kept from before the erase would be 12, after "old" and "older" with their
  // line ends (5 + 7 bytes), and would leave a gap ahead of this line.
  EXPECT_EQ(read_file("LNACLE.RPT"), "first\r\n");
}

TEST_F(ReportFileTest, EraseWhileClosedLeavesItEmptyAndClosed) {
  struct Case {
    const char* what;
    bool exists;
  } cases[] = {{"holding lines", true}, {"missing", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("LNACLE.RPT");
    if (c.exists) write_file("LNACLE.RPT", "a\r\nb\r\n");

    erase_report_file(s);

    EXPECT_TRUE(std::filesystem::exists("LNACLE.RPT"));
    EXPECT_EQ(read_file("LNACLE.RPT"), "");
    EXPECT_FALSE(s.report_file.is_open());
    EXPECT_NE(s.settings.report_file_on, "Y");
  }
}

TEST_F(ReportFileTest, LinesAreAddedAcrossRunsOfTheModule) {
  open_report_file(s);
  s.report_file.write_line("first run");
  {
    // A second run: fresh settings, the report file left from the first.
    ScriptedPlatform fake2;
    State next{fake2};
    EXPECT_EQ(next.settings.report_file_on, "");
    open_report_file(next);
    next.report_file.write_line("second run");
  }
  EXPECT_EQ(read_file("LNACLE.RPT"), "first run\r\nsecond run\r\n");
}

TEST_F(ReportFileTest, ReopenFollowsTheSetting) {
  write_file("LNACLE.RPT", "old\r\n");
  // The setting is still empty, which is not "Y", so the file stays closed.
  reopen_report_file(s);
  EXPECT_FALSE(s.report_file.is_open());

  s.settings.report_file_on = "Y";
  reopen_report_file(s);
  s.report_file.write_line("new");
  EXPECT_EQ(read_file("LNACLE.RPT"), "old\r\nnew\r\n");
}

TEST_F(ReportFileTest, OpenFailureNamesTheFileAndLeavesItOff) {
  std::filesystem::create_directory("LNACLE.RPT");

  try {
    open_report_file(s);
    // FAIL returns from the test, so the checks after the try block are reached only when the
    // error was thrown.
    FAIL() << "no FatalError";
  } catch (const FatalError& e) {
    EXPECT_EQ(std::string(e.what()),
              "LNACLE.RPT: a folder, not a regular file");
  }
  EXPECT_NE(s.settings.report_file_on, "Y");
  EXPECT_FALSE(s.report_file.is_open());
}

}  // namespace
}  // namespace lin
