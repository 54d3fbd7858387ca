/*
 * Checks the heading lines on the screen, in the report file and on the printer. A test puts the
 * title, the selected individual and the settings into one State, calls start_report, and compares
 * the result with lines built from date_rule, closing_rule and blanks. Individuals have to be
 * loaded before one is selected, since the label and the dates come from the loaded data. The
 * tables of cases share that State, so a setting made before a loop holds for its cases.
 */
#include "report/report_heading.h"

#include <gtest/gtest.h>

#include <string>

#include "db/database.h"
#include "report/report_line.h"
#include "state.h"
#include "support/person_records.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {

namespace {

struct ReportHeadingTest : testing::Test {
  TempFolder folder;
  ScriptedPlatform fake;
  State s{fake};

  static std::string blanks(std::size_t n) { return std::string(n, ' '); }
  // 71 signs, a blank and the eight-character date fill the 80 columns exactly. start_report keeps
  // the first six characters of the platform's date and the last two, here 12-22- and 26.
  const std::string date_rule = std::string(71, '=') + " 12-22-26";
  const std::string closing_rule = std::string(80, '=');

  // Twelve individuals; 12 is "Ann Lee" with dates.
  void load_family() {
    std::vector<PersonSpec> people;
    for (int i = 1; i <= 11; ++i) {
      people.push_back({.number = i, .name = "P" + std::to_string(i)});
    }
    people.push_back({.number = 12,
                      .sex = '2',
                      .birth_date = "04JUN1890",
                      .death_date = "  MAR1961",
                      .name = "Ann Lee"});
    make_individuals_file(people);
    load_database(s);
  }
};

TEST_F(ReportHeadingTest, FourLinesWithoutIdsOrDates) {
  load_family();
  // Moves the cursor off the top left corner, so the date rule lands on row 1 only if start_report
  // clears the screen first.
  s.screen.put_text("OLD CONTENT");
  s.report.report_title = "PEDIGREE of ";
  s.settings.selected_person = 12;
  start_report(s);
  EXPECT_EQ(row_text(s, 1), date_rule);
  // "PEDIGREE of Ann Lee": 19 characters, 61 free, 31 in front.
  EXPECT_EQ(row_text(s, 2), padded(blanks(31) + "PEDIGREE of Ann Lee"));
  EXPECT_EQ(row_text(s, 3), closing_rule);
  EXPECT_EQ(row_text(s, 4), blanks(80));
  EXPECT_EQ(row_text(s, 5), blanks(80));
  EXPECT_EQ(s.screen.cursor_row(), 5);
  EXPECT_EQ(s.screen.cursor_column(), 1);
  EXPECT_EQ(s.report.report_line, "");
}

TEST_F(ReportHeadingTest, IdsAndDatesAddTheLabelAndADatesLine) {
  load_family();
  s.settings.ids_on = "Y";
  s.settings.dates_on = "Y";
  s.report.report_title = "PEDIGREE of ";
  s.settings.selected_person = 12;
  start_report(s);
  // The label adds 9 characters to the title's 19, so 52 columns are free and 26 go in front. The
  // dates line has 25 characters, which leaves 55 free and puts 28 in front.
  EXPECT_EQ(row_text(s, 2),
            padded(blanks(26) + "PEDIGREE of Ann Lee  (ID=12)"));
  EXPECT_EQ(row_text(s, 3), padded(blanks(28) + "(b.04JUN1890 d.  MAR1961)"));
  EXPECT_EQ(row_text(s, 4), closing_rule);
  EXPECT_EQ(row_text(s, 5), blanks(80));
  EXPECT_EQ(s.screen.cursor_row(), 6);
}

TEST_F(ReportHeadingTest, DatesLineNeedsAnIndividual) {
  struct Case {
    const char* what;
    int person;
    std::string row3;
  };
  // Individual 3 was saved without dates, so both fields print as nine blanks and the line keeps
  // its 25 characters. With person 0 no record is read, and the closing rule moves up to row 3.
  const Case cases[] = {
      {"blank dates", 3,
       padded(blanks(28) + "(b." + blanks(9) + " d." + blanks(9) + ")")},
      {"no individual (the name scan)", 0, closing_rule},
  };
  load_family();
  s.settings.dates_on = "";  // anything but "N" is on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.settings.selected_person = c.person;
    s.report.report_title = "NAMES Containing 'P'";
    start_report(s);
    EXPECT_EQ(row_text(s, 3), c.row3);
  }
}

