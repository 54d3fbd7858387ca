#include "gedcom/stored_date.h"

#include <gtest/gtest.h>

#include "gedcom/gedcom_date.h"

namespace lin {
namespace {

using Kind = StoredDate::Kind;

struct Case {
  const char* field;
  Kind kind;
  const char* v551;
  const char* v70;
  const char* phrase70 = "";
};

// "" when A and B are the same date, else how they differ.
std::string same_date(const StoredDate& a, const StoredDate& b) {
  if (a.kind != b.kind) return "another kind";
  if (a.calendar != b.calendar) return "another calendar";
  if (a.day != b.day || a.month != b.month) return "another day or month";
  if (a.year != b.year || a.later_year != b.later_year) return "another year";
  return "";
}

// The forms the importer and the editor write.
const Case kImporterForms[] = {
    {"12Mar1890", Kind::kExact, "12 MAR 1890", "12 MAR 1890"},
    {" 2Jun1926", Kind::kExact, "2 JUN 1926", "2 JUN 1926"},
    {"  Mar1890", Kind::kExact, "MAR 1890", "MAR 1890"},
    {"     1890", Kind::kExact, "1890", "1890"},
    {"      856", Kind::kExact, "856", "856"},
    {"abt. 1890", Kind::kAbout, "ABT 1890", "ABT 1890"},
    {"cal. 1890", Kind::kCalculated, "CAL 1890", "CAL 1890"},
    {"est. 1890", Kind::kEstimated, "EST 1890", "EST 1890"},
    {"bef. 1890", Kind::kBefore, "BEF 1890", "BEF 1890"},
    {"aft. 1890", Kind::kAfter, "AFT 1890", "AFT 1890"},
    {"from 1880", Kind::kFrom, "FROM 1880", "FROM 1880"},
    {"to   1890", Kind::kTo, "TO 1890", "TO 1890"},
    {"1880-1890", Kind::kRange, "BET 1880 AND 1890", "BET 1880 AND 1890"},
    {" 880- 890", Kind::kRange, "BET 880 AND 890", "BET 880 AND 890"},
    {"B.C.   44", Kind::kBeforeEra, "44 B.C.", "44 BCE"},
    {" 1Tsh5650", Kind::kExact, "@#DHEBREW@ 1 TSH 5650", "HEBREW 1 TSH 5650"},
    {"  Ell5650", Kind::kExact, "@#DHEBREW@ ELL 5650", "HEBREW ELL 5650"},
    {" 3Ven  12", Kind::kExact, "@#DFRENCH R@ 3 VEND 12", "FRENCH_R 3 VEND 12"},
    {"  Bru  12", Kind::kExact, "@#DFRENCH R@ BRUM 12", "FRENCH_R BRUM 12"},
};

TEST(StoredDate, ImporterFormsGoBackToTheirOwnGrammarAndReadBackTheSame) {
  for (const Case& c : kImporterForms) {
    SCOPED_TRACE(c.field);
    StoredDate d = read_stored_date(c.field);
    EXPECT_EQ(d.kind, c.kind);
    GedcomDateValue v551 = gedcom_date(d, GedcomVersion::k551);
    GedcomDateValue v70 = gedcom_date(d, GedcomVersion::k70);
    EXPECT_EQ(v551.value, c.v551);
    EXPECT_EQ(v70.value, c.v70);
    EXPECT_EQ(v70.phrase, "");
    // The importer reads each value back to a field of the same date.
    for (const std::string& value : {v551.value, v70.value}) {
      StoredDate back = read_stored_date(record_date(value).text);
      EXPECT_EQ(same_date(back, d), "") << value;
    }
  }
}

TEST(StoredDate, StandInsAndOtherSpellingsRead) {
  const Case cases[] = {
      // christening and burial stand-ins: the date alone, the caller
      // names the event
      {"chr. 1890", Kind::kChristening, "1890", "1890"},
      {"bur. 1961", Kind::kBurial, "1961", "1961"},
      // the capitals of older databases, right-aligned
      {"23MAY1872", Kind::kExact, "23 MAY 1872", "23 MAY 1872"},
      {" 8MAR1724", Kind::kExact, "8 MAR 1724", "8 MAR 1724"},
      {"  JUN1755", Kind::kExact, "JUN 1755", "JUN 1755"},
      {"  AFT1698", Kind::kAfter, "AFT 1698", "AFT 1698"},
      {"  ABT1747", Kind::kAbout, "ABT 1747", "ABT 1747"},
      {"  BEF1700", Kind::kBefore, "BEF 1700", "BEF 1700"},
      // left-aligned, spaced out, zero-padded years, small letters
      {"1890     ", Kind::kExact, "1890", "1890"},
      {"12 mar 1890", Kind::kExact, "12 MAR 1890", "12 MAR 1890"},
      {"     0856", Kind::kExact, "856", "856"},
      {"abt 1890", Kind::kAbout, "ABT 1890", "ABT 1890"},
      {"c.   1890", Kind::kAbout, "ABT 1890", "ABT 1890"},
      {"before1890", Kind::kBefore, "BEF 1890", "BEF 1890"},
      {"ABT.12MAR1890", Kind::kAbout, "ABT 12 MAR 1890", "ABT 12 MAR 1890"},
      {"1880 - 1890", Kind::kRange, "BET 1880 AND 1890", "BET 1880 AND 1890"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    StoredDate d = read_stored_date(c.field);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(gedcom_date(d, GedcomVersion::k551).value, c.v551);
    EXPECT_EQ(gedcom_date(d, GedcomVersion::k70).value, c.v70);
  }
  EXPECT_EQ(read_stored_date("         ").kind, Kind::kNone);
  EXPECT_EQ(read_stored_date("").kind, Kind::kNone);
}

TEST(StoredDate, WhatCannotBeReadIsKeptAsAPhrase) {
  const Case cases[] = {
      // a year in characters 6 to 9 is kept as the interpreted date
      {"say  1890", Kind::kPhrase, "INT 1890 (say  1890)", "1890", "say  1890"},
      {"40Mar1890", Kind::kPhrase, "INT 1890 (40Mar1890)", "1890", "40Mar1890"},
      {"12Xyz1890", Kind::kPhrase, "INT 1890 (12Xyz1890)", "1890", "12Xyz1890"},
      {"stillborn", Kind::kPhrase, "(stillborn)", "", "stillborn"},
      {"1890?    ", Kind::kPhrase, "(1890?)", "", "1890?"},
      {"maybe1890", Kind::kPhrase, "INT 1890 (maybe1890)", "1890", "maybe1890"},
      {"B.C. Mar", Kind::kPhrase, "(B.C. Mar)", "", "B.C. Mar"},
      {"0", Kind::kPhrase, "(0)", "", "0"},
      // the brackets of a 5.5.1 phrase, and its "@", cannot stand in it
      {"(a)@b", Kind::kPhrase, "([a]@@b)", "", "(a)@b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    StoredDate d = read_stored_date(c.field);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(gedcom_date(d, GedcomVersion::k551).value, c.v551);
    GedcomDateValue v70 = gedcom_date(d, GedcomVersion::k70);
    EXPECT_EQ(v70.value, c.v70);
    EXPECT_EQ(v70.phrase, c.phrase70);
  }
  // A date meant for another field stays as written.
  EXPECT_EQ(gedcom_date(phrase_date("chr. 1890"), GedcomVersion::k551).value,
            "INT 1890 (chr. 1890)");
}

}  // namespace
}  // namespace lin
