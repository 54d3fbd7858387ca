/*
 * Runs the ancestors chart on small databases and compares the report file with the expected
 * lines, heading included. Each test loads its people through the fixture, which selects
 * individual 1 and scripts the Esc that ends the chart, then adjusts the settings before the run.
 * The cases cover the order of the lines, the cut of the heading, the limits on the generation
 * count, and the years and IDs after a name.
 */
#include "charts/ancestors.h"

#include <gtest/gtest.h>

#include "charts/chart_test_fixture.h"

namespace lin {
namespace {

using AncestorsTest = ChartTest;

// One generation's indent: seven blanks and a bar, eight characters, appended after the bar that
// opens the line.
const std::string kColumn = "       |";

TEST_F(AncestorsTest, ListsKnownAncestorsIndentedUnderACutHeading) {
  // Subject 1, father 2, mother 3, father's father 4; the father's mother
  // and everyone further up on the mother's side unrecorded.
  load({
      {.number = 1, .father = 2, .mother = 3, .name = "ROOT, ANN"},
      {.number = 2, .father = 4, .name = "FATHER, TOM"},
      {.number = 3, .sex = '2', .name = "MOTHER, MARY"},
      {.number = 4, .name = "GRANDPA, BILL"},
  });
  // The generations setting is left as the fixture has it, and the 32-character headings below
  // show that it counts as 4. The walk meets slots 4, 2, 1 and 3 in that order, which puts the
  // grandfather first and the mother last.
  ancestors_chart(s);
  expect_lines(body_lines(), {
                                 blanks(24) + "Great" + blanks(3),
                                 blanks(16) + "Grand   Grand   ",
                                 "Person  Parents Parents Parents ",
                                 "|-------+-------+-------+-------",
                                 "|" + kColumn + kColumn + "GRANDPA, BILL",
                                 "|" + kColumn + "FATHER, TOM",
                                 "|ROOT, ANN",
                                 "|" + kColumn + "MOTHER, MARY",
                             });
  EXPECT_EQ(s.report.report_width, 80);
  EXPECT_EQ(s.report.report_title, "ANCESTORS of ");
  expect_finished();
}

TEST_F(AncestorsTest, OneGenerationIsTheSubjectUnderEightCharacterHeadings) {
  load({
      {.number = 1, .father = 2, .name = "ROOT, ANN"},
      {.number = 2, .name = "FATHER, TOM"},
  });
  // One generation walks a single line, slot 1, so the father is absent although he is recorded
  // and his slot is filled.
  s.settings.generations_text = "1";
  ancestors_chart(s);
  expect_lines(body_lines(), {
                                 blanks(8),
                                 blanks(8),
                                 "Person  ",
                                 "|-------",
                                 "|ROOT, ANN",
                             });
}

// Individual 2 names the subject as father, so a chart that followed children instead of parents
// would show an extra line.
TEST_F(AncestorsTest, NoKnownParentsLeaveTheSubjectAloneAtEveryCount) {
  load({
      {.number = 1, .name = "ROOT, ANN"},
      {.number = 2, .father = 1, .name = "CHILD, BEN"},
  });
  struct Case {
    const char* generations;
    std::size_t heading_width;
    std::size_t lines;
  } cases[] = {{"2", 16, 1}, {"11", 80, 1}, {"0.3", 0, 0}};
  // "0.3" rounds to 0 generations: the heading lines are cut to nothing and the subject is not
  // listed either. "11" asks for 88 characters of heading and gets 80.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.generations);
    // The report is opened for appending, so the previous case's lines would otherwise still stand
    // in front of this run's and be the ones body_lines returns.
    std::remove("LNACLE.RPT");
    s.report_file.open_append("LNACLE.RPT");
    if (fake.keys_left() == 0) fake.keys({kEsc});  // load scripted the first
    s.settings.generations_text = c.generations;
    ancestors_chart(s);
    const std::vector<std::string> lines = body_lines();
    ASSERT_EQ(lines.size(), 4u + c.lines);
    for (int h = 0; h < 4; ++h) {
      EXPECT_EQ(lines[h], kAncestorsHeading[h].substr(0, c.heading_width));
    }
    if (c.lines == 1) {
      EXPECT_EQ(lines[4], "|ROOT, ANN");
    }
    expect_finished();
  }
}

TEST_F(AncestorsTest, MissingFatherEmptiesTheWholeBranchAboveTheSubject) {
  // The father is unrecorded, so nothing stands above the subject; the
  // mother's father comes before her, as her father's side.
  load({
      {.number = 1, .mother = 3, .name = "ROOT, ANN"},
      {.number = 2, .name = "GRANDPA, BILL"},
      {.number = 3, .sex = '2', .father = 2, .name = "MOTHER, MARY"},
  });
  // The subject is slot 1, her mother slot 3 and the mother's father slot 6. With four generations
  // the walk passes the empty slots 8, 4, 9, 2, 10, 5 and 11 before slot 1, then reaches 6 before
  // 3.
  ancestors_chart(s);
  const std::vector<std::string> lines = body_lines();
  ASSERT_EQ(lines.size(), 7u);
  // The first four body lines are the column heading, so the comparison starts after them.
  expect_lines({lines.begin() + 4, lines.end()},
               {
                   "|ROOT, ANN",
                   "|" + kColumn + kColumn + "GRANDPA, BILL",
                   "|" + kColumn + "MOTHER, MARY",
               });
}

TEST_F(AncestorsTest, ElevenGenerationsAtMostAndTheFarthestBeyondColumn80) {
  // A line of fathers: 1's father is 2, 2's is 3, ... 11's is 12.
  std::vector<PersonSpec> people;
  // Twelve people are one more than the chart may show, so the cap has somebody to leave out.
  for (int i = 1; i <= 12; ++i) {
    people.push_back({.number = i,
                      .father = i < 12 ? i + 1 : 0,
                      .name = "FATHER" + std::to_string(i)});
  }
  load(people);
  // Asking for 12 is cut to 11. Individual 12 still lands in slot 2048, but the walk stops at slot
  // 2047, which is why eleven names are expected and not twelve.
  s.settings.generations_text = "12";
  ancestors_chart(s);
  const std::vector<std::string> lines = body_lines();
  ASSERT_EQ(lines.size(), 4u + 11u);
  for (int h = 0; h < 4; ++h) {
    EXPECT_EQ(lines[h], kAncestorsHeading[h]) << h;
    EXPECT_EQ(lines[h].size(), 80u);
  }
  // Generation 10 (individual 11) first, its name at character 82.
  std::string expected = "|";
  for (int c = 0; c < 10; ++c) expected += kColumn;
  // The opening bar and ten columns of eight take 81 characters, so the name starts at offset 81,
  // past the 80 columns of the heading.
  EXPECT_EQ(lines[4], expected + "FATHER11");
  EXPECT_EQ(lines[4].find("FATHER"), 81u);
  EXPECT_EQ(lines[14], "|FATHER1");
  // Each father doubles the slot number: individual 1 is in slot 1, 2 in slot 2, 3 in slot 4, and
  // so 11 in slot 1024.
  EXPECT_EQ(s.slots.second_ancestor_table[1024], 11);
}

TEST_F(AncestorsTest, DatesAndIdsFollowTheName) {
  load({
      {.number = 1,
       .father = 7,
       .birth_date = "12MAY1950",
       .name = "ROOT, ANN"},
      {.number = 2, .name = "OTHER"},
      {.number = 3, .name = "OTHER"},
      {.number = 4, .name = "OTHER"},
      {.number = 5, .name = "OTHER"},
      {.number = 6, .name = "OTHER"},
      {.number = 7,
       .birth_date = " 3JAN1890",
       .death_date = "  DEC1960",
       .name = "FATHER, TOM"},
  });
  s.settings.dates_on = "Y";
  s.settings.ids_on = "Y";
  s.settings.generations_text = "2";
  ancestors_chart(s);
  const std::vector<std::string> lines = body_lines();
  ASSERT_EQ(lines.size(), 6u);
  // A day of one digit, or none, is padded with blanks in the stored date, so the year stays at
  // characters 6-9 in both of the father's dates.
  EXPECT_EQ(lines[4], "|" + kColumn + "FATHER, TOM (1890-1960)  (ID=7)");
  // The death year is taken as stored: blank.
  EXPECT_EQ(lines[5], "|ROOT, ANN (1950-    )  (ID=1)");
}

TEST_F(AncestorsTest, LifeYearsOnlyWithDatesOn) {
  load({{.number = 1,
         .birth_date = "12MAY1950",
         .death_date = "01JAN2020",
         .name = "ROOT, ANN"}});
  // The fixture's load leaves dates off, so the text comes back as given.
  EXPECT_EQ(append_life_years(s, "ANN", 1), "ANN");
  s.settings.dates_on = "Y";
  EXPECT_EQ(append_life_years(s, "ANN", 1), "ANN (1950-2020)");
  // Beyond the end of the file the record is zero bytes.
  EXPECT_EQ(append_life_years(s, "X", 5),
            "X (" + std::string(4, '\0') + "-" + std::string(4, '\0') + ")");
}

}  // namespace
}  // namespace lin
