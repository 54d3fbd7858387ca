#include "gedcom/gedcom_export.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gedcom/export_test_support.h"
#include "sample/sample_source.h"

namespace lin {
namespace {

using namespace std::string_literals;

std::vector<std::string> lines_of_text(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The lines of the record whose first line is FIRST, up to the next record.
std::vector<std::string> record_lines(const std::string& text,
                                      const std::string& first) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& l : lines_of_text(text)) {
    if (l.rfind("0 ", 0) == 0) in = l == first;
    if (in) out.push_back(l);
  }
  return out;
}

FamilyDatabase numbered(std::vector<PersonFields> people,
                        std::vector<std::string> places = {}) {
  for (std::size_t i = 0; i < people.size(); ++i) {
    people[i].number = static_cast<int>(i) + 1;
  }
  return {std::move(people), std::move(places)};
}

using Lines = std::vector<std::string>;

TEST(ExportGedcom, RecordFieldsOfOneIndividual) {
  struct Case {
    const char* what;
    PersonFields person;
    Lines v551;      // the INDI record after its first line
    Lines v70 = {};  // when it differs
  };
  const Case cases[] = {
      {"surname and given names",
       {.sex = '1', .name = "Hesketh, Josiah Amos"},
       {"1 NAME Josiah Amos /Hesketh/", "2 GIVN Josiah Amos", "2 SURN Hesketh",
        "1 SEX M"}},
      {"no comma: all given name",
       {.sex = '2', .name = "Tanaka"},
       {"1 NAME Tanaka", "2 GIVN Tanaka", "1 SEX F"}},
      {"a surname alone",
       {.sex = '2', .name = "Ashgrove,"},
       {"1 NAME /Ashgrove/", "2 SURN Ashgrove", "1 SEX F"}},
      {"a suffix after a second comma, blanks tidied",
       {.sex = '1', .name = "Smith ,John  ,  Jr."},
       {"1 NAME John /Smith/ Jr.", "2 GIVN John", "2 SURN Smith", "2 NSFX Jr.",
        "1 SEX M"}},
      {"what follows three blanks is not part of the name",
       {.sex = '1', .name = "Smith, John   (twin)"},
       {"1 NAME John /Smith/", "2 GIVN John", "2 SURN Smith", "1 SEX M"}},
      {"code page 437 letters in UTF-8, an @ doubled in 5.5.1",
       {.sex = '1', .name = "M\x81ller, J\x94rg @home"},
       {"1 NAME J\u00f6rg @@home /M\u00fcller/", "2 GIVN J\u00f6rg @@home",
        "2 SURN M\u00fcller", "1 SEX M"},
       {"1 NAME J\u00f6rg @home /M\u00fcller/", "2 GIVN J\u00f6rg @home",
        "2 SURN M\u00fcller", "1 SEX M"}},
      {"no name, unknown sex", {.sex = ' ', .name = "(no name)"}, {"1 SEX U"}},
      {"another sex code: U in 5.5.1, X in 7.0",
       {.sex = '3', .name = ""},
       {"1 SEX U"},
       {"1 SEX X"}},
      {"birth and death with dates and places",
       {.sex = '1',
        .birth_place = 1,
        .death_place = 2,
        .birth_date = "12Mar1890",
        .death_date = "abt. 1950",
        .name = "A, B"},
       {"1 NAME B /A/", "2 GIVN B", "2 SURN A", "1 SEX M", "1 BIRT",
        "2 DATE 12 MAR 1890", "2 PLAC Hollin Cross", "1 DEAT",
        "2 DATE ABT 1950", "2 PLAC Port Ellery"}},
      {"a place without a date, a date without a place",
       {.sex = '2',
        .birth_place = 2,
        .death_date = "  Jun1901",
        .name = "A, B"},
       {"1 NAME B /A/", "2 GIVN B", "2 SURN A", "1 SEX F", "1 BIRT",
        "2 PLAC Port Ellery", "1 DEAT", "2 DATE JUN 1901"}},
      {"christening and burial stand-ins",
       {.sex = '1',
        .birth_place = 3,
        .death_place = 1,
        .birth_date = "chr. 1890",
        .death_date = "bur. 1961",
        .name = "A, B"},
       {"1 NAME B /A/", "2 GIVN B", "2 SURN A", "1 SEX M", "1 CHR",
        "2 DATE 1890", "2 PLAC K\u00f6ln", "1 BURI", "2 DATE 1961",
        "2 PLAC Hollin Cross"}},
      {"a stand-in in the wrong field and unreadable dates stay as text",
       {.sex = '1',
        .birth_date = "bur. 1890",
        .death_date = "l\x94st\0\x01"s,
        .name = "A, B"},
       {"1 NAME B /A/", "2 GIVN B", "2 SURN A", "1 SEX M", "1 BIRT",
        "2 DATE INT 1890 (bur. 1890)", "1 DEAT", "2 DATE (l\u00f6st \u263a)"},
       {"1 NAME B /A/", "2 GIVN B", "2 SURN A", "1 SEX M", "1 BIRT",
        "2 DATE 1890", "3 PHRASE bur. 1890", "1 DEAT", "2 DATE",
        "3 PHRASE l\u00f6st \u263a"}},
      {"the older capitals, a range, a date before the era",
       {.sex = '2',
        .birth_date = "  AFT1698",
        .death_date = "1880-1890",
        .name = "A, B"},
       {"1 NAME B /A/", "2 GIVN B", "2 SURN A", "1 SEX F", "1 BIRT",
        "2 DATE AFT 1698", "1 DEAT", "2 DATE BET 1880 AND 1890"}},
  };
  const std::vector<std::string> places = {"Hollin Cross        ",
                                           "Port Ellery", "K\x94ln"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FamilyDatabase db = numbered({c.person}, places);
    for (GedcomVersion version : {GedcomVersion::k551, GedcomVersion::k70}) {
      Lines expected = {"0 @I1@ INDI"};
      const Lines& body =
          version == GedcomVersion::k70 && !c.v70.empty() ? c.v70 : c.v551;
      expected.insert(expected.end(), body.begin(), body.end());
      EXPECT_EQ(record_lines(export_gedcom(db, version).text, "0 @I1@ INDI"),
                expected);
    }
  }
}

TEST(ExportGedcom, OneIndividualPerPersonAndAFamilyPerCoupleOrSingleParent) {
  // 1-3: one man married three times; 4-6 his wives; 7-10 a child of each
  // marriage and two of the last; 11 a single mother of 12; 13 and 14 a
  // couple without children; 15 and 16 two women married to each other.
  FamilyDatabase db = numbered(
      {
          {.sex = '1',
           .spouse = 4,
           .marriage_sequence = '1',
           .marriage_place = 1,
           .marriage_date = "20Jun1925",
           .name = "Kowalczyk, Jan"},
          {.sex = '1',
           .spouse = 5,
           .marriage_sequence = '2',
           .marriage_place = 1,
           .marriage_date = "abt. 1940",
           .name = "Kowalczyk, Jan"},
          {.sex = '1',
           .spouse = 6,
           .marriage_sequence = '3',
           .marriage_date = "     1960",
           .name = "Kowalczyk, Jan"},
          {.sex = '2',
           .spouse = 1,
           .marriage_place = 1,
           .marriage_date = "20Jun1925",
           .name = "Nowak, Maria"},
          {.sex = '2',
           .spouse = 2,
           .marriage_place = 1,
           .marriage_date = "abt. 1940",
           .name = "Dupre, Renee"},
          {.sex = '2',
           .spouse = 3,
           .marriage_date = "     1960",
           .name = "Zhukova, Olga"},
          {.sex = '1',
           .father = 1,
           .mother = 4,
           .birth_place = 1,
           .name = "Kowalczyk, Peter"},
          {.sex = '1',
           .father = 2,
           .mother = 5,
           .birth_place = 1,
           .name = "Kowalczyk, Jose"},
          {.sex = ' ',
           .father = 3,
           .mother = 6,
           .birth_place = 1,
           .name = "Kowalczyk, Sasha"},
          {.sex = '2', .father = 3, .mother = 6, .name = "Kowalczyk, Ola"},
          {.sex = '2', .name = "Muller, Grete"},
          {.sex = '2', .mother = 11, .name = "Muller, Anna"},
          {.sex = '2', .spouse = 14, .name = "Tanaka, Yuki"},
          {.sex = '1', .spouse = 13, .name = "Tanaka, Kenji"},
          {.sex = '2', .spouse = 16, .name = "Stone, Ann"},
          {.sex = '2', .spouse = 15, .name = "Marsh, Eve"},
      },
      {"Chicago"});
  GedcomExport out = export_gedcom(db, GedcomVersion::k551);
  const std::string& t = out.text;
  EXPECT_EQ(record_lines(t, "0 @I1@ INDI"),
            (Lines{"0 @I1@ INDI", "1 NAME Jan /Kowalczyk/", "2 GIVN Jan",
                   "2 SURN Kowalczyk", "1 SEX M", "1 FAMS @F1@", "1 FAMS @F2@",
                   "1 FAMS @F3@"}));
  EXPECT_EQ(record_lines(t, "0 @I2@ INDI").back(), "1 FAMS @F1@");
  EXPECT_EQ(record_lines(t, "0 @I5@ INDI"),
            (Lines{"0 @I5@ INDI", "1 NAME Peter /Kowalczyk/", "2 GIVN Peter",
                   "2 SURN Kowalczyk", "1 SEX M", "1 BIRT", "2 PLAC Chicago",
                   "1 FAMC @F1@"}));
  EXPECT_EQ(record_lines(t, "0 @F1@ FAM"),
            (Lines{"0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "1 MARR",
                   "2 DATE 20 JUN 1925", "2 PLAC Chicago", "1 CHIL @I5@"}));
  EXPECT_EQ(record_lines(t, "0 @F2@ FAM"),
            (Lines{"0 @F2@ FAM", "1 HUSB @I1@", "1 WIFE @I3@", "1 MARR",
                   "2 DATE ABT 1940", "2 PLAC Chicago", "1 CHIL @I6@"}));
  EXPECT_EQ(record_lines(t, "0 @F3@ FAM"),
            (Lines{"0 @F3@ FAM", "1 HUSB @I1@", "1 WIFE @I4@", "1 MARR",
                   "2 DATE 1960", "1 CHIL @I7@", "1 CHIL @I8@"}));
  EXPECT_EQ(record_lines(t, "0 @F4@ FAM"),
            (Lines{"0 @F4@ FAM", "1 WIFE @I9@", "1 CHIL @I10@"}));
  EXPECT_EQ(record_lines(t, "0 @F5@ FAM"),
            (Lines{"0 @F5@ FAM", "1 HUSB @I12@", "1 WIFE @I11@", "1 MARR Y"}));
  EXPECT_EQ(record_lines(t, "0 @F6@ FAM"),
            (Lines{"0 @F6@ FAM", "1 HUSB @I13@", "1 WIFE @I14@", "1 MARR Y"}));
  EXPECT_EQ(record_lines(t, "0 @F7@ FAM"), Lines{});
  EXPECT_EQ(out.counts.individuals, 14);
  EXPECT_EQ(out.counts.families, 6);
  EXPECT_EQ(out.counts.places, 1);  // one place shared by many
  EXPECT_EQ(out.counts.unused_places, 0);
}

TEST(ExportGedcom, RecordsThatAreNoSoundCoupleStillLoseNoLink) {
  // 1 names 2 as spouse, 2 names nobody; 3 and 4 have a child, 5, and
  // name no spouse; 6 has two records, the first naming no spouse, the
  // second naming 1, who names 2.
  FamilyDatabase db = numbered({
      {.sex = '1', .spouse = 2, .name = "A, One"},
      {.sex = '2', .name = "B, Two"},
      {.sex = '1', .name = "C, Three"},
      {.sex = '2', .name = "D, Four"},
      {.sex = '2', .father = 3, .mother = 4, .name = "C, Five"},
      {.sex = '1', .name = "E, Six"},
      {.sex = '1', .spouse = 1, .marriage_sequence = '2', .name = "E, Six"},
  });
  std::string t = export_gedcom(db, GedcomVersion::k551).text;
  EXPECT_EQ(record_lines(t, "0 @F1@ FAM"),
            (Lines{"0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "1 MARR Y"}));
  // 1's second family, named by 6's second record.
  EXPECT_EQ(record_lines(t, "0 @F2@ FAM"),
            (Lines{"0 @F2@ FAM", "1 HUSB @I1@", "1 WIFE @I6@", "1 MARR Y"}));
  EXPECT_EQ(record_lines(t, "0 @F3@ FAM"),
            (Lines{"0 @F3@ FAM", "1 HUSB @I3@", "1 WIFE @I4@", "1 CHIL @I5@"}));
  // 6's first record keeps a family of its own, so that it is not lost.
  EXPECT_EQ(record_lines(t, "0 @F4@ FAM"),
            (Lines{"0 @F4@ FAM", "1 HUSB @I6@", "1 MARR Y"}));
  EXPECT_EQ(record_lines(t, "0 @I1@ INDI").back(), "1 FAMS @F2@");
  Lines six = record_lines(t, "0 @I6@ INDI");
  EXPECT_EQ(Lines(six.end() - 2, six.end()),
            (Lines{"1 FAMS @F4@", "1 FAMS @F2@"}));
}

TEST(ExportGedcom, UnusedPlacesAndPhrasesAreCounted) {
  FamilyDatabase db = numbered(
      {{.sex = '1', .birth_place = 2, .birth_date = "lost", .name = "A, B"},
       {.sex = '1', .death_place = 3, .name = "A, C"}},
      {"Unused", "Kestrel Bay", "Kestrel Bay"});
  ExportCounts counts = export_gedcom(db, GedcomVersion::k551).counts;
  EXPECT_EQ(counts.places, 1);
  EXPECT_EQ(counts.unused_places, 1);
  EXPECT_EQ(counts.date_phrases, 1);
}

TEST(ExportGedcom, KeepsTheStructureRulesOfBothVersions) {
  std::ifstream in(LINEACLE_SAMPLE_SOURCE);
  std::stringstream source;
  source << in.rdbuf();
  SampleDatabase sample = build_sample_database(source.str(), "sample");
  FamilyDatabase db;
  for (std::size_t i = 0; i < sample.individuals.size(); i += 82) {
    db.people.push_back(
        decode_person_fields(PersonRecord{sample.individuals.substr(i, 82)}));
  }
  for (std::size_t i = 0; i < sample.places.size(); i += 20) {
    db.places.push_back(sample.places.substr(i, 20));
  }
  // And the odd cases: phrases, other calendars, a sex 7.0 calls X, an @.
  const std::size_t n = db.people.size();
  db.people.push_back({.number = static_cast<int>(n) + 1,
                       .sex = '9',
                       .birth_date = " 1Tsh5650",
                       .death_date = "(lost)@",
                       .name = "@Odd, Case"});
  db.people.push_back({.number = static_cast<int>(n) + 2,
                       .sex = ' ',
                       .mother = static_cast<int>(n) + 1,
                       .birth_date = "B.C.   44",
                       .name = "Odd, Child @"});
  for (GedcomVersion version : {GedcomVersion::k551, GedcomVersion::k70}) {
    SCOPED_TRACE(version == GedcomVersion::k70 ? "7.0" : "5.5.1");
    EXPECT_EQ(structure_faults(export_gedcom(db, version).text, version),
              std::vector<std::string>{});
  }
  for (unsigned seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    db = generated_database(seed);
    for (GedcomVersion version : {GedcomVersion::k551, GedcomVersion::k70}) {
      EXPECT_EQ(structure_faults(export_gedcom(db, version).text, version),
                std::vector<std::string>{});
    }
  }
  // The checker itself sees what it looks for.
  std::string broken =
      "0 HEAD\n1 GEDC\n2 VERS 7.0\n1 CHAR UTF-8\n0 @I1@ INDI\n1 FAMC @F9@\n"
      "1 SEX M\n0 TRLR\n";
  EXPECT_EQ(structure_faults(broken, GedcomVersion::k70).size(), 3u);
}

}  // namespace
}  // namespace lin
