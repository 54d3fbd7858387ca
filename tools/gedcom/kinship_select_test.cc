#include "gedcom/kinship_select.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "gedcom/gedcom_model.h"
#include "gedcom/gedcom_test_support.h"
#include "gedcom/record_builder.h"

namespace lin {
namespace {

struct Parsed {
  std::string text;
  GedcomModel model;
};

void parse(Parsed& p, const std::string& body) {
  p.text = "0 HEAD\n" + body + "0 TRLR\n";
  std::string error;
  p.model = parse_gedcom(p.text, error);
  ASSERT_EQ(error, "");
}

int index_of(const GedcomModel& m, const std::string& xref) {
  for (std::size_t i = 0; i < m.individuals.size(); ++i) {
    if (m.individuals[i].xref == xref) return static_cast<int>(i);
  }
  return -1;
}

TEST(SelectIndividuals, KeepsTheDirectLineThenPartnersThenTheNearestKin) {
  Parsed p;
  parse(p, ladder_gedcom(500));
  const GedcomModel& m = p.model;
  ASSERT_EQ(m.individuals.size(), 1501u);
  Selection s = select_individuals(m, index_of(m, "@A250@"));
  EXPECT_EQ(s.records, 999);
  EXPECT_EQ(s.people, 999);
  EXPECT_EQ(s.left_out, 502);
  // Eleven generations up (fathers and mothers), every generation down.
  for (int k = 239; k <= 499; ++k) {
    SCOPED_TRACE(k);
    if (k == 250) continue;
    EXPECT_TRUE(s.chosen[index_of(m, "@A" + std::to_string(k) + "@")]);
    if (k > 250) {
      EXPECT_TRUE(s.chosen[index_of(m, "@B" + std::to_string(k) + "@")]);
    } else {
      EXPECT_TRUE(s.chosen[index_of(m, "@W" + std::to_string(k + 1) + "@")]);
    }
  }
  EXPECT_EQ(s.ancestors, 22);
  EXPECT_EQ(s.ancestor_generations, 11);
  EXPECT_TRUE(s.all_ancestors);
  EXPECT_EQ(s.descendants, 498);
  EXPECT_EQ(s.descendant_generations, 249);
  EXPECT_TRUE(s.all_descendants);
  EXPECT_EQ(s.partners, 249);  // the wives of the line below
  EXPECT_EQ(s.kin, 999 - 1 - 22 - 498 - 249);
  EXPECT_EQ(s.unrelated, 0);
  EXPECT_FALSE(s.chosen[index_of(m, "@A-1@")]);

  BuiltDatabase db = build_records(m, s);
  EXPECT_EQ(db.person_records.size(), 999u);
  EXPECT_EQ(database_faults(db.person_records), std::vector<std::string>{});
}

// Eight full generations of ancestors, each couple with brothers and
// sisters of the line who married: nearer by family steps than the oldest
// ancestors, and more than the records hold.
TEST(SelectIndividuals, AncestorsComeBeforeSiblingsAndInLaws) {
  Parsed p;
  parse(p, ancestry_gedcom(8, 3));
  const GedcomModel& m = p.model;
  ASSERT_GT(m.individuals.size(), 999u);
  Selection s = select_individuals(m, index_of(m, "@P1@"));
  for (int k = 2; k < 512; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(s.chosen[index_of(m, "@P" + std::to_string(k) + "@")]);
  }
  EXPECT_EQ(s.ancestors, 510);
  EXPECT_EQ(s.ancestor_generations, 8);
  EXPECT_TRUE(s.all_ancestors);
  EXPECT_EQ(s.descendants, 0);
  EXPECT_EQ(s.records, 999);
  BuiltDatabase db = build_records(m, s);
  EXPECT_EQ(database_faults(db.person_records), std::vector<std::string>{});
}

TEST(SelectIndividuals, TakesEveryoneWhenAllFit) {
  Parsed p;
  parse(p, ladder_gedcom(300));  // 901 individuals
  Selection s = select_individuals(p.model, 450);
  EXPECT_EQ(s.people, 901);
  EXPECT_EQ(s.left_out, 0);
}

TEST(SelectIndividuals, FillsTheRestWithOthersWhenTheRootsKinAreFew) {
  Parsed p;
  parse(p, ladder_gedcom(2, "small") + ladder_gedcom(400, "big"));
  ASSERT_EQ(p.model.individuals.size(), 7u + 1201u);
  Selection s = select_individuals(p.model, 0);
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(s.chosen[i]);
  EXPECT_EQ(s.records, 999);
  EXPECT_EQ(s.left_out, 1208 - 999);
}

TEST(SelectIndividuals, CountsEachFamilyAsPartnerAsARecord) {
  std::string g = "0 @R@ INDI\n1 NAME Root\n";
  for (int k = 0; k < 12; ++k) g += "1 FAMS @M" + std::to_string(k) + "@\n";
  for (int k = 0; k < 12; ++k) {
    g += "0 @M" + std::to_string(k) + "@ FAM\n1 HUSB @R@\n";
  }
  Parsed p;
  parse(p, g + ladder_gedcom(400));
  Selection s = select_individuals(p.model, 0);
  EXPECT_TRUE(s.chosen[0]);
  EXPECT_EQ(records_for(p.model.individuals[0]), kMaxMarriageRecords);
  EXPECT_EQ(s.records, 999);
  EXPECT_EQ(s.people, 999 - kMaxMarriageRecords + 1);
}

// The descendants of a few people with no parents in the file, most of
// their partners married in (without parents either), now and then one of
// the line itself: the shape whose bounds are the sizes, but for those
// marriages.
std::string descendants_gedcom(const std::function<int(int)>& below,
                               int people) {
  std::string g;
  for (int i = 0; i < people; ++i) {
    g += "0 @I" + std::to_string(i) + "@ INDI\n1 SEX " + (i % 2 ? "F" : "M") +
         "\n";
  }
  std::vector<int> line = {0, 1};
  int next = 2;
  for (int f = 0; next < people; ++f) {
    const int partner = line[below(static_cast<int>(line.size()))];
    const int other =
        below(6) == 0 ? line[below(static_cast<int>(line.size()))] : next++;
    g += "0 @F" + std::to_string(f) + "@ FAM\n1 HUSB @I" +
         std::to_string(partner) + "@\n1 WIFE @I" +
         std::to_string(std::min(other, people - 1)) + "@\n";
    for (int k = below(4); k > 0 && next < people; --k) {
      line.push_back(next);
      g += "1 CHIL @I" + std::to_string(next++) + "@\n";
    }
  }
  return g;
}

// Random files, measured whole for every individual: the bounds that spare
// the search most of the measuring must never hide the largest line.
// Generations keep most files free of circles, so that cousins' marriages
// (a descendant reached twice) are what the bounds have to get past;
// others are the descendants of a few; the rest have circles and children
// of anyone.
TEST(LargestDirectLine, IsTheLargestMeasuredAndTheFirstOnATie) {
  std::mt19937 random(20240601);
  auto below = [&](int n) {
    return static_cast<int>(random() % static_cast<unsigned>(n));
  };
  for (int file = 0; file < 400; ++file) {
    SCOPED_TRACE(file);
    const bool generations = file % 4 < 2;
    const int people = 2 + below(70);
    const int families = below(people);
    // Individual i is of generation i / width.
    const int width = 1 + below(8);
    std::string g;
    if (file % 4 == 2) g = descendants_gedcom(below, people);
    for (int i = 0; i < people && file % 4 != 2; ++i) {
      g += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P" + std::to_string(i) +
           "\n1 SEX " + (i % 2 ? "F" : "M") + "\n";
      // Some are the child of a family that does not list them.
      if (below(6) == 0 && families > 0) {
        g += "1 FAMC @F" + std::to_string(below(families)) + "@\n";
        if (below(2) == 0) g += "2 PEDI adopted\n";
      }
    }
    for (int f = 0; f < families && file % 4 != 2; ++f) {
      g += "0 @F" + std::to_string(f) + "@ FAM\n";
      const int husband = below(people);
      if (below(8) != 0) g += "1 HUSB @I" + std::to_string(husband) + "@\n";
      if (below(8) != 0) {
        int wife = generations ? husband / width * width + below(width)
                               : below(people);
        g += "1 WIFE @I" + std::to_string(std::min(wife, people - 1)) + "@\n";
      }
      for (int k = below(5); k > 0; --k) {
        int child = below(people);
        if (generations) {
          const int next = (husband / width + 1) * width;
          if (next >= people) break;
          child = next + below(std::min(2 * width, people - next));
        }
        g += "1 CHIL @I" + std::to_string(child) + "@\n";
      }
    }
    Parsed p;
    parse(p, g);
    const GedcomModel& m = p.model;
    LargestLine expected{0, -1};
    for (int i = 0; i < static_cast<int>(m.individuals.size()); ++i) {
      const long size = direct_line_size(m, i);
      if (size > expected.size) expected = {i, size};
    }
    const LargestLine found = largest_direct_line(m);
    EXPECT_EQ(found.person, expected.person) << g;
    EXPECT_EQ(found.size, expected.size);
  }
}

// What the search is for: the first of a file is not the centre of it.
TEST(LargestDirectLine, PassesOverThoseWithFewRelativesAndGoesPastCousins) {
  struct Case {
    const char* what;
    std::string gedcom;
    const char* root;
    long size;
  };
  const Case cases[] = {
      {"a first individual with a wife only",
       "0 @A@ INDI\n1 FAMS @FA@\n0 @B@ INDI\n1 SEX F\n1 FAMS @FA@\n"
       "0 @FA@ FAM\n1 HUSB @A@\n1 WIFE @B@\n" +
           ladder_gedcom(3),
       "@A-1@", 6},
      {"a tie: the first of the file",
       ladder_gedcom(2, "x") + ladder_gedcom(2, "y"), "@xA-1@", 4},
      // Cousins married: G's great-grandchildren through both of G's
      // children are one couple's children, counted once (7 descendants,
      // by 10 paths); H's one line of 9 is larger, and so is the line of
      // the cousins' children with their 8 ancestors.
      {"cousins married",
       "0 @G@ INDI\n1 FAMS @F1@\n0 @GW@ INDI\n1 SEX F\n1 FAMS @F1@\n"
       "0 @S1@ INDI\n1 FAMS @F2@\n0 @S2@ INDI\n1 SEX F\n1 FAMS @F3@\n"
       "0 @S1W@ INDI\n1 SEX F\n1 FAMS @F2@\n"
       "0 @S2H@ INDI\n1 FAMS @F3@\n"
       "0 @C1@ INDI\n1 FAMS @F4@\n0 @C2@ INDI\n1 SEX F\n1 FAMS @F4@\n"
       "0 @K1@ INDI\n0 @K2@ INDI\n0 @K3@ INDI\n"
       "0 @F1@ FAM\n1 HUSB @G@\n1 WIFE @GW@\n1 CHIL @S1@\n1 CHIL @S2@\n"
       "0 @F2@ FAM\n1 HUSB @S1@\n1 WIFE @S1W@\n1 CHIL @C1@\n"
       "0 @F3@ FAM\n1 HUSB @S2H@\n1 WIFE @S2@\n1 CHIL @C2@\n"
       "0 @F4@ FAM\n1 HUSB @C1@\n1 WIFE @C2@\n1 CHIL @K1@\n1 CHIL @K2@\n"
       "1 CHIL @K3@\n"
       "0 @H@ INDI\n1 FAMS @F5@\n0 @H1@ INDI\n1 FAMS @F6@\n"
       "0 @H2@ INDI\n1 FAMS @F7@\n0 @H3@ INDI\n1 FAMS @F8@\n"
       "0 @H4@ INDI\n1 FAMS @F9@\n0 @H5@ INDI\n0 @H6@ INDI\n0 @H7@ INDI\n"
       "0 @H8@ INDI\n0 @H9@ INDI\n"
       "0 @F5@ FAM\n1 HUSB @H@\n1 CHIL @H1@\n"
       "0 @F6@ FAM\n1 HUSB @H1@\n1 CHIL @H2@\n"
       "0 @F7@ FAM\n1 HUSB @H2@\n1 CHIL @H3@\n"
       "0 @F8@ FAM\n1 HUSB @H3@\n1 CHIL @H4@\n1 CHIL @H5@\n"
       "0 @F9@ FAM\n1 HUSB @H4@\n1 CHIL @H6@\n1 CHIL @H7@\n1 CHIL @H8@\n"
       "1 CHIL @H9@\n",
       "@H@", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Parsed p;
    parse(p, c.gedcom);
    const LargestLine found = largest_direct_line(p.model);
    EXPECT_EQ(p.model.individuals[found.person].xref, c.root);
    EXPECT_EQ(found.size, c.size);
  }
}

// Generations of a village where everyone's parents are a couple of the
// generation before: every line joins every other, the bounds beat none,
// and the search stops at its limit with the largest line it measured.
TEST(LargestDirectLine, StopsAtItsLimitWhereTheBoundsBeatNothing) {
  std::mt19937 random(7);
  const int width = 10;
  const int generations = 8;
  std::string g;
  for (int i = 0; i < width * generations; ++i) {
    g += "0 @P" + std::to_string(i) + "@ INDI\n1 SEX " + (i % 2 ? "F" : "M") +
         "\n";
  }
  for (int gen = 0; gen + 1 < generations; ++gen) {
    for (int k = 0; k < width; k += 2) {
      const int husband = gen * width + k;
      g += "0 @F" + std::to_string(husband) + "@ FAM\n1 HUSB @P" +
           std::to_string(husband) + "@\n1 WIFE @P" +
           std::to_string(husband + 1) + "@\n";
      for (int c = 0; c < 4; ++c) {
        g += "1 CHIL @P" +
             std::to_string((gen + 1) * width + random() % width) + "@\n";
      }
    }
  }
  Parsed p;
  parse(p, g);
  const GedcomModel& m = p.model;
  const LargestLine all = largest_direct_line(m);
  EXPECT_TRUE(all.complete);
  const LargestLine one = largest_direct_line(m, 1);
  EXPECT_FALSE(one.complete);
  EXPECT_EQ(one.size, direct_line_size(m, one.person));
  EXPECT_LE(one.size, all.size);
}

}  // namespace
}  // namespace lin
