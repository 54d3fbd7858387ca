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

TEST(SelectIndividuals, KeepsTheNearestKinOfTheRootWithinTheRecordLimit) {
  Parsed p;
  parse(p, ladder_gedcom(500));
  const GedcomModel& m = p.model;
  ASSERT_EQ(m.individuals.size(), 1501u);
  Selection s = select_individuals(m, index_of(m, "@A250@"));
  EXPECT_EQ(s.records, 999);
  EXPECT_EQ(s.people, 999);
  EXPECT_EQ(s.left_out, 502);
  // Parents, siblings, wife and children, and further kin both ways.
  for (const char* near : {"@A250@", "@A249@", "@W250@", "@B250@", "@W251@",
                           "@A251@", "@B251@", "@A200@", "@A300@"}) {
    SCOPED_TRACE(near);
    EXPECT_TRUE(s.chosen[index_of(m, near)]);
  }
  EXPECT_FALSE(s.chosen[index_of(m, "@A-1@")]);
  EXPECT_FALSE(s.chosen[index_of(m, "@B499@")]);
  // The window is centred: as many generations kept above as below.
  int above = 0, below = 0;
  for (int k = 0; k < 500; ++k) {
    if (s.chosen[index_of(m, "@A" + std::to_string(k) + "@")]) {
      (k < 250 ? above : below) += 1;
    }
  }
  EXPECT_LE(std::abs(above - below), 2);

  BuiltDatabase db = build_records(m, s);
  EXPECT_EQ(db.person_records.size(), 999u);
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
