/*
 * Prints family group sheets for small loaded families and compares them line by line with
 * expected lines built by the fixture's helpers. Those helpers join fields, labels and blanks from
 * left to right instead of writing over a canvas, so a wrong column or width in the sheet shows up
 * as a difference. The tests cover the choice of column, a missing partner, the choice and
 * numbering of children, and how place numbers are read, the last one by calling read_place_record
 * directly.
 */
#include "charts/family_group.h"

#include <gtest/gtest.h>

#include "charts/chart_test_fixture.h"

namespace lin {
namespace {

// Cuts as well as fills, so the result has exactly the given width, like a slot on the sheet.
std::string pad(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

std::string dashes(std::size_t n) { return std::string(n, '-'); }

struct FamilyGroupTest : ChartTest {
  // A place's number is its position in this list, counted from 1: 1 is BOSTON and 5 is ROME,
  // ITALY.
  static std::vector<std::string> places() {
    return {"BOSTON", "SALEM", "LONDON", "PARIS", "ROME, ITALY"};
  }

  // 1 and 2 are a couple with the children 3 and 10; 9 is a further record
  // of one of their children, 4 is 1's child by no recorded mother.
  static std::vector<PersonSpec> family() {
    // The wife's marriage date and place differ from the husband's, so a marriage line taken from
    // her record would be noticed. Record 9 has the same two parents as 3 and 10, and only its
    // marriage sequence '2' keeps it off the sheet. Record 4 shares only the father and must not
    // match the couple.
    return {
        {.number = 1,
         .father = 5,
         .mother = 6,
         .spouse = 2,
         .marriage_place = 3,
         .birth_place = 1,
         .death_place = 2,
         .marriage_date = "10JUN1945",
         .birth_date = "01JAN1920",
         .death_date = "05MAY1990",
         .name = "SMITH, JOHN"},
        {.number = 2,
         .sex = '2',
         .father = 7,
         .spouse = 1,
         .marriage_place = 5,
         .birth_place = 4,
         .death_place = 40,
         .marriage_date = "XXXXXXXXX",
         .birth_date = " 3MAR1922",
         .name = "JONES, MARY"},
        {.number = 3,
         .sex = '2',
         .father = 1,
         .mother = 2,
         .spouse = 8,
         .marriage_place = 5,
         .marriage_date = "  JUL1970",
         .birth_date = "02FEB1947",
         .name = "SMITH, ANN"},
        {.number = 4, .father = 1, .name = "SMITH, LONE"},
        {.number = 5, .name = "SMITH, OLD"},
        {.number = 6, .sex = '2', .name = "BAKER, ELSA"},
        {.number = 7, .name = "JONES, PA"},
        {.number = 8, .spouse = 3, .name = "BROWN, TED"},
        {.number = 9,
         .sex = '2',
         .father = 1,
         .mother = 2,
         .spouse = 7,
         .marriage_sequence = '2',
         .name = "SMITH, ANN"},
        {.number = 10,
         .father = 1,
         .mother = 2,
         .birth_place = 2,
         .death_place = 1,
         .birth_date = "11NOV1950",
         .death_date = "12DEC1999",
         .name = "SMITH, BOB"},
    };
  }

  static std::string couple_dates(const std::string& label,
                                  const std::string& husband_date,
                                  const std::string& husband_place,
                                  const std::string& wife_date,
                                  const std::string& wife_place) {
    // With a 12-character label the husband's date starts in column 14 and his place in column 24,
    // the bar stands in column 46, and the wife's slots start in columns 48 and 58. The closing
    // blanks bring the line to 92.
    return label + " " + pad(husband_date, 9) + " " + pad(husband_place, 20) +
           blanks(2) + "| " + pad(wife_date, 9) + " " + pad(wife_place, 20) +
           blanks(15);
  }
  static std::string couple_names(const std::string& label,
                                  const std::string& husband,
                                  const std::string& wife) {
    return label + " " + pad(husband, 26) + blanks(6) + "| " + pad(wife, 26) +
           blanks(19);
  }
  static std::string marriage(const std::string& date,
                              const std::string& place) {
    return "        m. | " + pad(date, 9) + " " + pad(place, 20) + blanks(2) +
           "|" + blanks(46);
  }
  static std::vector<std::string> child(
      const std::string& number, char sex, const std::string& name,
      const std::string& birth, const std::string& birth_place,
      const std::string& death, const std::string& death_place,
      const std::string& spouse, const std::string& married,
      const std::string& married_place) {
    // The number is filled to four characters, so it must not be longer than that. The first two
    // lines come to 92 characters, the marriage line to 95 and the rule to 78.
    return {
        blanks(4 - number.size()) + number + ". " + sex + " n. | " +
            pad(name, 26) + blanks(6) + "b. " + pad(birth, 9) + " " +
            pad(birth_place, 20) + blanks(14),
        "           |" + blanks(33) + "d. " + pad(death, 9) + " " +
            pad(death_place, 20) + blanks(14),
        "           | m. " + pad(spouse, 26) + blanks(6) + pad(married, 9) +
            " " + pad(married_place, 20) + blanks(17),
        "   " + dashes(8) + "+" + dashes(66),
    };
  }

  const std::string husband_wife_rule =
      "   " + dashes(10) + "Husband" + dashes(27) + "Wife" + dashes(27);
  const std::string children_rule =
      "   " + dashes(10) + "Children" + dashes(57);
};

// The selected person has sex '2', so family_group_sheet swaps the pair, and her spouse 1 fills
// the Husband column and the marriage line. Of the five records after 5 and 4, the children 3 and
// 10 are numbered 1 and 2 in ascending order of individual.
TEST_F(FamilyGroupTest, SelectedWomanStandsInTheWifeColumn) {
  load(family(), places());
  s.settings.selected_person = 2;
  s.settings.printer_on = "Y";
  family_group_sheet(s);
  // Place 40 lies beyond the end of the place file: its 20 zero bytes are
  // blanks on the screen, the printer and in the report file.
  const std::string beyond;
  std::vector<std::string> expected = {
      husband_wife_rule,
      couple_names("     Name: |", "SMITH, JOHN", "JONES, MARY"),
      couple_dates("        b. |", "01JAN1920", "BOSTON", " 3MAR1922", "PARIS"),
      couple_dates("        d. |", "05MAY1990", "SALEM", "", beyond),
      marriage("10JUN1945", "LONDON"),
      couple_names("   Father: |", "SMITH, OLD", "JONES, PA"),
      couple_names("   Mother: |", "BAKER, ELSA", ""),
      "",
      children_rule,
  };
  for (auto& line : child("1", 'F', "SMITH, ANN", "02FEB1947", "", "", "",
                          "BROWN, TED", "  JUL1970", "ROME, ITALY")) {
    expected.push_back(line);
  }
  for (auto& line : child("2", 'M', "SMITH, BOB", "11NOV1950", "SALEM",
                          "12DEC1999", "BOSTON", "", "", "")) {
    expected.push_back(line);
  }
  const std::vector<std::string> lines = body_lines();
  expect_lines(lines, expected);
  // The printer file is closed before it is read back, so that what was printed is in it.
  s.printer.close();
  EXPECT_EQ(read_file("LNACLE.RPT").find('\0'), std::string::npos);
  const std::string printed = read_file("LNACLE.PRN");
  // Finding SALEM shows that the sheet did reach the printer file; an empty file would pass the
  // next check as well.
  EXPECT_NE(printed.find("SALEM"), std::string::npos);
  EXPECT_EQ(printed.find('\0'), std::string::npos);
  for (std::size_t i = 1; i < 7; ++i) EXPECT_EQ(lines[i].size(), 92u) << i;
  EXPECT_EQ(lines[0].size(), 78u);
  // The nine lines of the couple block take indexes 0 to 8, so index 11 is the marriage line of
  // the first child.
  EXPECT_EQ(lines[11].size(), 95u);
  // The heading still names her.
  EXPECT_NE(report_lines()[1].find("FAMILY GROUP SHEET for JONES, MARY"),
            std::string::npos);
  EXPECT_EQ(s.report.report_width, 80);
  EXPECT_EQ(s.settings.selected_person, 2);
  expect_finished();
}

// For 11 the pair is 11 and 0, which matches 13 but not 14, whose mother is 2. For 12 the swap
// gives 0 and 12, which matches 15. In both sheets the missing partner's slots stay blank while
// labels, bars and rules are printed as usual.
TEST_F(FamilyGroupTest, PartnerWithoutSpouseLeavesTheOtherColumnBlank) {
  std::vector<PersonSpec> people = family();
  // 11 and 12 have no spouse; 13 is 11's child by no recorded mother, 14 his
  // child by 2, 15 12's child by no recorded father.
  people.push_back({.number = 11,
                    .father = 5,
                    .birth_date = "01JAN1930",
                    .name = "SMITH, CARL"});
  people.push_back({.number = 12,
                    .sex = '2',
                    .marriage_place = 3,
                    .birth_place = 4,
                    .marriage_date = "01MAY1960",
                    .birth_date = "09SEP1940",
                    .name = "LONE, LIZ"});
  people.push_back({.number = 13, .father = 11, .name = "SMITH, DAN"});
  people.push_back(
      {.number = 14, .father = 11, .mother = 2, .name = "SMITH, EVE"});
  people.push_back(
      {.number = 15, .sex = '2', .mother = 12, .name = "LONE, FAY"});
  load(people, places());
  // This test prints two sheets, and each of them ends in wait_for_escape, so it supplies an
  // Escape key of its own.
  fake.keys({kEsc});

  s.settings.selected_person = 11;
  family_group_sheet(s);
  std::vector<std::string> expected = {
      husband_wife_rule,
      couple_names("     Name: |", "SMITH, CARL", ""),
      couple_dates("        b. |", "01JAN1930", "", "", ""),
      couple_dates("        d. |", "", "", "", ""),
      marriage("", ""),
      couple_names("   Father: |", "SMITH, OLD", ""),
      couple_names("   Mother: |", "", ""),
      "",
      children_rule,
  };
  for (auto& line : child("1", 'M', "SMITH, DAN", "", "", "", "", "", "", "")) {
    expected.push_back(line);
  }
  expect_lines(body_lines(), expected);

  // She stands in the Wife column; the marriage line is the absent
  // husband's, blank whatever her own record holds.
  std::remove("LNACLE.RPT");
  // The first sheet's report has just been removed and no load comes before the second, so the
  // test opens a new report itself.
  s.report_file.open_append("LNACLE.RPT");
  s.settings.selected_person = 12;
  family_group_sheet(s);
  expected = {
      husband_wife_rule,
      couple_names("     Name: |", "", "LONE, LIZ"),
      couple_dates("        b. |", "", "", "09SEP1940", "PARIS"),
      couple_dates("        d. |", "", "", "", ""),
      marriage("", ""),
      couple_names("   Father: |", "", ""),
      couple_names("   Mother: |", "", ""),
      "",
      children_rule,
  };
  for (auto& line : child("1", 'F', "LONE, FAY", "", "", "", "", "", "", "")) {
    expected.push_back(line);
  }
  expect_lines(body_lines(), expected);
  expect_finished();
}

// The tenth child is the first with two digits. Its number starts one column further left, and the
// period, sex and name stay where they are for the ninth.
TEST_F(FamilyGroupTest, ChildNumbersStayRightAligned) {
  std::vector<PersonSpec> people = {
      {.number = 1, .spouse = 2, .name = "FATHER"},
      {.number = 2, .sex = '2', .spouse = 1, .name = "MOTHER"},
  };
  for (int i = 3; i <= 12; ++i) {
    people.push_back({.number = i,
                      .father = 1,
                      .mother = 2,
                      .name = "CHILD" + std::to_string(i - 2)});
  }
  load(people);
  family_group_sheet(s);
  const std::vector<std::string> lines = body_lines();
  ASSERT_EQ(lines.size(), 9u + 10u * 4u);
  // Nine lines of the couple block come first and each child takes four, so child n starts at
  // index 9 + (n - 1) * 4: 41 for the ninth and 45 for the tenth.
  EXPECT_EQ(lines[9 + 8 * 4].substr(0, 24), "   9. M n. | CHILD9     ");
  EXPECT_EQ(lines[9 + 9 * 4].substr(0, 24), "  10. M n. | CHILD10    ");
}

// The birth place field is overwritten with four-character texts. Leading blanks and zeros do not
// matter, and text without a number, zero and negative numbers give no place. Fractions are
// rounded and not cut: 0.4 becomes 0 and leaves the slot blank, while 4.5 becomes 5 and prints the
// fifth place.
TEST_F(FamilyGroupTest, PlaceFieldsWithoutANumberAboveZeroStayBlank) {
  load({{.number = 1, .birth_place = 1, .name = "SMITH, JOHN"}}, places());
  struct Case {
    const char* field;
    std::string expected;
  } cases[] = {
      {"   1", "BOSTON"}, {"0001", "BOSTON"},
      {"0000", ""},       {"    ", ""},
      {"ABCD", ""},       {"  -3", ""},
      {" 0.4", ""},       {" 4.5", "ROME, ITALY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    patch_bytes("LNACLE.DB1", 1, 22, c.field);
    load_database(s);  // an open file keeps the records it has read
    std::remove("LNACLE.RPT");
    s.report_file.open_append("LNACLE.RPT");
    fake.keys({kEsc});
    family_group_sheet(s);
    // Index 2 is the birth line, and the 20 characters from position 23 are the husband's place
    // slot, which starts in column 24.
    EXPECT_EQ(body_lines()[2].substr(23, 20), pad(c.expected, 20));
  }
}

// The two kinds of missing place differ in what comes back. 9999 is still read from the file and
// gives 20 zero bytes, whereas 10000, 0 and -1 are turned away before any read and give an empty
// string. A stored name comes back with its trailing blanks, as SALEM shows.
TEST_F(FamilyGroupTest, PlaceNumbersOutsideFourDigitsReadNoPlace) {
  load({{.number = 1, .name = "X"}}, places());
  EXPECT_EQ(read_place_record(s, 2).place_text, pad("SALEM", 20));
  EXPECT_EQ(read_place_record(s, 9999).place_text, std::string(20, '\0'));
  EXPECT_EQ(read_place_record(s, 10000).place_text, "");
  EXPECT_EQ(read_place_record(s, 0).place_text, "");
  EXPECT_EQ(read_place_record(s, -1).place_text, "");
}

}  // namespace
}  // namespace lin
