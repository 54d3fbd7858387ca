// The family store written as GEDCOM: every kind of record and structure in
// its place, the wrapping of long and many-line texts, the living rule and
// the two ways of sharing a family without its living people.
#include "gedcom/store_export.h"

#include <gtest/gtest.h>

#include "gedcom/export_test_support.h"
#include "gedcom/gedcom_line_writer.h"
#include "gedcom/gedcom_record_lines.h"
#include "store/link_graph.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/transaction.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

constexpr CalendarDay kToday{2027, 1, 1};

struct StoreExportTest : testing::Test {
  TempFolder folder;
  Store store{kStoreFileName};

  StoreExport exported(GedcomVersion version = GedcomVersion::k551,
                       LivingPeople living = LivingPeople::kAll) {
    StoreExportOptions options;
    options.version = version;
    options.living = living;
    options.today = kToday;
    return export_store(store, options);
  }
};

// add_every_kind's records: each structure under its parent in its stored
// order, fields first, unknown lines where they were (MAP under PLAC), the
// link lines at both ends, the stored header's SOUR replaced by ours.
constexpr char kEveryKind551[] = R"(0 HEAD
1 SOUR LINEACLE
2 VERS )" LINEACLE_VERSION R"(
2 NAME Lineacle
1 SUBM @U1@
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
0 @U1@ SUBM
1 NAME Eva Berg
0 @I1@ INDI
1 NAME Zofia /Nowak/
2 GIVN Zofia
2 SURN Nowak
2 ROMN Sofia /Novak/
3 TYPE romaji
3 GIVN Sofia
3 SURN Novak
2 SOUR Told by her daughter
1 SEX F
1 BIRT
2 DATE BEF 12 MAR 1890
2 PLAC Kraków, Polska
3 MAP
4 LATI N50.06
4 LONG E19.94
2 ADDR ul. Floriańska 3
3 CONT Kraków
2 AGE 0y
2 SOUR @S1@
3 PAGE p. 12
3 QUAY 2
3 NOTE Faded ink
1 EVEN
2 TYPE Emigration
2 DATE FROM 1910 TO 1912
2 CAUS Work
2 OBJE
3 FILE scans/ship list.jpg
4 FORM jpeg
3 TITL Ship's list
1 NOTE @N1@
1 OBJE @O1@
1 _UID A1B2C3
1 _MILT Served
2 ASSO @I2@
3 RELA Comrade
1 FAMS @F1@
0 @I2@ INDI
1 NAME Jan /Nowak/
2 GIVN Jan
2 SURN Nowak
1 SEX M
1 FAMS @F1@
0 @I3@ INDI
1 NAME Piotr /Nowak/
2 GIVN Piotr
2 SURN Nowak
1 SEX M
1 FAMC @F1@
2 PEDI adopted
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I1@
1 CHIL @I3@
2 NOTE Taken in, 1921
0 @S1@ SOUR
1 AUTH Parafia
1 TITL Księga urodzeń
1 ABBR KU
1 PUBL 1890
1 TEXT Born to Jan.
1 REPO @R1@
2 CALN 29/123
0 @R1@ REPO
1 NAME Archiwum
1 ADDR ul. Sienna 16
2 CONT Kraków
0 @N1@ NOTE Shared
1 CONT note
0 @O1@ OBJE
1 FILE photos/zofia.png
2 FORM png
2 TITL Zofia
0 @X1@ _PLAC Kraków
0 TRLR
)";

TEST_F(StoreExportTest, WritesEveryRecordAndStructureInItsPlace) {
  {
    Transaction tx(store);
    add_every_kind(tx);
    tx.commit();
  }
  StoreExport v551 = exported();
  EXPECT_EQ(v551.text, kEveryKind551);
  EXPECT_EQ(exported().text, v551.text);  // the same bytes every time
  EXPECT_EQ(structure_faults(v551.text, GedcomVersion::k551),
            std::vector<std::string>{});
  const StoreExportCounts& c = v551.counts;
  EXPECT_EQ(std::vector<long>({c.individuals, c.families, c.sources,
                               c.repositories, c.notes, c.media, c.submitters,
                               c.others}),
            std::vector<long>({3, 1, 1, 1, 1, 1, 1, 1}));

  // 7.0: its header, shared notes as SNOTE; the records as they were.
  const std::string v70 = exported(GedcomVersion::k70).text;
  EXPECT_EQ(structure_faults(v70, GedcomVersion::k70),
            std::vector<std::string>{});
  EXPECT_EQ(v70.substr(0, 27), "0 HEAD\n1 GEDC\n2 VERS 7.0\n1 ");
  EXPECT_NE(v70.find("\n1 SNOTE @N1@\n"), std::string::npos);
  EXPECT_NE(v70.find("\n0 @N1@ SNOTE Shared\n1 CONT note\n"),
            std::string::npos);
  EXPECT_EQ(missing_lines(v551.text, v70, {"HEAD", "@I1@", "@N1@"}),
            std::vector<std::string>{});
}

