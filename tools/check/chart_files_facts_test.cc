#include "check/chart_files_facts.h"

#include <gtest/gtest.h>

#include "check/check_rules.h"
#include "support/person_records.h"
#include "support/sample_family.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

TEST(ChartFilesFacts, DateFieldsAreReadAsTheStoredDateReaderReadsThem) {
  struct Case {
    const char* field;
    FactEvent event;
  };
  const Case cases[] = {
      {"12Mar1890", {"BIRT", "12 MAR 1890", 1890, 1890, 18900312}},
      {"  Mar1890", {"BIRT", "MAR 1890", 1890, 1890, 18900300}},
      {"     1890", {"BIRT", "1890", 1890, 1890, 18900000}},
      {"abt. 1890", {"BIRT", "ABT 1890", 1890, 1890, 18900000}},
      {"bef. 1890", {"BIRT", "BEF 1890", {}, 1890, 18900000}},
      {"aft. 1890", {"BIRT", "AFT 1890", 1890, {}, 18900000}},
      {"1880-1890", {"BIRT", "BET 1880 AND 1890", 1880, 1890, {}}},
      {"chr. 1890", {"CHR", "1890", 1890, 1890, 18900000}},
      {"B.C. 0044", {"BIRT", "44 B.C.", -43, -43, {}}},
      {"in a war ", {"BIRT", "in a war", {}, {}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TempFolder folder;
    make_individuals_file(
        {{.number = 1, .birth_date = c.field, .name = "Ash, John"}});
    const FamilyFacts facts = chart_files_facts(read_family());
    ASSERT_EQ(facts.people.size(), 1u);
    ASSERT_EQ(facts.people[0].events.size(), 1u);
    const FactEvent& e = facts.people[0].events[0];
    EXPECT_EQ(e.tag, c.event.tag);
    EXPECT_EQ(e.date, c.event.date);
    EXPECT_EQ(e.year_from, c.event.year_from);
    EXPECT_EQ(e.year_to, c.event.year_to);
    EXPECT_EQ(e.date_key, c.event.date_key);
  }
}

TEST(ChartFilesFacts, AnIndividualsRecordsAreOnePersonAndCouplesFamilies) {
  TempFolder folder;
  // Ann (1) married John (3), then Carl (4) in her second record (2); Tom
  // (5) is John's and Ann's, Eva (6) Carl's and Ann's.
  make_individuals_file({
      {.number = 1,
       .sex = '2',
       .spouse = 3,
       .marriage_date = "     1885",
       .birth_date = "     1860",
       .name = "Ash, Ann"},
      {.number = 2,
       .sex = '2',
       .spouse = 4,
       .marriage_sequence = '2',
       .birth_date = "     1860",
       .name = "Ash, Ann"},
      {.number = 3,
       .sex = '1',
       .spouse = 1,
       .marriage_date = "     1885",
       .death_date = "     1880",
       .name = "Berg, John"},
      {.number = 4, .sex = '1', .spouse = 2, .name = "Cole, Carl"},
      {.number = 5,
       .father = 3,
       .mother = 1,
       .birth_date = "     1886",
       .name = "Berg, Tom"},
      {.number = 6,
       .sex = '2',
       .father = 4,
       .mother = 2,
       .birth_date = "     1921",
       .name = "Cole, Eva"},
  });
  const FamilyFacts facts = chart_files_facts(read_family());
  ASSERT_EQ(facts.people.size(), 5u);
  EXPECT_EQ(facts.people[0].identifier, "1");
  EXPECT_EQ(facts.people[1].identifier, "3");
  EXPECT_EQ(facts.people[2].identifier, "4");
  EXPECT_EQ(facts.people[3].name, "Berg, Tom");
  std::vector<std::string> lines;
  for (const Finding& f : check_facts(facts)) lines.push_back(finding_line(f));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "mother over 60 at the birth: Ash, Ann (1, born 1860); "
                       "Cole, Eva (6, born 1921)",
                       "married after the partner's death: Berg, John (3, died "
                       "1880, married 1885); Ash, Ann (1)",
                   }));
}

std::vector<std::string> sample_findings() {
  std::vector<std::string> lines;
  for (const Finding& f : check_facts(chart_files_facts(read_family()))) {
    lines.push_back(finding_line(f));
  }
  return lines;
}

TEST(ChartFilesFacts, TheSampleFamilyIsSoundAndItsFaultsAreFound) {
  TempFolder folder;
  write_sample_family();
  const FamilyFacts facts = chart_files_facts(read_family());
  EXPECT_EQ(facts.people.size(), 156u);  // 159 records, three further ones
  EXPECT_TRUE(sample_findings().empty());

  // Elowen (52) born before her elder brother Fabian (51); Elias (152) dead
  // before his birth; Philippa (81), in her third record (83), married to
  // Zebedee (95) after her death.
  constexpr int kMarriageDate = 30, kBirthDate = 39, kDeathDate = 48;
  patch_bytes("LNACLE.DB1", 52, kBirthDate, "25Jul1794");
  patch_bytes("LNACLE.DB1", 152, kDeathDate, "  Mar1920");
  patch_bytes("LNACLE.DB1", 83, kMarriageDate, "25Jul1899");
  EXPECT_EQ(sample_findings(),
            (std::vector<std::string>{
                "born after the death: Ashgrove, Elias (152, born OCT 1924, "
                "died MAR 1920)",
                "married after the partner's death: Kittermaster, Philippa "
                "(81, died 8 AUG 1898, married 25 JUL 1899); Mapperley, "
                "Zebedee (95)",
                "children out of birth order: Ashgrove, Fabian (51, born 22 "
                "MAR 1801); Ashgrove, Elowen (52, born 25 JUL 1794)",
            }));
}

}  // namespace
}  // namespace lin
