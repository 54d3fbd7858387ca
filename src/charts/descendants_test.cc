/*
 * Loads small sets of linked individuals, runs descendants_chart and compares the body of the
 * report with the four heading lines and the expected listing. The expected lines spell out prefix
 * and name, so they pin both the order of the search and the depth at which someone is found. The
 * sets cover further-marriage records, the shared cursor, loops in the parent numbers and the
 * limits on depth and entries. The last two tests call find_next_child directly on lists built by
 * list_children.
 */
#include "charts/descendants.h"

#include <gtest/gtest.h>

#include "charts/ancestors.h"
#include "charts/chart_test_fixture.h"

namespace lin {
namespace {

using DescendantsTest = ChartTest;

// The bar that opens a line, then seven blanks and a bar for each depth below the first: 1 + 8 *
// (depth - 1) characters, so 9 here and 17 for kDepth3.
const std::string kDepth2 = "|       |";
const std::string kDepth3 = "|       |       |";

std::vector<std::string> with_heading(std::vector<std::string> lines) {
  std::vector<std::string> all = {
      std::string(kAncestorsHeading[0]), std::string(kAncestorsHeading[1]),
      std::string(kDescendantsHeadingLine3), std::string(kAncestorsHeading[3])};
  all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

// From root 1 the cursor starts at 2 and finds 3, then 5 beneath it. Record 2 has marriage
// sequence '2' and the same name, so it becomes the next root, and its child 4 follows at depth 2
// without a second subject line.
TEST_F(DescendantsTest, FollowsTheSubjectsFurtherMarriageRecord) {
  load({
      {.number = 1, .name = "SUBJECT, SAM"},
      {.number = 2, .marriage_sequence = '2', .name = "SUBJECT, SAM"},
      {.number = 3, .father = 1, .name = "CHILD, ANN"},
      {.number = 4, .father = 2, .name = "CHILD, BEN"},
      {.number = 5, .father = 3, .name = "GRANDCHILD, CY"},
  });
  descendants_chart(s);
  expect_lines(body_lines(), with_heading({
                                 "|SUBJECT, SAM",
                                 kDepth2 + "CHILD, ANN",
                                 kDepth3 + "GRANDCHILD, CY",
                                 kDepth2 + "CHILD, BEN",
                             }));
  EXPECT_EQ(kDescendantsHeadingLine3.size(), 80u);
  EXPECT_EQ(s.report.report_title, "DESCENDANTS of ");
  EXPECT_EQ(s.report.report_width, 80);
  // The search ran on a copy of the subject: the selection is untouched,
  // and the stack is empty again.
  EXPECT_EQ(s.settings.selected_person, 1);
  for (int d = 1; d <= kDescentStackDepth; ++d) {
    ASSERT_EQ(s.slots.ancestor_table[d], 0) << d;
  }
  expect_finished();
}

// In the first case the cursor stands at 4 when the children of 4 are sought, so 2 is passed over
// although its father is 4. In the last case 4 is found below 2, and on the way back up the cursor
// drops from 5 to 3; that reset lets 4 be found again below 3. In the two cases that are not
// continued, child 3 would appear at depth 2 if the check of the sequence or of the name were
// lost.
TEST_F(DescendantsTest, FurtherMarriageRecordsAndTheCursor) {
  struct Case {
    const char* what;
    std::vector<PersonSpec> people;
    std::vector<std::string> lines;
  } cases[] = {
      {"a grandchild numbered below the cursor is not listed",
       {{.number = 1, .name = "SUBJECT"},
        {.number = 2, .father = 4, .name = "GRANDCHILD"},
        {.number = 3, .father = 1, .name = "CHILD3"},
        {.number = 4, .mother = 1, .name = "CHILD4"}},
       {"|SUBJECT", kDepth2 + "CHILD3", kDepth2 + "CHILD4"}},
      {"a subject's own further record has no line",
       {{.number = 1, .marriage_sequence = '2', .name = "SUBJECT"},
        {.number = 2, .father = 1, .name = "CHILD"}},
       {kDepth2 + "CHILD"}},
      {"a further-marriage child has no line but its children follow",
       {{.number = 1, .name = "SUBJECT"},
        {.number = 2, .father = 1, .name = "CHILD"},
        {.number = 3, .father = 1, .marriage_sequence = '2', .name = "CHILD"},
        {.number = 4, .father = 3, .name = "GRANDCHILD"}},
       {"|SUBJECT", kDepth2 + "CHILD", kDepth3 + "GRANDCHILD"}},
      {"a same-named next record of sequence 1 is not continued",
       {{.number = 1, .name = "SUBJECT"},
        {.number = 2, .name = "SUBJECT"},
        {.number = 3, .father = 2, .name = "CHILD"}},
       {"|SUBJECT"}},
      {"a further record of another name is not continued",
       {{.number = 1, .name = "SUBJECT"},
        {.number = 2, .marriage_sequence = '2', .name = "OTHER"},
        {.number = 3, .father = 2, .name = "CHILD"}},
       {"|SUBJECT"}},
      {"both parents descend: listed under each",
       {{.number = 1, .name = "SUBJECT"},
        {.number = 2, .father = 1, .name = "SON"},
        {.number = 3, .father = 1, .name = "DAUGHTER"},
        {.number = 4, .father = 2, .mother = 3, .name = "GRANDCHILD"}},
       {"|SUBJECT", kDepth2 + "SON", kDepth3 + "GRANDCHILD",
        kDepth2 + "DAUGHTER", kDepth3 + "GRANDCHILD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove("LNACLE.RPT");
    load(c.people);
    descendants_chart(s);
    expect_lines(body_lines(), with_heading(c.lines));
    expect_finished();
  }
}

// The subject has a birth date too, yet its line is the bare name, because print_descendant_line
// adds years and label only below depth 1.
TEST_F(DescendantsTest, DatesAndIdsBelowTheRootOnly) {
  load({
      {.number = 1, .birth_date = "01JAN1920", .name = "SUBJECT"},
      {.number = 2,
       .father = 1,
       .birth_date = "05MAR1950",
       .death_date = "  DEC2001",
       .name = "CHILD"},
  });
  s.settings.dates_on = "Y";
  s.settings.ids_on = "Y";
  descendants_chart(s);
  expect_lines(
      body_lines(),
      with_heading({"|SUBJECT", kDepth2 + "CHILD (1950-2001)  (ID=2)"}));
}

// In the first case 2 is found again at depth 3, where top_repeats_on_path sees it at depth 2 and
// ends the descent. In the second the path 1, 2, 3, 2 reaches depth 4 before a number repeats,
// hence a prefix one column longer than kDepth3.
TEST_F(DescendantsTest, AnIndividualItsOwnAncestorIsListedButNotFollowed) {
  struct Case {
    const char* what;
    std::vector<PersonSpec> people;
    std::vector<std::string> lines;
  } cases[] = {
      {"its own mother",
       {{.number = 1, .name = "ONE"},
        {.number = 2, .father = 1, .mother = 2, .name = "TWO"}},
       {"|ONE", kDepth2 + "TWO", kDepth3 + "TWO"}},
      {"the mother of its own child",
       {{.number = 1, .name = "ONE"},
        {.number = 2, .father = 1, .mother = 3, .name = "TWO"},
        {.number = 3, .father = 2, .name = "THREE"}},
       {"|ONE", kDepth2 + "TWO", kDepth3 + "THREE", kDepth3 + "       |TWO"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove("LNACLE.RPT");
    load(c.people);
    descendants_chart(s);
    expect_lines(body_lines(), with_heading(c.lines));
    expect_finished();
  }
}

TEST_F(DescendantsTest, SelfParentsWithTwoChildrenEachStayLinear) {
  // Each of 2..40 is its own father and the child of the one before: a
  // search that only stopped at the stack's depth would list more lines
  // than could ever be printed.
  std::vector<PersonSpec> people = {{.number = 1, .name = "ONE"}};
  // The children of i are i itself and i + 1. The repeated i comes first and ends at once; the
  // cursor then moves to i + 1 and the search goes on down.
  for (int i = 2; i <= 40; ++i) {
    people.push_back({.number = i, .father = i, .mother = i - 1, .name = "P"});
  }
  load(people);
  descendants_chart(s);
  const std::vector<std::string> lines = body_lines();
  // Each of 2..40 once along the line of descent and once more as its own
  // child.
  EXPECT_EQ(lines.size(), 4u + 1u + 39u * 2u);
  expect_finished();
}

// The bound counts individuals reached, the subject included, and not lines. With sequence '1'
// both stand at 20000 when the listing stops; with '2' only the subject has a line, so the message
// takes the singular. Paths here are at most 30 deep and repeat no number, so neither of the other
// checks ends the search.
TEST_F(DescendantsTest, ARunawayListingStopsWithALineSayingSo) {
  // Individual k is the child of k - 1 and k - 2: no cycle, but every
  // individual is listed under both parents, so the listing grows like the
  // Fibonacci numbers (above a million entries for these 30). Further-marriage
  // records get no line, but reaching them counts all the same.
  struct Case {
    const char* what;
    char marriage_sequence;  // of 2..30
    std::size_t lines;
    std::string last;
  } cases[] = {
      {"every entry a line", '1', 20000,
       "... listing stopped after 20000 lines: the parent numbers repeat "
       "too often"},
      {"further-marriage records only", '2', 1,
       "... listing stopped after 1 line: the parent numbers repeat too "
       "often"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<PersonSpec> people;
    for (int k = 1; k <= 30; ++k) {
      std::string name = "P";
      name += std::to_string(k);  // not "P" + ...: a false -Wrestrict
      people.push_back({.number = k,
                        .father = k - 1,
                        .mother = k > 2 ? k - 2 : 0,
                        .marriage_sequence = k > 1 ? c.marriage_sequence : '1',
                        .name = name});
    }
    std::remove("LNACLE.RPT");
    load(people);
    ASSERT_EQ(s.settings.pause_on, "N");
    descendants_chart(s);
    const std::vector<std::string> lines = body_lines();
    ASSERT_EQ(lines.size(), 4u + c.lines + 1u);
    // The listing itself is the usual one up to the bound.
    EXPECT_EQ(lines[4], "|P1");
    if (c.lines > 1) {
      EXPECT_EQ(lines[5], kDepth2 + "P2");
      EXPECT_EQ(lines[6], kDepth3 + "P3");
    }
    EXPECT_EQ(lines.back(), c.last);
    EXPECT_EQ(s.settings.selected_person, 1);
    // A stopped listing leaves the search with its path still on the stack, so this covers the
    // separate loop that clears it.
    for (int d = 1; d <= kDescentStackDepth; ++d) {
      ASSERT_EQ(s.slots.ancestor_table[d], 0) << d;
    }
    expect_finished();
  }
}

// G256 stands at depth 256 and is printed, but no child is sought below it, so G257 to G300 do not
// appear.
TEST_F(DescendantsTest, StopsDescendingAtTheStacksDepth) {
  // A line of 300 generations: each individual the father of the next.
  std::vector<PersonSpec> people;
  for (int i = 1; i <= 300; ++i) {
    std::string name = "G";
    name += std::to_string(i);  // not "G" + ...: a false -Wrestrict in GCC 12
    people.push_back({.number = i, .father = i - 1, .name = name});
  }
  load(people);
  descendants_chart(s);
  const std::vector<std::string> lines = body_lines();
  ASSERT_EQ(lines.size(), 4u + 256u);
  std::string deepest = "|";
  for (int d = 1; d < 256; ++d) deepest += "       |";
  EXPECT_EQ(lines.back(), deepest + "G256");
  EXPECT_EQ(s.settings.selected_person, 1);
  expect_finished();
}

// The children of 1 are 2, by father, and 4, by mother. The start is inclusive: 2 still finds 2,
// while 3 goes on to 4. Starts outside the numbers in use are allowed, as -4 and 1000 show.
TEST_F(DescendantsTest, FindNextChildScansFromTheCursor) {
  load({
      {.number = 1, .name = "ONE"},
      {.number = 2, .father = 1, .name = "TWO"},
      {.number = 3, .name = "THREE"},
      {.number = 4, .mother = 1, .name = "FOUR"},
  });
  s.slots.ancestor_table[1] = 1;
  DescentSearch search{.children = list_children(s)};
  struct Case {
    int scan_start;
    int expected;
  } cases[] = {{1, 2}, {2, 2}, {3, 4}, {5, 0}, {1000, 0}, {-4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scan_start);
    search.scan_start = c.scan_start;
    EXPECT_EQ(find_next_child(s, search), c.expected);
  }
}

TEST_F(DescendantsTest, FindNextChildAgreesWithAScanOfTheTables) {
  // Assorted parents: none, one, both, the same number twice, oneself, and
  // numbers above or below the child.
  std::vector<PersonSpec> people;
  for (int k = 1; k <= 60; ++k) {
    // Multiples of 13 get father 0, and multiples of 5 the same number for both parents (5 gets 35
    // twice); multiples of 9 lose the mother below, even where she equals the father.
    const int father = (k * 7) % 13 == 0 ? 0 : (k * 7) % 61;
    const int mother = k % 5 == 0 ? father : (k * 11 + 3) % 61;
    people.push_back({.number = k,
                      .father = father,
                      .mother = k % 9 == 0 ? 0 : mother,
                      .name = "P"});
  }
  people.push_back({.number = 61, .father = 61, .mother = 61, .name = "SELF"});
  load(people);
  const int count = s.people.person_count;
  ASSERT_EQ(count, 61);
  DescentSearch search{.children = list_children(s)};
  // Top 0 is included because an unrecorded parent is stored as 0, so its list holds everyone with
  // a 0 in either place. One build of the lists serves the whole loop, since they depend only on
  // the parent tables. Using entry 2 shows that the top is read at search.depth.
  for (int top = 0; top <= count + 1; ++top) {
    s.slots.ancestor_table[2] = top;
    for (int start = -1; start <= count + 2; ++start) {
      int expected = 0;
      for (int k = std::max(start, 1); k <= count && expected == 0; ++k) {
        if (s.people.father[k] == top || s.people.mother[k] == top) {
          expected = k;
        }
      }
      search.depth = 2;
      search.scan_start = start;
      ASSERT_EQ(find_next_child(s, search), expected)
          << "top " << top << " from " << start;
    }
  }
}

}  // namespace
}  // namespace lin