TEST_F(StoreExportTest, AStoreWithoutSubmitterGetsOneIn551Only) {
  {
    Transaction tx(store);
    add_test_person(tx, {.xref = "I1", .given = "Ann", .surname = "Ash"});
    // U1 taken by another kind of record: the submitter made is U2.
    StoreRecord other{.kind = RecordKind::kOther, .tag = "_X", .xref = "U1"};
    write_record(tx, other);
    tx.commit();
  }
  const std::string v551 = exported().text;
  EXPECT_NE(v551.find("1 SUBM @U2@\n"), std::string::npos);
  EXPECT_NE(v551.find("\n0 @U2@ SUBM\n1 NAME Unknown\n"), std::string::npos);
  EXPECT_EQ(structure_faults(v551, GedcomVersion::k551),
            std::vector<std::string>{});
  EXPECT_EQ(exported(GedcomVersion::k70).text.find("SUBM"), std::string::npos);
}

// A store written by other hands than an import's: unknown lines under a
// field left empty, a media link with a format and no file. Each keeps a
// bare line, so that nothing is lost and the levels still rise one by one.
TEST_F(StoreExportTest, KeepsWhatHangsUnderAnEmptyField) {
  {
    Transaction tx(store);
    StoreRecord r{.kind = RecordKind::kPerson, .xref = "I1"};
    r.events.push_back({.sid = 1, .tag = "BIRT"});
    r.extras.push_back({.sid = 2, .parent = 1, .under = "DATE",
                        .lines = {{0, "TIME", "", "10:00"}}});
    r.media.push_back({.sid = 3, .position = 1, .format = "jpeg"});
    write_record(tx, r);
    tx.commit();
  }
  const std::string text = exported().text;
  EXPECT_NE(text.find("0 @I1@ INDI\n1 BIRT\n2 DATE\n3 TIME 10:00\n1 OBJE\n"
                      "2 FILE\n3 FORM jpeg\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(structure_faults(text, GedcomVersion::k551),
            std::vector<std::string>{});
}

// Each text written as a NOTE line, read back whole: long lines cut into
// CONC lines of at most 255 bytes (5.5.1), never beside a blank nor inside
// a character, line breaks as CONT, "@" escaped as each version asks.
TEST(PutTextLine, WrapsAndEscapesSoThatReadingGivesTheTextBack) {
  std::string words;
  for (int i = 0; i < 60; ++i) words += "Łucja @home ";
  words += "end";
  const std::string solid(600, 'x');
  const std::string polish = std::string(130, 'a') + std::string(200, ' ') +
                             "łłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłł"
                             "łłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłł";
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"short", "A line"},
      {"line breaks", "One\nTwo\n\n@Four\n"},
      {"long with blanks and @", words},
      {"long without blanks", solid},
      {"blanks and two-byte letters", polish},
      {"long lines among breaks", words + "\n" + solid + "\nlast"},
  };
  for (const Case& c : cases) {
    for (GedcomVersion v : {GedcomVersion::k551, GedcomVersion::k70}) {
      SCOPED_TRACE(std::string(c.what) +
                   (v == GedcomVersion::k551 ? " 5.5.1" : " 7.0"));
      std::string out = "0 HEAD\n";
      put_text_line(out, v, 1, {}, "NOTE", c.text);
      out += "0 TRLR\n";
      const GedcomRecordLines read = gedcom_record_lines(out);
      ASSERT_EQ(read.at("HEAD").size(), 2u);
      EXPECT_EQ(*read.at("HEAD").rbegin(), "NOTE " + c.text);
      std::size_t start = 0;
      while (start < out.size()) {
        const std::size_t end = out.find('\n', start);
        const std::string line = out.substr(start, end - start);
        if (v == GedcomVersion::k551) {
          EXPECT_LE(line.size(), 255u) << line;
        }
        if (line.rfind("2 CONC", 0) == 0) {
          EXPECT_NE(line.back(), ' ');
          EXPECT_NE(line[7], ' ');
        }
        if (v == GedcomVersion::k70) {
          EXPECT_NE(line.rfind("2 CONC", 0), 0u);
        }
        start = end + 1;
      }
    }
  }
  std::string out;
  put_text_line(out, GedcomVersion::k551, 1, {}, "NOTE", "a@b\n@c");
  put_text_line(out, GedcomVersion::k70, 1, {}, "NOTE", "a@b\n@c");
  put_text_line(out, GedcomVersion::k551, 1, {}, "NOTE", solid.substr(0, 300));
  EXPECT_EQ(out, "1 NOTE a@@b\n2 CONT @@c\n1 NOTE a@b\n2 CONT @@c\n1 NOTE " +
                     solid.substr(0, 248) + "\n2 CONC " + solid.substr(0, 52) +
                     "\n");
}

