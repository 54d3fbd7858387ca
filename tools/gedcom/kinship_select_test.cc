#include "gedcom/kinship_select.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(records_for(p.model.individuals[0]), kMaxRecordsPerPerson);
  EXPECT_EQ(s.records, 999);
  EXPECT_EQ(s.people, 999 - kMaxRecordsPerPerson + 1);
}

}  // namespace
}  // namespace lin
