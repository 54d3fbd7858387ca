// Charts run end to end on a pseudo-terminal: an individual chosen in the
// browser and charted, and a report longer than a screen paged with the
// waiting prompt.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "e2e/pty_session.h"
#include "support/expected_rows.h"
#include "support/person_records.h"
#include "support/screen_text.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// TEXT written from COLUMN (from 1) over ROW.
void put(std::string& row, int column, const std::string& text) {
  // COLUMN counts from 1 and the string from 0. As many bytes go out as come in, so the row keeps
  // its length provided TEXT fits. One byte has to stand for one screen cell, so rows are built in
  // CP437.
  row.replace(column - 1, text.size(), text);
}

// Keeps names and dates at a fixed width: 5 gives "05" and 30 gives "30".
std::string two_digits(int n) {
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

std::string child_name(int i) { return "ROOT, CHILD" + two_digits(i); }

// Adam and Eve (1 and 2) with 30 children, 3 to 32.
void write_family() {
  std::vector<PersonSpec> people = {
      {.number = 1, .sex = '1', .spouse = 2, .name = "ROOT, ADAM"},
      {.number = 2, .sex = '2', .spouse = 1, .name = "ROOT, EVE"},
  };
  // Child i gets record number 2 + i. Odd children are female and even ones male, so child 1 is
  // number 3, sex '2', born 12MAR1951, and child 30 is number 32, sex '1', born 12MAR1980.
  for (int i = 1; i <= 30; ++i) {
    people.push_back({.number = 2 + i,
                      .sex = i % 2 == 0 ? '1' : '2',
                      .father = 1,
                      .mother = 2,
                      .birth_date = "12MAR19" + two_digits(50 + i),
                      .name = child_name(i)});
  }
  make_individuals_file(people);
}

using Rows = ExpectedRows;

// The browser's page for individual NUMBER with the given values.
Rows browser_page(int number, const std::string& name, char sex,
                  const std::string& birth, const std::string& father,
                  const std::string& mother) {
  std::string top = "\xda" + std::string(78, '\xc4') + "\xbf";
  std::string digits = std::to_string(number);
  // The number is filled with zeros to three digits, so 3 becomes "003" in columns 76 to 78.
  // NUMBER must have at most three digits, because the subtraction is unsigned.
  put(top, 76, std::string(3 - digits.size(), '0') + digits);
  std::string row9 = "\xb3" + std::string(78, ' ') + "\xb3";
  put(row9, 3, "  Name:");
  put(row9, 11, padded(name, 26));
  // The labels go in first because the values then overwrite their blanks: the sex at column 47
  // and the nine characters of the birth date from column 58, right after "b.". The blanks after
  // "d." stay, as nobody in this family has a death date.
  put(row9, 42, "Sex:          b.          d.         ");
  put(row9, 47, std::string(1, sex));
  put(row9, 58, padded(birth, 9));
  auto relative = [](const char* label, const std::string& who) {
    std::string row = "\xb3" + std::string(78, ' ') + "\xb3";
    put(row, 3, label);
    put(row, 11, padded(who, 26));
    return row;
  };
  std::string bottom = "\xc0" + std::string(78, '\xc4') + "\xd9";
  // Conversion to UTF-8 comes last: a box character then takes several bytes, and put() could no
  // longer count columns by bytes.
  return Rows{{{8, cp437_to_utf8(top)},
               {9, cp437_to_utf8(row9)},
               {10, cp437_to_utf8(relative("Spouse:", ""))},
               {11, cp437_to_utf8(relative("Father:", father))},
               {12, cp437_to_utf8(relative("Mother:", mother))},
               {13, cp437_to_utf8(bottom)}},
              {}};
}

struct ChartRunTest : testing::Test {
  TempFolder folder;

  PtyOptions charts() {
    PtyOptions o;
    o.program = LINEACLE_CHARTS_PATH;
    o.folder = folder.path().string();
    return o;
  }
  // True once the description is on row 4 and the first eight cells of row 3, the word PEDIGREE,
  // are in reverse video with a plain cell after them.
  static bool at_charts_bar(const PtySession& p) {
    return p.row_text(4).starts_with("Standard Pedigree Chart ") &&
           p.row_attrs(3).starts_with("RRRRRRRR.");
  }
};

TEST_F(ChartRunTest, SelectInTheBrowserThenRunThePedigree) {
  write_family();
  PtySession p(charts());
  ASSERT_TRUE(p.wait_until(at_charts_bar)) << p.screen_dump();
  p.send("p");
  ASSERT_TRUE(p.wait_for_text(4, "Select Individual to Chart"))
      << p.screen_dump();

  p.send("s");
  // Row 4 must be blank before typing starts, so that the cursor checks below measure the typed
  // text alone: column 1 now, column 6 after the five letters of CHILD.
  Rows entry{{{3, padded("Specify Name of Individual")}, {4, padded("")}}, {}};
  ASSERT_TRUE(p.wait_until(entry)) << p.screen_dump();
  EXPECT_TRUE(p.cursor_visible());
  EXPECT_EQ(p.cursor_row(), 4);
  EXPECT_EQ(p.cursor_column(), 1);
  p.send("CHILD");
  ASSERT_TRUE(p.wait_for_text(4, "CHILD ")) << p.screen_dump();
  EXPECT_EQ(p.cursor_column(), 6);

  p.send(kEnterBytes);
  // The first name holding the text is Adam's first child.
  Rows first = browser_page(3, child_name(1), 'F', "12MAR1951", "ROOT, ADAM",
                            "ROOT, EVE");
  first.text.push_back(
      {25, cp437_to_utf8(padded(std::string(9, ' ') +
                                "[\x18] - Up    [\x19] - Down    [Space Bar] - "
                                "Select    [Esc] - Quit"))});
  ASSERT_TRUE(p.wait_until(first)) << p.screen_dump();
  EXPECT_FALSE(p.cursor_visible());

  // Down goes from record 3 to record 4, whose even child index 2 makes it male and born in 1952.
  p.send(kDownBytes);
  Rows second = browser_page(4, child_name(2), 'M', "12MAR1952", "ROOT, ADAM",
                             "ROOT, EVE");
  ASSERT_TRUE(p.wait_until(second)) << p.screen_dump();

  p.send(" ");
  // The choice leaves the box, clears the legend and shows the bar again.
  Rows chosen = second;
  // Starting from a copy of the second page means the box itself must still be on the screen,
  // while the legend on row 25 is now blank.
  chosen.text.push_back({25, padded("")});
  chosen.text.push_back(
      {3, padded("SELECT  RUN  GENERATIONS  DATES  IDs  QUIT")});
  ASSERT_TRUE(p.wait_until(chosen)) << p.screen_dump();

  p.send("r");
  std::string title = "PEDIGREE of " + child_name(2);
  // The title is centred with an odd leftover cell going to the left. "PEDIGREE of ROOT, CHILD02"
  // has 25 characters, so (80 - 25 + 1) / 2 gives 28 spaces and the title starts at column 29.
  Rows chart{
      {{2, padded(std::string((80 - title.size() + 1) / 2, ' ') + title)},
       {3, std::string(80, '=')},
       {25, padded("Press [Esc] to continue")}},
      {}};
  ASSERT_TRUE(p.wait_until(chart)) << p.screen_dump();
  std::string dump = p.screen_dump();
  // These numbers are not record numbers: Adam is record 1 and Eve record 2, yet as father and
  // mother of the charted child they appear as 002 and 003.
  EXPECT_NE(dump.find("|002 ROOT, ADAM_"), std::string::npos) << dump;
  EXPECT_NE(dump.find("|003 ROOT, EVE_"), std::string::npos) << dump;

  p.send(kEscBytes);
  Rows back{{{3, padded("SELECT  RUN  GENERATIONS  DATES  IDs  QUIT")},
             {4, padded("Run Pedigree Chart Program")},
             {5, std::string(80, '=')},
             {25, padded("")}},
            {}};
  EXPECT_TRUE(p.wait_until(back)) << p.screen_dump();
  EXPECT_TRUE(p.row_text(1).starts_with("Lineacle ")) << p.screen_dump();
  // The chart must be wiped from the area below the bar, not just covered by the menu's own rows.
  for (int row = 6; row <= 24; ++row) {
    EXPECT_EQ(p.row_text(row), padded("")) << "row " << row;
  }
}

TEST_F(ChartRunTest, AReportLongerThanTheScreenWaitsForEscBetweenPages) {
  write_family();
  PtySession p(charts());
  ASSERT_TRUE(p.wait_until(at_charts_bar)) << p.screen_dump();
  p.send("s");
  ASSERT_TRUE(p.wait_for_text(4, "Partial Name for Scan")) << p.screen_dump();
  // The first "s" opened SCAN from the charts bar; this one picks SELECT inside it, which asks for
  // the text to search for.
  p.send("s");
  ASSERT_TRUE(p.wait_for_text(3, "Specify Name of Individual"))
      << p.screen_dump();
  p.send("ROOT");
  p.send(kEnterBytes);
  ASSERT_TRUE(p.wait_for_text(4, "Partial Name for Scan")) << p.screen_dump();
  p.send("r");

  // Heading (4 lines) and the first 19 of the 32 names fill rows 1-23.
  auto name_line = [](int k) {
    std::string name = k == 1   ? "ROOT, ADAM"
                       : k == 2 ? "ROOT, EVE"
                                : child_name(k - 2);
    return padded(std::string(27, ' ') + name);
  };
  const std::string waiting = padded("[WAITING] ... Press [Esc] to continue");
  Rows first_page{{{25, waiting}, {24, padded("")}, {4, padded("")}}, {}};
  // Name k stands on row 4 + k, which puts the 19 names on rows 5 to 23.
  for (int k = 1; k <= 19; ++k)
    first_page.text.push_back({4 + k, name_line(k)});
  std::string waiting_attrs(80, '.');
  // "[Esc]" begins at offset 20 of the waiting text, so columns 21 to 25 are in reverse video.
  waiting_attrs.replace(20, 5, "RRRRR");
  first_page.attrs.push_back({25, waiting_attrs});
  ASSERT_TRUE(p.wait_until(first_page)) << p.screen_dump();
  EXPECT_TRUE(p.row_text(2).find("NAMES Containing 'ROOT'") !=
              std::string::npos)
      << p.screen_dump();
  // One stop between pages has been reached so far, and it rings once.
  EXPECT_EQ(p.bells(), 1);

  // Only Esc continues.
  p.send(kEnterBytes);
  p.send(" ");
  p.send(kDownBytes);
  p.send("q");
  // The page is already on the screen, so wait_until would succeed before the keys could have any
  // effect. The test therefore settles first and then checks the page a single time.
  p.settle();
  EXPECT_TRUE(first_page(p)) << p.screen_dump();

  p.send(kEscBytes);
  Rows second_page{{{25, padded("Press [Esc] to continue")}}, {}};
  // The second page has no heading: name 20 is on row 1 and name 32 on row 13, and the rest down
  // to row 24 must have been cleared of the first page.
  for (int k = 20; k <= 32; ++k) {
    second_page.text.push_back({k - 19, name_line(k)});
  }
  for (int row = 14; row <= 24; ++row)
    second_page.text.push_back({row, padded("")});
  ASSERT_TRUE(p.wait_until(second_page)) << p.screen_dump();

  // After the last page Esc leaves the report, and the bar returns with RUN still chosen.
  p.send(kEscBytes);
  EXPECT_TRUE(p.wait_for_text(4, "Run Search/Scan Program")) << p.screen_dump();
}

}  // namespace
}  // namespace lin
