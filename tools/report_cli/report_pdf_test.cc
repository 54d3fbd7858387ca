// lineacle-report --pdf: the chart as the printer would have printed it,
// which is the rendered printer stream of the same run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/file_replacement.h"
#include "print/pdf_test_support.h"
#include "print/print_file.h"
#include "report_cli/batch_platform.h"
#include "report_cli/report_command.h"
#include "support/command_output.h"
#include "support/sample_family.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

namespace fs = std::filesystem;

struct ReportPdfTest : testing::Test {
  TempFolder folder;

  void SetUp() override { write_sample_family(); }

  using Output = CommandOutput;
  static Output command(const std::vector<std::string>& args) {
    BatchPlatform batch;
    batch.date = "12-22-2026";
    return capture_output([&](std::FILE* out, std::FILE* err) {
      return run_report_command(batch, args, out, err);
    });
  }
};

TEST_F(ReportPdfTest, ThePdfIsThePrinterStreamRendered) {
  const std::vector<std::string> chart = {"pedigree", "152", "--generations",
                                          "6", "--dates"};
  std::vector<std::string> args = chart;
  args.insert(args.end(), {"--printer", "chart.prn"});
  ASSERT_EQ(command(args).status, 0);
  print_to_pdf("chart.prn", "expected.pdf", Paper::kFanfold);

  args = chart;
  args.insert(args.end(), {"--pdf", "chart.pdf"});
  const Output o = command(args);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, command(chart).out);  // the report as ever

  const int pages = pdf_info("expected.pdf").pages;
  EXPECT_EQ(pages, 2);  // 127 lines: a page at eight lines per inch is full
  ASSERT_EQ(pdf_info("chart.pdf").pages, pages);
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(texts(pdf_page_lines("chart.pdf", page)),
              texts(pdf_page_lines("expected.pdf", page)));
  }
  EXPECT_EQ(texts(pdf_page_lines("chart.pdf", 1))[1],
            std::string(27, ' ') + "PEDIGREE of Ashgrove, Elias");
}

TEST_F(ReportPdfTest, ThePdfIsTitledAsTheReport) {
  struct Case {
    std::vector<std::string> args;
    std::string title;
  } cases[] = {
      {{"pedigree", "152"}, "PEDIGREE of Ashgrove, Elias"},
      {{"scan", "Ash"}, "NAMES Containing 'Ash'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--pdf", "chart.pdf"});
    ASSERT_EQ(command(args).status, 0);
    EXPECT_EQ(pdf_info("chart.pdf").title, c.title);
  }
}

TEST_F(ReportPdfTest, SaysWhyNoPdfWasWritten) {
  Output o = command({"scan", "Ash", "--pdf", "none/chart.pdf"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "lineacle-report: none/chart.pdf: No such file or directory\n");

  o = command({"scan", "Ash", "--pdf", "chart.pdf", "--printer", "x.prn"});
  EXPECT_EQ(o.status, 2);
  EXPECT_TRUE(o.err.starts_with(
      "lineacle-report: --pdf and --printer cannot be combined\n"));
  EXPECT_FALSE(fs::exists("chart.pdf"));
  EXPECT_FALSE(fs::exists("x.prn"));
}

// The printer stream is caught in a temporary file named as every other:
// one left by a run killed where it could not clean up goes with the next
// run; those of a run still going, and other files, stay.
TEST_F(ReportPdfTest, ACaptureLeftByAKilledRunGoesWithTheNext) {
  fs::create_directory("tmp");
  const std::string target =
      (fs::current_path() / "tmp/lineacle-report.PRN").string();
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  write_file(temporary_name(target, gone, 1), "left by a kill");
  write_file(temporary_name(target, getpid(), 999), "still being written");
  write_file("tmp/lineacle-report.PRN.new-notes", "not a capture");
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before != nullptr ? before : "";
  setenv("TMPDIR", (fs::current_path() / "tmp").c_str(), 1);
  const Output o = command({"scan", "Ash", "--pdf", "chart.pdf"});
  if (before != nullptr) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_EQ(o.status, 0) << o.err;
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator("tmp"))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left,
            (std::vector<std::string>{
                "lineacle-report.PRN.new-" + std::to_string(getpid()) + "-999",
                "lineacle-report.PRN.new-notes"}));
}

}  // namespace
}  // namespace lin
