#include "gedcom/record_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gedcom/gedcom_model.h"
#include "gedcom/gedcom_test_support.h"

namespace lin {
namespace {

struct Built {
  GedcomModel model;
  BuiltDatabase db;
};

Built build(const std::string& gedcom, const std::string& header = "") {
  static std::vector<std::string> texts;  // the model's views point here
  texts.push_back("0 HEAD\n" + header + gedcom + "0 TRLR\n");
  std::string error;
  Built out;
  out.model = parse_gedcom(texts.back(), error);
  EXPECT_EQ(error, "");
  Selection all = select_individuals(out.model, 0);
  out.db = build_records(out.model, all);
  EXPECT_EQ(database_faults(out.db.person_records), std::vector<std::string>{});
  return out;
}

// Bytes FROM..FROM+WIDTH-1 (from 1) of record N (from 1).
std::string field(const Built& b, int n, int from, int width) {
  return b.db.person_records.at(n - 1).substr(from - 1, width);
}
std::string name_of(const Built& b, int n) {
  std::string name = field(b, n, 57, 26);
  return name.substr(0, name.find_last_not_of(' ') + 1);
}
std::vector<std::string> names_of(const Built& b) {
  std::vector<std::string> names;
  for (std::size_t n = 1; n <= b.db.person_records.size(); ++n) {
    names.push_back(name_of(b, static_cast<int>(n)));
  }
  return names;
}

TEST(BuildRecords, GivesEachFamilyOfAPartnerARecordOfItsOwn) {
  Built b = build(
      "0 @I1@ INDI\n1 NAME Jan /Nowak/\n1 SEX M\n1 BIRT\n2 DATE 1900\n"
      "1 FAMS @F1@\n1 FAMS @F2@\n"
      "0 @I2@ INDI\n1 NAME Ewa /Lis/\n1 SEX F\n1 FAMS @F1@\n"
      "0 @I3@ INDI\n1 NAME Ola /Kot/\n1 SEX F\n1 FAMS @F2@\n"
      "0 @I4@ INDI\n1 NAME Adam /Nowak/\n1 FAMC @F1@\n"
      "0 @I5@ INDI\n1 NAME Basia /Nowak/\n1 FAMC @F2@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I4@\n1 MARR\n2 DATE 1925\n"
      "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 CHIL @I5@\n1 MARR\n2 DATE "
      "1931\n");
  ASSERT_EQ(b.db.person_records.size(), 6u);
  struct Row {
    int record;
    const char* name;
    const char* father_mother_spouse_sequence;
    const char* marriage;
  };
  const Row rows[] = {
      {1, "Nowak, Jan", "0000000031", "     1925"},
      {2, "Nowak, Jan", "0000000042", "     1931"},
      {3, "Lis, Ewa", "0000000011", "     1925"},
      {4, "Kot, Ola", "0000000021", "     1931"},
      {5, "Nowak, Adam", "0010030001", "         "},
      {6, "Nowak, Basia", "0020040001", "         "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.record);
    EXPECT_EQ(name_of(b, r.record), r.name);
    EXPECT_EQ(field(b, r.record, 5, 10), r.father_mother_spouse_sequence);
    EXPECT_EQ(field(b, r.record, 30, 9), r.marriage);
  }
  EXPECT_EQ(field(b, 2, 39, 9), "     1900");  // the birth is repeated
  EXPECT_EQ(b.db.counts.further_marriage_records, 1);
  EXPECT_EQ(b.db.counts.families, 2);
}

TEST(BuildRecords, KeepsTheFileOrderButPutsAncestorsFirst) {
  Built b = build(
      "0 @C@ INDI\n1 NAME Child\n1 FAMC @F1@\n"
      "0 @X@ INDI\n1 NAME Unrelated\n"
      "0 @D@ INDI\n1 NAME Dad\n1 SEX M\n1 FAMC @F0@\n"
      "0 @M@ INDI\n1 NAME Mum\n1 SEX F\n"
      "0 @G@ INDI\n1 NAME Grandad\n1 SEX M\n"
      "0 @F1@ FAM\n1 HUSB @D@\n1 WIFE @M@\n1 CHIL @C@\n"
      "0 @F0@ FAM\n1 HUSB @G@\n1 CHIL @D@\n");
  std::vector<std::string> names;
  for (int n = 1; n <= 5; ++n) names.push_back(name_of(b, n));
  EXPECT_EQ(names, (std::vector<std::string>{"Grandad", "Dad", "Mum", "Child",
                                             "Unrelated"}));
}

TEST(BuildRecords, NumbersChildrenInTheirFamilysOrder) {
  // The file lists the youngest first; the family gives the order of
  // birth. Kasia is a child of two families: her own FAMC order decides.
  Built b = build(
      "0 @I3@ INDI\n1 NAME Zenon /Wrona/\n1 FAMC @F1@\n"
      "0 @I9@ INDI\n1 NAME Kasia /Wrona/\n1 FAMC @F2@\n1 FAMC @F1@\n"
      "0 @I2@ INDI\n1 NAME Marek /Wrona/\n1 FAMC @F1@\n"
      "0 @I1@ INDI\n1 NAME Adam /Wrona/\n1 FAMC @F1@\n"
      "0 @P1@ INDI\n1 NAME Piotr /Wrona/\n1 SEX M\n1 FAMS @F1@\n"
      "0 @P2@ INDI\n1 NAME Halina /Sowa/\n1 SEX F\n1 FAMS @F2@\n"
      "0 @I8@ INDI\n1 NAME Olek /Sowa/\n1 FAMC @F2@\n"
      "0 @F1@ FAM\n1 HUSB @P1@\n1 CHIL @I1@\n1 CHIL @I2@\n1 CHIL @I9@\n"
      "1 CHIL @I3@\n"
      "0 @F2@ FAM\n1 WIFE @P2@\n1 CHIL @I9@\n1 CHIL @I8@\n");
  std::vector<std::string> names;
  for (int n = 1; n <= 7; ++n) names.push_back(name_of(b, n));
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "Wrona, Piotr", "Wrona, Adam", "Wrona, Marek", "Wrona, Zenon",
                "Sowa, Halina", "Wrona, Kasia", "Sowa, Olek"}));
}

