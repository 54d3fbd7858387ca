// A whole session of the chart module on the sample family, with PRINTER on
// and the report file open: a wide pedigree (condensed print), a descendants
// chart longer than a page, then the report file printed in two strips. Its
// printer file, rendered, must hold every page the printer would have put
// out, each with the lines the report file says it carried.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "print/pdf_test_support.h"
#include "print/print_file.h"
#include "shell/start_up.h"
#include "state.h"
#include "support/sample_family.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

using Lines = std::vector<std::string>;

// The reports of the report file, each from its date rule on.
std::vector<Lines> reports_in(const Lines& lines) {
  std::vector<Lines> reports;
  for (const std::string& line : lines) {
    if (line.starts_with(std::string(71, '=') + " ")) reports.emplace_back();
    reports.back().push_back(line);
  }
  return reports;
}

// Columns FIRST to FIRST + 79 of a report file line in a strip: the rule
// lines run on in "=" across the strip.
std::string strip_of(const std::string& line, std::size_t first) {
  std::string filled = line;
  if (line.size() >= 7 && line.compare(5, 2, "==") == 0)
    filled.resize(255, '=');
  return filled.size() < first ? "" : filled.substr(first - 1, 80);
}

// LINES as pages of the form at six lines per inch.
std::vector<Lines> pages_of(const Lines& lines) {
  std::vector<Lines> pages;
  for (std::size_t at = 0; at < lines.size(); at += 66) {
    pages.emplace_back(
        lines.begin() + static_cast<long>(at),
        lines.begin() + static_cast<long>(std::min(at + 66, lines.size())));
  }
  return pages;
}

TEST(PrintedSessionTest, EveryPageOfAChartSessionIsInThePdf) {
  TempFolder folder;
  write_sample_family();
  ScriptedPlatform fake;
  fake.date = "12-22-2026";
  auto select = [&](const std::string& number) {
    fake.keys({"S"});
    fake.type(number);
    fake.keys({kEnter, kSpace});
  };
  // OPTIONS: DISKETTE OPEN, WAITING NO, PRINTER YES.
  fake.keys({"O", "D", "O", "Q", "W", "N", "P", "Y", "Q"});
  fake.keys({"P"});
  select("152");
  fake.keys({"G", "4", kEnter, "D", "Y", "R", kEsc, "Q"});
  fake.keys({"D"});
  select("1");
  fake.keys({"R", kEsc, "Q"});
  // OPTIONS: DISKETTE PRINT; then QUIT, YES.
  fake.keys({"O", "D", "P", "Q", "Q", "Q", "Y"});
  State s(fake);
  EXPECT_THROW(start_up(s), ProgramStarted);
  EXPECT_EQ(fake.keys_left(), 0u);

  const std::vector<Lines> reports =
      reports_in(lines_of(read_file("LNACLE.RPT")));
  ASSERT_EQ(reports.size(), 2u);
  const Lines& pedigree = reports[0];
  const Lines& descendants = reports[1];
  ASSERT_GT(descendants.size(), 66u);  // two pages
  std::size_t longest = 0;
  for (const std::string& line : pedigree)
    longest = std::max(longest, line.size());
  ASSERT_GT(longest, 80u);  // two strips
  ASSERT_LE(longest, 158u);

  // What the printer put out: the pedigree on one page, the descendants on
  // two; then each strip, every report starting a page.
  // With PRINTER on the printer has each line cut to the report's width:
  // 132 for the pedigree (whose lines are shorter), 80 for the descendants.
  std::vector<Lines> expected = {pedigree};
  Lines printed;
  for (const std::string& line : descendants)
    printed.push_back(line.substr(0, 80));
  for (const Lines& page : pages_of(printed)) expected.push_back(page);
  for (std::size_t first : {1u, 79u}) {
    for (const Lines* report : {&pedigree, &descendants}) {
      Lines strip;
      for (const std::string& line : *report)
        strip.push_back(strip_of(line, first));
      for (const Lines& page : pages_of(strip)) expected.push_back(page);
    }
  }

  const StreamSummary summary =
      print_to_pdf("LNACLE.PRN", "LNACLE.PDF", Paper::kFanfold);
  EXPECT_EQ(summary.dropped_controls, 0);
  ASSERT_EQ(summary.pages, static_cast<long>(expected.size()));
  ASSERT_EQ(pdf_info("LNACLE.PDF").pages, static_cast<int>(expected.size()));
  for (std::size_t page = 0; page < expected.size(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    EXPECT_EQ(texts(pdf_page_lines("LNACLE.PDF", static_cast<int>(page) + 1)),
              as_printed(expected[page]));
  }

  // The pedigree's heading at six lines per inch, its chart condensed at
  // eight: 132 columns in the 8-inch line.
  const std::vector<PdfLine> first = pdf_page_lines("LNACLE.PDF", 1);
  ASSERT_GT(first.size(), 8u);
  EXPECT_NEAR(first[1].top - first[0].top, 12, 0.01);
  EXPECT_NEAR(first[4].top - first[3].top, 24, 0.01);  // the empty line
  EXPECT_NEAR(first[6].top - first[5].top, 9, 0.01);
  EXPECT_NEAR(first.back().top - first[5].top, 9.0 * (first.size() - 6), 0.01);
}

}  // namespace
}  // namespace lin