TEST(LongAgo, ComparesTheLatestPossibleDayWith110YearsBeforeToday) {
  struct Case {
    int year_to;
    const char* date;
    CalendarDay today;
    bool long_ago;
  };
  const Case cases[] = {
      {1916, "1916", kToday, true},
      {1917, "1917", kToday, false},  // may be 31 DEC 1917
      {1917, "31 DEC 1917", {2027, 12, 31}, false},  // 110 years to the day
      {1917, "30 DEC 1917", {2027, 12, 31}, true},
      {1917, "NOV 1917", {2027, 12, 31}, true},
      {1917, "DEC 1917", {2027, 12, 31}, false},
      {1917, "BEF 5 MAR 1917", {2027, 6, 1}, true},
      {1917, "BET 1900 AND 5 MAR 1917", {2027, 3, 4}, false},
      {1917, "1916/17", {2027, 6, 1}, false},
      {2020, "2020", kToday, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " on " + std::to_string(c.today.year) +
                 "-" + std::to_string(c.today.month) + "-" +
                 std::to_string(c.today.day));
    EXPECT_EQ(long_ago(c.year_to, c.date, c.today), c.long_ago);
  }
}

// A family to share: Old Ash (born 1850) and his undated father Grand; Old's
// daughter Kid (1985) with a note, a citation and a shared note only she
// points at; her partner Ray (1984), married 2010; Friend Cole, dead, an
// associate of Ray's; Loner, with no date and no family.
struct SharedFamily : StoreExportTest {
  RecordId grand = 0, old = 0, kid = 0, ray = 0, friend_ = 0, loner = 0;

  void SetUp() override {
    Transaction tx(store);
    StoreRecord source{.kind = RecordKind::kSource, .xref = "S1"};
    source.title = "Register";
    write_record(tx, source);
    StoreRecord secret{.kind = RecordKind::kNote, .xref = "N1",
                       .value = "Her secret"};
    write_record(tx, secret);
    StoreRecord kept{.kind = RecordKind::kNote, .xref = "N2",
                     .value = "Served well"};
    write_record(tx, kept);
    grand = add_test_person(
        tx, {.xref = "I1", .given = "Grand", .surname = "Ash", .sex = "M"});
    old = add_test_person(tx, {.xref = "I2", .given = "Old", .surname = "Ash",
                               .sex = "M", .birth_date = "1850",
                               .birth_place = "Leeds"});
    StoreRecord k{.kind = RecordKind::kPerson, .xref = "I3", .sex = "F"};
    k.names.push_back({.sid = 1, .value = "Kid /Ash/", .given = "Kid",
                       .surname = "Ash"});
    k.events.push_back(test_event(2, 1, "BIRT", "3 MAY 1985", "Leeds"));
    k.citations.push_back({.sid = 3, .parent = 2, .source = source.id,
                           .page = "p. 1"});
    k.notes.push_back({.sid = 4, .position = 2, .text = "Lives in York"});
    k.notes.push_back({.sid = 5, .position = 3, .note = secret.id});
    k.extras.push_back({.sid = 6, .position = 4,
                        .lines = {{0, "_UID", "", "K1"}}});
    write_record(tx, k);
    kid = k.id;
    ray = add_test_person(tx, {.xref = "I4", .given = "Ray", .surname = "Ray",
                               .sex = "M", .birth_date = "1984"});
    StoreRecord f{.kind = RecordKind::kPerson, .xref = "I5", .sex = "M"};
    f.names.push_back({.sid = 1, .value = "Friend /Cole/"});
    f.events.push_back(test_event(2, 1, "DEAT", "1990", ""));
    f.notes.push_back({.sid = 3, .position = 2, .note = kept.id});
    f.extras.push_back({.sid = 4, .position = 3,
                        .lines = {{0, "_MILT", "", "Army"},
                                  {1, "ASSO", "I4", ""},
                                  {2, "RELA", "", "Comrade"},
                                  {1, "PLAC", "", "Ypres"}}});
    write_record(tx, f);
    friend_ = f.id;
    loner = add_test_person(tx, {.xref = "I6", .given = "Loner"});
    add_test_family(tx, {.xref = "F1", .husband = grand, .children = {old}});
    add_test_family(tx, {.xref = "F2", .husband = old, .children = {kid}});
    add_test_family(tx, {.xref = "F3", .husband = ray, .wife = kid,
                         .marriage_date = "2010", .marriage_place = "York"});
    tx.commit();
  }
};

