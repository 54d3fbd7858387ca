/*
 * Checks the ancestor slot functions on a bare State, then whole pedigree charts drawn from a
 * small family. In the slot table the father of slot n stands at 2n and the mother at 2n + 1, and
 * the expected charts are written in that numbering. The chart tests load the family, change
 * settings, call pedigree_chart and compare the body lines with text put together from column-wide
 * pieces. Settings have to be in place before that call, since it reads them while it runs.
 */
#include "charts/pedigree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "charts/ancestor_slots.h"
#include "charts/chart_test_fixture.h"
#include "support/screen_text.h"

namespace lin {
namespace {

// Here fake must stay declared before s: members are constructed in the order of declaration, and
// s is built from fake.
struct AncestorSlotsTest : testing::Test {
  ScriptedPlatform fake;
  State s{fake};
};

// Filling with 7 first makes both halves of the test meaningful: the zeros must come from the
// clearing, and entry 0 must be skipped by it. The loop includes kAncestorTableSize itself, so
// that index is the last entry to be cleared.
TEST_F(AncestorSlotsTest, ClearLeavesEntryZero) {
  s.slots.ancestor_table.fill(7);
  clear_ancestor_table(s);
  EXPECT_EQ(s.slots.ancestor_table[0], 7);
  for (int i = 1; i <= kAncestorTableSize; ++i) {
    ASSERT_EQ(s.slots.ancestor_table[i], 0) << i;
  }
}

// Individual 4 sits in slot 4, so his father, 7, lands in slot 2 * 4 = 8. Slot 5's mother would
// belong in slot 11, past the last slot written for three generations, 2^3 + 1 = 9.
TEST_F(AncestorSlotsTest, FillWritesSlotsUpToTwoToTheGPlusOne) {
  // 1's parents are 2 and 3; 2's are 4 and 5; 4's father is 7 and 5's
  // mother 6, who lies beyond the slots of three generations.
  s.people.father[1] = 2;
  s.people.mother[1] = 3;
  s.people.father[2] = 4;
  s.people.mother[2] = 5;
  s.people.mother[5] = 6;
  s.people.father[4] = 7;
  s.settings.selected_person = 1;
  // The -1 tells an entry that was never written from one written as 0 for an unknown ancestor.
  s.slots.second_ancestor_table.fill(-1);
  fill_pedigree_slots(s, 3);
  const std::vector<int> expected = {2, 3, 4, 5, 0, 0, 7, 0};
  EXPECT_EQ(s.slots.second_ancestor_table[1], 1);
  for (int k = 2; k <= 9; ++k) {
    EXPECT_EQ(s.slots.second_ancestor_table[k], expected[k - 2]) << k;
  }
  // Slots 10 and 0 keep their -1, which shows that writing starts at slot 1 and stops after slot
  // 9.
  EXPECT_EQ(s.slots.second_ancestor_table[10], -1);
  EXPECT_EQ(s.slots.second_ancestor_table[0], -1);

  // With eleven generations the last slot written is 2^11 + 1 = 2049. It held -1 until now, so the
  // 0 proves that the fill reached it.
  fill_pedigree_slots(s, 11);
  EXPECT_EQ(s.slots.second_ancestor_table[2049], 0);
}

// Number 5000 has no entry in the parent tables, so the fill must not look up its parents there;
// both parent slots come out as 0.
TEST_F(AncestorSlotsTest, FillTreatsNumbersOutsideTheTablesAsNoOne) {
  s.settings.selected_person = 5000;
  fill_pedigree_slots(s, 2);
  EXPECT_EQ(s.slots.second_ancestor_table[2], 0);
  EXPECT_EQ(s.slots.second_ancestor_table[3], 0);
}

// A half rounds up, so 2.5 gives 3 while 3.49 also gives 3. The result is then held between 0 and
// max, text without a number counts as 0, and a leading blank is accepted.
TEST_F(AncestorSlotsTest, GenerationCountRoundsAndClamps) {
  struct Case {
    const char* text;
    int max;
    int expected;
  } cases[] = {
      {"4", 8, 4},    {"0.3", 8, 0}, {"2.5", 8, 3}, {"3.49", 8, 3}, {"9", 8, 8},
      {"12", 11, 11}, {"-2", 8, 0},  {"abc", 8, 0}, {" 7", 11, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    s.settings.generations_text = c.text;
    EXPECT_EQ(generation_count(s, c.max), c.expected);
  }
}

// The subject 1 and her father 7, mother 2, father's parents 9 and 6,
// father's father's father 4 and mother's mother 3; every other position of
// four generations is unrecorded. 6's name fills all 26 characters.
struct PedigreeTest : ChartTest {
  // Apart from the subject, no one's individual number equals the slot he or she fills (the father
  // is individual 7 in slot 2), so a chart that mixes up the two numberings fails. Individuals 5
  // and 8 are nobody's parents and must not show up in a chart.
  void load_family() {
    load({
        {.number = 1,
         .sex = '2',
         .father = 7,
         .mother = 2,
         .birth_date = "12MAY1950",
         .name = "ROOT, ANN"},
        {.number = 2,
         .sex = '2',
         .mother = 3,
         .birth_date = " 3JAN1921",
         .death_date = "  DEC1990",
         .name = "MOTHER, MARY"},
        {.number = 3, .sex = '2', .name = "GRANNY, JOAN"},
        {.number = 4, .name = "GGF, OLD"},
        {.number = 5, .name = "UNRELATED, SAM"},
        {.number = 6, .sex = '2', .name = "PLAYER, ABCDEFGHIJKLMNOPQR"},
        {.number = 7, .father = 9, .mother = 6, .name = "FATHER, TOM"},
        {.number = 8, .name = "UNRELATED, SUE"},
        {.number = 9, .father = 4, .name = "GRANDPA, BILL"},
    });
  }

  // One column of a line's lead, 32 characters wide: blank where the connector is closed, bar
  // where it is open.
  const std::string blank = blanks(32);
  const std::string bar = "|" + blanks(31);
  // An entry without its trailing connector: 1 + 3 + 1 + 27 = 32 characters, exactly one column.
  // Each expectation adds the trailing "|" or space itself.
  static std::string entry(const std::string& digits, const std::string& name) {
    std::string field = name;
    field.resize(27, '_');
    return "|" + digits + " " + field;
  }
};

// The connectors can be traced from the top. Slot 8 is even and opens column 3, so slot 4 ends in
// "|" and opens column 2. Slot 9 then has a bar in column 2 but a blank in column 1, which stays
// closed until slot 2 is drawn.
TEST_F(PedigreeTest, FourGenerationsShowEveryPositionWithSlotNumbers) {
  load_family();
  pedigree_chart(s);
  const std::string none = std::string(27, '_');
  expect_lines(body_lines(), {
                                 blank + blank + entry("008", "GGF, OLD") + " ",
                                 blank + entry("004", "GRANDPA, BILL") + "|",
                                 blank + bar + "|009 " + none + " ",
                                 entry("002", "FATHER, TOM") + "|",
                                 bar + bar + "|010 " + none + " ",
                                 bar + "|005 PLAYER, ABCDEFGHIJKLMNOPQR_|",
                                 bar + blank + "|011 " + none + " ",
                                 "|",
                                 bar + blank + "|012 " + none + " ",
                                 bar + "|006 " + none + "|",
                                 bar + bar + "|013 " + none + " ",
                                 entry("003", "MOTHER, MARY") + "|",
                                 blank + bar + "|014 " + none + " ",
                                 blank + entry("007", "GRANNY, JOAN") + "|",
                                 blank + blank + "|015 " + none + " ",
                             });
  // Four is the smallest number of generations that gets the wide report.
  EXPECT_EQ(s.report.report_width, 132);
  EXPECT_EQ(s.report.report_title, "PEDIGREE of ");
  // The level counters: 8 great-grandparents, 4, 2 and the subject.
  EXPECT_EQ(s.slots.ancestor_table[1], 8);
  EXPECT_EQ(s.slots.ancestor_table[2], 4);
  EXPECT_EQ(s.slots.ancestor_table[3], 2);
  EXPECT_EQ(s.slots.ancestor_table[4], 1);
  expect_finished();
}

// An empty slot holds individual 0 and so prints as 000. The connectors are the same as with slot
// numbers, because they follow from the slot and not from the number shown.
TEST_F(PedigreeTest, IdsOnShowIndividualNumbersAndZerosForEmptySlots) {
  load_family();
  s.settings.ids_on = "Y";
  pedigree_chart(s);
  const std::string none = std::string(27, '_');
  expect_lines(body_lines(), {
                                 blank + blank + entry("004", "GGF, OLD") + " ",
                                 blank + entry("009", "GRANDPA, BILL") + "|",
                                 blank + bar + "|000 " + none + " ",
                                 entry("007", "FATHER, TOM") + "|",
                                 bar + bar + "|000 " + none + " ",
                                 bar + "|006 PLAYER, ABCDEFGHIJKLMNOPQR_|",
                                 bar + blank + "|000 " + none + " ",
                                 "|",
                                 bar + blank + "|000 " + none + " ",
                                 bar + "|000 " + none + "|",
                                 bar + bar + "|000 " + none + " ",
                                 entry("002", "MOTHER, MARY") + "|",
                                 blank + bar + "|000 " + none + " ",
                                 blank + entry("003", "GRANNY, JOAN") + "|",
                                 blank + blank + "|000 " + none + " ",
                             });
}

TEST_F(PedigreeTest, DatesAddALineUnderEveryEntry) {
  load_family();
  s.settings.dates_on = "Y";
  s.settings.generations_text = "3";
  pedigree_chart(s);
  const std::string none = std::string(27, '_');
  const std::string no_dates = "b.          d.             ";
  // The date line of a person whose dates are blank: 2 + 9 + 3 + 9 + 4 = 27 characters, which fill
  // a column after the five of "|    ".
  const std::string no_record_dates =
      "b." + blanks(9) + " d." + blanks(9) + blanks(4);
  expect_lines(body_lines(), {
                                 blank + entry("004", "GRANDPA, BILL") + " ",
                                 blank + "|    " + no_record_dates + " ",
                                 entry("002", "FATHER, TOM") + "|",
                                 "|    " + no_record_dates + "|",
                                 bar + "|005 PLAYER, ABCDEFGHIJKLMNOPQR_ ",
                                 bar + "|    " + no_record_dates + " ",
                                 "|",
                                 "|",
                                 bar + "|006 " + none + " ",
                                 bar + "|    " + no_dates + " ",
                                 entry("003", "MOTHER, MARY") + "|",
                                 "|    b. 3JAN1921 d.  DEC1990    |",
                                 blank + entry("007", "GRANNY, JOAN") + " ",
                                 blank + "|    " + no_record_dates + " ",
                             });
  EXPECT_EQ(s.report.report_width, 80);
}

// G generations give 2^G - 1 lines, and twice that with dates. "3.5" rounds to 4 and so gives 15
// lines at width 132, "9" is cut to 8 and gives 255, and "0.3" rounds to 0 and leaves the body
// empty.
TEST_F(PedigreeTest, GenerationCountSetsTheLinesAndTheWidth) {
  struct Case {
    const char* generations;
    const char* dates_on;
    std::size_t lines;
    int width;
  } cases[] = {
      {"1", "N", 1, 80},   {"1", "Y", 2, 80},    {"0.3", "N", 0, 80},
      {"0.3", "Y", 0, 80}, {"3", "N", 7, 80},    {"3.5", "N", 15, 132},
      {"4", "N", 15, 132}, {"9", "N", 255, 132},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.generations) + " dates " + c.dates_on);
    // Each case starts without a report file from the one before. The result is ignored, as there
    // may be no file to delete.
    std::remove("LNACLE.RPT");
    load_family();
    s.settings.generations_text = c.generations;
    s.settings.dates_on = c.dates_on;
    pedigree_chart(s);
    const std::vector<std::string> lines = body_lines();
    EXPECT_EQ(lines.size(), c.lines);
    EXPECT_EQ(s.report.report_width, c.width);
    // One generation is the subject alone: "|", and "|" again for dates.
    if (c.generations == std::string("1")) {
      for (const std::string& line : lines) EXPECT_EQ(line, "|");
    }
    expect_finished();
  }
}

TEST_F(PedigreeTest, NineGenerationsChartEightAndPrintTheFirst132) {
  load_family();
  s.settings.generations_text = "9";
  s.settings.printer_on = "Y";
  pedigree_chart(s);
  const std::vector<std::string> lines = body_lines();
  ASSERT_EQ(lines.size(), 255u);
  std::size_t longest = 0;
  for (const std::string& line : lines)
    longest = std::max(longest, line.size());
  // Generation 7 has six columns before its entry: 6 * 32 + 32 + 1 for the trailing character =
  // 225.
  EXPECT_EQ(longest, 225u);
  // Generation 7 takes the odd lines and ends in a space; the subject is the
  // middle line.
  EXPECT_EQ(lines[0], blanks(192) + entry("128", "") + " ");
  EXPECT_EQ(lines[127], "|");
  // The great-great-grandfather of slot 16 is individual 4's father: none.
  EXPECT_EQ(lines[7], blanks(96) + entry("016", "") + "|");
  EXPECT_EQ(lines[15], blanks(64) + entry("008", "GGF, OLD") + "|");

  // Slot 32 stands at characters 129-160: the printer gets it cut after
  // its number.
  ASSERT_EQ(lines[3].size(), 161u);
  // Slot 32 is in generation 5, after four columns of 32, so only "|032" still fits in the 132
  // characters.
  EXPECT_EQ(lines[3].substr(0, 132), blanks(128) + "|032");
  const std::string printed = read_file("LNACLE.PRN");
  // The line break directly after the number shows the cut, while the report file keeps the full
  // line.
  EXPECT_NE(printed.find(blanks(128) + "|032\r\n"), std::string::npos);
  EXPECT_EQ(printed.find("|032 "), std::string::npos);
}

}  // namespace
}  // namespace lin