TEST_F(ReportHeadingTest, TitlesAreCentredOnEightyColumnsHalvesRoundedUp) {
  struct Case {
    const char* what;
    std::size_t length;
    std::size_t in_front;
  };
  // The free columns plus one are halved: 13 leaves 67, giving 34; 12 leaves 68, also 34; 79
  // leaves 1, giving 1. From 80 upward nothing is free.
  const Case cases[] = {
      {"13 characters", 13, 34},  {"12 characters", 12, 34},
      {"79 characters", 79, 1},   {"80 characters", 80, 0},
      {"120 characters", 120, 0}, {"empty", 0, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder each;
    s.report_file.open_output("LNACLE.RPT");
    s.settings.report_file_on = "Y";
    // The report file takes lines whole whatever the width, so the 120-character title is complete
    // there while the screen stops at column 80.
    s.report.report_width = 132;
    std::string title;
    for (std::size_t i = 0; i < c.length; ++i) title += char('A' + i % 26);
    s.report.report_title = title;
    s.settings.selected_person = 0;
    start_report(s);
    s.report_file.close();
    std::string line = blanks(c.in_front) + title;
    std::string screen = line.substr(0, 80);
    EXPECT_EQ(row_text(s, 2), padded(screen));
    EXPECT_EQ(read_file("LNACLE.RPT"),
              date_rule + "\r\n" + line + "\r\n" + closing_rule + "\r\n\r\n");
  }
}

TEST_F(ReportHeadingTest, PrinterCodesFramePageAndCondensedPrint) {
  load_family();
  s.settings.selected_person = 1;
  s.report.report_title = "PEDIGREE of ";
  const std::string heading = date_rule + "\r\n" + blanks(33) +
                              "PEDIGREE of P1\r\n" + closing_rule + "\r\n\r\n";
  struct Case {
    const char* what;
    std::string printer_on;
    int width;
    std::string printed;
  };
  // The codes are split into two literals because a hexadecimal escape takes in every hex digit
  // after it, and the 2 or 0 would join 1b. Condensed print follows the heading's empty line and
  // needs a width above 80, so 80 itself goes without it.
  const Case cases[] = {
      {"wide report", "Y", 132,
       "\x0c\x12\x1b"
       "2" +
           heading +
           "\x0f\x1b"
           "0" +
           "BODY\r\n"},
      {"normal report", "Y", 80,
       "\x0c\x12\x1b"
       "2" +
           heading + "BODY\r\n"},
      {"printer off", "N", 132, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The printer is closed and its file emptied so that the comparison sees only this case's
    // output.
    s.printer.close();
    write_file("LNACLE.PRN", "");
    s.settings.printer_on = c.printer_on;
    s.report.report_width = c.width;
    start_report(s);
    s.report.report_line = "BODY";
    emit_report_line(s);
    EXPECT_EQ(read_file("LNACLE.PRN"), c.printed);
  }
}

TEST_F(ReportHeadingTest, PersonLabelAddsTheNumberUnlessIdsAreOff) {
  struct Case {
    const char* what;
    std::string ids_on;
    int number;
    std::string expected;
  };
  const Case cases[] = {
      {"ids off", "N", 7, "Ann"},
      {"ids on", "Y", 7, "Ann  (ID=7)"},
      {"three digits", "Y", 999, "Ann  (ID=999)"},
      {"not N counts as on", "", 12, "Ann  (ID=12)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.settings.ids_on = c.ids_on;
    EXPECT_EQ(person_label(s, "Ann", c.number), c.expected);
  }
}

}  // namespace

}  // namespace lin