TEST(BuildRecords, MovesNoOneTheRulesDoNotMove) {
  // Pa's family lists Ann, Ben and Cy in that order.
  const std::string pa = "0 @P@ INDI\n1 NAME Pa\n1 SEX M\n";
  const std::string ann = "0 @A@ INDI\n1 NAME Ann\n1 FAMC @F@\n";
  const std::string ben = "0 @B@ INDI\n1 NAME Ben\n1 FAMC @F@\n";
  const std::string cy = "0 @C@ INDI\n1 NAME Cy\n1 FAMC @F@\n";
  const std::string stranger = "0 @X@ INDI\n1 NAME Stranger\n";
  const std::string family =
      "0 @F@ FAM\n1 HUSB @P@\n1 CHIL @A@\n1 CHIL @B@\n1 CHIL @C@\n";
  struct Case {
    const char* what;
    std::string gedcom;
    std::vector<std::string> names;
    long cut;
  };
  const Case cases[] = {
      {"someone unrelated between brothers and sisters stays between them",
       pa + ann + stranger + ben + cy + family,
       {"Pa", "Ann", "Stranger", "Ben", "Cy"},
       0},
      {"a child takes the older ones forward, and only them",
       pa + ben + stranger + cy + ann + family,
       {"Pa", "Ann", "Ben", "Stranger", "Cy"},
       0},
      {"the file's order where it keeps both rules",
       stranger + pa + ann + ben + "0 @Y@ INDI\n1 NAME Other\n" + cy + family,
       {"Stranger", "Pa", "Ann", "Ben", "Other", "Cy"},
       0},
      {"a child only its own FAMC names comes after the listed ones",
       pa + "0 @D@ INDI\n1 NAME Dot\n1 FAMC @F@\n" + cy + ann + ben + family,
       {"Pa", "Ann", "Ben", "Cy", "Dot"},
       0},
      // B is the father of A, who is the father of B and of C, listed before
      // B: once B's link is cut, the family's order would put B after her
      // own grandchild C, and yields.
      {"the family's order yields to a link cut from a circle",
       "0 @A@ INDI\n1 NAME A\n1 SEX M\n1 FAMC @FB@\n"
       "0 @B@ INDI\n1 NAME B\n1 SEX F\n1 FAMC @FA@\n"
       "0 @C@ INDI\n1 NAME C\n1 FAMC @FA@\n"
       "0 @FA@ FAM\n1 HUSB @A@\n1 CHIL @C@\n1 CHIL @B@\n"
       "0 @FB@ FAM\n1 WIFE @B@\n1 CHIL @A@\n",
       {"B", "A", "C"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Built b = build(c.gedcom);
    EXPECT_EQ(names_of(b), c.names);
    EXPECT_EQ(b.db.counts.parent_links_cut, c.cut);
  }
}

TEST(BuildRecords, ReadsADoubledAtAsOne) {
  struct Case {
    const char* header;
    const char* name;
    const char* place;
    const char* stored_name;
    const char* stored_place;
  };
  const char* const k551 = "1 GEDC\n2 VERS 5.5.1\n";
  const char* const k70 = "1 GEDC\n2 VERS 7.0\n";
  const Case cases[] = {
      {k551, "Jo @@ Sea /Inn@@Mill/", "@@Kestrel Bay", "Inn@Mill, Jo @ Sea",
       "@Kestrel Bay"},
      {"", "Jo @@@@ Sea /Inn/", "Port @@@", "Inn, Jo @@ Sea", "Port @@"},
      {k551, "Jo @ Sea /Inn/", "Port @", "Inn, Jo @ Sea", "Port @"},
      // 7.0 doubles only a leading @; a program's own VERS is not GEDCOM's.
      {k70, "@@Jo /Inn@@Mill/", "@@Kestrel Bay @@", "Inn@@Mill, @Jo",
       "@Kestrel Bay @@"},
      {"1 SOUR ELSEWHERE\n2 VERS 7.0\n", "@@Jo /Inn@@Mill/", "Port",
       "Inn@Mill, @Jo", "Port"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Built b = build(std::string("0 @I1@ INDI\n1 NAME ") + c.name +
                        "\n1 BIRT\n2 PLAC " + c.place + "\n",
                    c.header);
    EXPECT_EQ(name_of(b, 1), c.stored_name);
    ASSERT_EQ(b.db.place_records.size(), 1u);
    std::string place = b.db.place_records[0];
    EXPECT_EQ(place.substr(0, place.find_last_not_of(' ') + 1), c.stored_place);
  }
  // The pieces of a name are texts too.
  Built b = build(
      "0 @I1@ INDI\n1 NAME Jo /Inn/\n2 GIVN Jo @@ Sea\n2 SURN Inn@@Mill\n");
  EXPECT_EQ(name_of(b, 1), "Inn@Mill, Jo @ Sea");
}

TEST(BuildRecords, TakesDateAndPlaceFromOneEvent) {
  Built b = build(
      // The first birth has a place only, the second a date and a place.
      "0 @A@ INDI\n1 NAME A\n1 BIRT\n2 PLAC Ely\n"
      "1 BIRT\n2 DATE 1801\n2 PLAC York\n"
      // Both deaths dated: the first stands.
      "1 DEAT\n2 DATE 1870\n1 DEAT\n2 DATE 1871\n2 PLAC Hull\n"
      "1 FAMS @F1@\n"
      // Neither birth is dated: the first with a place.
      "0 @B@ INDI\n1 NAME B\n1 BIRT Y\n1 BIRT\n2 PLAC Ely\n"
      "1 BIRT\n2 PLAC Hull\n1 FAMS @F1@\n"
      "0 @F1@ FAM\n1 HUSB @A@\n1 WIFE @B@\n1 MARR\n2 PLAC Leeds\n"
      "1 MARR\n2 DATE 1825\n2 PLAC Selby\n");
  EXPECT_EQ(field(b, 1, 39, 18), "     1801     1870");
  EXPECT_EQ(b.db.place_records.at(std::stoi(field(b, 1, 22, 4)) - 1),
            "York                ");
  EXPECT_EQ(field(b, 1, 26, 4), "0000");
  EXPECT_EQ(b.db.place_records.at(std::stoi(field(b, 2, 22, 4)) - 1),
            "Ely                 ");
  EXPECT_EQ(field(b, 1, 30, 9), "     1825");
  EXPECT_EQ(b.db.place_records.at(std::stoi(field(b, 1, 18, 4)) - 1),
            "Selby               ");
}

TEST(BuildRecords, PairsPartnersWhoseFamilyHasNoRecord) {
  Built b = build(
      "0 @H@ INDI\n1 NAME Jan /Kos/\n1 SEX M\n1 FAMS @F7@\n"
      "0 @W@ INDI\n1 NAME Ewa /Kos/\n1 SEX F\n1 FAMS @F7@\n"
      "0 @K@ INDI\n1 NAME Ola /Kos/\n1 FAMC @F7@\n"
      // One partner alone with no one else: still a pointer to nothing.
      "0 @L@ INDI\n1 NAME Lone /Kos/\n1 FAMS @F8@\n");
  EXPECT_EQ(field(b, 1, 11, 3), "002");
  EXPECT_EQ(field(b, 2, 11, 3), "001");
  EXPECT_EQ(field(b, 3, 5, 6), "001002");
  EXPECT_EQ(b.model.unrecorded_families, 1);
  EXPECT_EQ(b.model.missing_references, 1);
}

// A family known only from its members' links keeps its place among the
// partner's families: Jan's first marriage is the one without a record.
TEST(BuildRecords, KeepsTheOrderOfFamiliesWithAndWithoutARecord) {
  Built b = build(
      "0 @H@ INDI\n1 NAME Jan /Kos/\n1 SEX M\n1 FAMS @F7@\n1 FAMS @F1@\n"
      "0 @W@ INDI\n1 NAME Ewa /Kos/\n1 SEX F\n1 FAMS @F7@\n"
      "0 @V@ INDI\n1 NAME Ola /Lis/\n1 SEX F\n1 FAMS @F1@\n"
      "0 @F1@ FAM\n1 HUSB @H@\n1 WIFE @V@\n1 MARR\n2 DATE 1931\n");
  ASSERT_EQ(b.db.person_records.size(), 4u);
  EXPECT_EQ(names_of(b), (std::vector<std::string>{"Kos, Jan", "Kos, Jan",
                                                   "Kos, Ewa", "Lis, Ola"}));
  EXPECT_EQ(field(b, 1, 11, 4), "0031");
  EXPECT_EQ(field(b, 2, 11, 4), "0042");
  EXPECT_EQ(field(b, 2, 30, 9), "     1931");
  EXPECT_EQ(b.model.unrecorded_families, 1);
}

TEST(BuildRecords, CutsParentLinksThatGoRoundInACircle) {
  Built b = build(
      "0 @A@ INDI\n1 NAME A\n1 SEX M\n1 FAMC @FB@\n1 FAMS @FA@\n"
      "0 @B@ INDI\n1 NAME B\n1 SEX M\n1 FAMC @FA@\n1 FAMS @FB@\n"
      "0 @C@ INDI\n1 NAME C\n1 FAMC @FA@\n"
      "0 @S@ INDI\n1 NAME Self\n1 SEX F\n1 FAMC @FS@\n"
      "0 @FA@ FAM\n1 HUSB @A@\n1 CHIL @B@\n1 CHIL @C@\n"
      "0 @FB@ FAM\n1 HUSB @B@\n1 CHIL @A@\n"
      "0 @FS@ FAM\n1 WIFE @S@\n1 CHIL @S@\n");
  EXPECT_EQ(b.db.person_records.size(), 4u);
  EXPECT_EQ(b.db.counts.parent_links_cut, 2);
  // B loses the father link that closes the circle; A and C keep theirs.
  EXPECT_EQ(name_of(b, 1), "B");
  EXPECT_EQ(field(b, 1, 5, 3), "000");
  EXPECT_EQ(name_of(b, 2), "A");
  EXPECT_EQ(field(b, 2, 5, 3), "001");
  EXPECT_EQ(name_of(b, 3), "C");
  EXPECT_EQ(field(b, 3, 5, 3), "002");
  EXPECT_EQ(field(b, 4, 5, 6), "000000");
}

TEST(BuildRecords, PutsTogetherLinksGivenFromOneSideOnly) {
  Built b = build(
      // F1 names no partners: they come from FAMS; the child only by FAMC.
      "0 @H@ INDI\n1 NAME Husband\n1 SEX M\n1 FAMS @F1@\n"
      "0 @W@ INDI\n1 NAME Wife\n1 SEX F\n1 FAMS @F1@\n"
      "0 @K@ INDI\n1 NAME Kid\n1 FAMC @F1@\n1 FAMC @NOWHERE@\n"
      // Partners given the wrong way round by sex: father is the man.
      "0 @P@ INDI\n1 NAME Pa\n1 SEX M\n"
      "0 @Q@ INDI\n1 NAME Ma\n1 SEX F\n"
      "0 @R@ INDI\n1 NAME Kid2\n"
      // A third partner for a family that has two.
      "0 @Z@ INDI\n1 NAME Stranger\n1 FAMS @F2@\n"
      "0 @F1@ FAM\n"
      "0 @F2@ FAM\n1 HUSB @Q@\n1 WIFE @P@\n1 CHIL @R@\n");
  EXPECT_EQ(field(b, 3, 5, 9), "001002000");  // Kid: father, mother
  EXPECT_EQ(field(b, 1, 11, 3), "002");
  EXPECT_EQ(field(b, 6, 5, 9), "004005000");  // Kid2: Pa, Ma
  EXPECT_EQ(b.model.missing_references, 1);
  EXPECT_EQ(b.model.conflicting_links, 1);
}

TEST(BuildRecords, TakesTheBirthFamilyForParents) {
  Built b = build(
      "0 @AD@ INDI\n1 NAME Adoptive\n1 SEX M\n"
      "0 @BF@ INDI\n1 NAME Birth father\n1 SEX M\n"
      "0 @K@ INDI\n1 NAME Kid\n1 FAMC @F2@\n2 PEDI adopted\n"
      "1 FAMC @F1@\n2 PEDI birth\n"
      "0 @F2@ FAM\n1 HUSB @AD@\n1 CHIL @K@\n"
      "0 @F1@ FAM\n1 HUSB @BF@\n1 CHIL @K@\n");
  EXPECT_EQ(field(b, 3, 5, 3), "002");
}

TEST(BuildRecords, GivesAtMostNineRecordsToOneIndividual) {
  std::string gedcom = "0 @I0@ INDI\n1 NAME Many /Wives/\n1 SEX M\n";
  for (int k = 1; k <= 11; ++k)
    gedcom += "1 FAMS @F" + std::to_string(k) + "@\n";
  for (int k = 1; k <= 11; ++k) {
    std::string n = std::to_string(k);
    gedcom += "0 @W" + n + "@ INDI\n1 NAME Wife " + n + "\n1 SEX F\n";
    gedcom += "0 @F" + n + "@ FAM\n1 HUSB @I0@\n1 WIFE @W" + n + "@\n";
  }
  Built b = build(gedcom);
  EXPECT_EQ(b.db.counts.records, 9 + 11);
  EXPECT_EQ(b.db.counts.families_beyond_nine, 2);
  EXPECT_EQ(field(b, 9, 14, 1), "9");
  EXPECT_EQ(field(b, 10, 14, 1), "1");
  EXPECT_EQ(name_of(b, 10), "Wife 1");
  // The database holds no record of the tenth and eleventh marriages.
  EXPECT_EQ(field(b, 20, 11, 3), "000");
}

TEST(BuildRecords, SharesPlacesAndStandsInForMissingEvents) {
  Built b = build(
      "0 @A@ INDI\n1 NAME A\n1 CHR\n2 DATE 3 MAY 1801\n2 PLAC Ely, England\n"
      "1 BURI\n2 DATE 1870\n2 PLAC Ely,  England\n"
      "0 @B@ INDI\n1 NAME B\n1 BIRT\n2 DATE 1802\n2 PLAC York\n"
      "1 CHR\n2 DATE 1803\n2 PLAC Ely, England\n");
  EXPECT_EQ(field(b, 1, 22, 8), "00010001");
  EXPECT_EQ(field(b, 1, 39, 18), "chr. 1801bur. 1870");
  EXPECT_EQ(field(b, 2, 22, 8), "00020000");
  EXPECT_EQ(field(b, 2, 39, 9), "     1802");
  ASSERT_EQ(b.db.place_records.size(), 2u);
  EXPECT_EQ(b.db.place_records[0], "Ely, England        ");
  EXPECT_EQ(b.db.place_records[1], "York                ");
}

}  // namespace
}  // namespace lin