TEST_F(SharedFamily, LivingUnlessADeathOrAnOldDateSaysOtherwise) {
  ReadTransaction read(store);
  const LinkGraph graph = read_link_graph(store);
  const std::unordered_set<RecordId> living =
      living_people(store, graph, kToday);
  EXPECT_EQ(living, (std::unordered_set<RecordId>{kid, ray, loner}));
  // A hundred years on, Kid and Ray are long born; Loner stays living.
  EXPECT_EQ(living_people(store, graph, {2100, 1, 1}),
            (std::unordered_set<RecordId>{loner}));
}

TEST_F(SharedFamily, PrivateWritesTheLivingAsLivingWithTheirLinksAlone) {
  const StoreExport e = exported(GedcomVersion::k551, LivingPeople::kPrivate);
  EXPECT_EQ(structure_faults(e.text, GedcomVersion::k551),
            std::vector<std::string>{});
  const GedcomRecordLines r = gedcom_record_lines(e.text);
  using Lines = std::multiset<std::string>;
  EXPECT_EQ(r.at("@I3@"), (Lines{"0 INDI ", "NAME Living", "NAME.GIVN Living",
                                 "SEX F", "FAMC @F2@", "FAMS @F3@"}));
  EXPECT_EQ(r.at("@I6@"),
            (Lines{"0 INDI ", "NAME Living", "NAME.GIVN Living"}));
  // A family of a living partner: its links alone; the others whole.
  EXPECT_EQ(r.at("@F3@"), (Lines{"0 FAM ", "HUSB @I4@", "WIFE @I3@"}));
  EXPECT_EQ(r.at("@F2@"), (Lines{"0 FAM ", "HUSB @I2@", "CHIL @I3@"}));
  EXPECT_TRUE(r.at("@I2@").count("BIRT.PLAC Leeds"));
  EXPECT_TRUE(r.at("@I5@").count("_MILT.ASSO @I4@"));
  // The note only Kid pointed at goes with her; the one Friend has stays.
  EXPECT_EQ(r.count("@N1@"), 0u);
  EXPECT_EQ(r.count("@N2@"), 1u);
  EXPECT_EQ(e.text.find("York"), std::string::npos);
  EXPECT_EQ(e.counts.living_private, 3);
  EXPECT_EQ(e.counts.individuals, 6);
  EXPECT_EQ(e.counts.notes, 1);
}

TEST_F(SharedFamily, OmitLeavesTheLivingAndEveryLinkToThemOut) {
  const StoreExport e = exported(GedcomVersion::k70, LivingPeople::kOmit);
  EXPECT_EQ(structure_faults(e.text, GedcomVersion::k70),
            std::vector<std::string>{});
  const GedcomRecordLines r = gedcom_record_lines(e.text);
  using Lines = std::multiset<std::string>;
  for (const char* gone : {"@I3@", "@I4@", "@I6@", "@F3@", "@N1@"}) {
    EXPECT_EQ(r.count(gone), 0u) << gone;
  }
  EXPECT_EQ(r.at("@F2@"), (Lines{"0 FAM ", "HUSB @I2@"}));
  // The association with Ray goes with what is under it; the rest stays.
  EXPECT_EQ(r.at("@I5@"),
            (Lines{"0 INDI ", "NAME Friend /Cole/", "SEX M", "DEAT ",
                   "DEAT.DATE 1990", "SNOTE @N2@", "_MILT Army",
                   "_MILT.PLAC Ypres"}));
  EXPECT_EQ(e.counts.living_omitted, 3);
  EXPECT_EQ(e.counts.families_omitted, 1);
  EXPECT_EQ(e.counts.individuals, 3);
}

}  // namespace
}  // namespace lin
