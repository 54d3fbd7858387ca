// The round trip of the shapes that came back changed: names with suffixes,
// commas and shortenings, more than nine marriages, and the parents of a
// child who are not married to each other. Import, export and import again
// give the same two files; a database from elsewhere keeps its people,
// records and marriages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "family/family_database.h"
#include "family/family_order.h"
#include "gedcom/gedcom_export.h"
#include "gedcom/import.h"
#include "sample/sample_source.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

const GedcomVersion kVersions[] = {GedcomVersion::k551, GedcomVersion::k70};

std::string version_name(GedcomVersion v) {
  return v == GedcomVersion::k70 ? "7.0" : "5.5.1";
}

// A header whose SOUR is SOURCE, of release VERSION when given.
std::string header(const std::string& source = "ELSEWHERE",
                   const std::string& version = "") {
  return "0 HEAD\n1 SOUR " + source +
         (version.empty() ? "" : "\n2 VERS " + version) +
         "\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";
}

// Imports TEXT into the current folder; the two files' bytes.
std::string import_text(const std::string& text) {
  write_file("round.ged", text);
  ImportOptions options;
  options.gedcom_path = "round.ged";
  options.replace = true;
  ImportResult result = import_gedcom(options);
  EXPECT_EQ(result.outcome, ImportOutcome::kImported) << result.message;
  return read_file("LNACLE.DB1") + "|" + read_file("LNACLE.DB2");
}

// The database of the current folder, exported in each version and
// imported again, comes back as it is.
void expect_comes_back_byte_for_byte() {
  const std::string files =
      read_file("LNACLE.DB1") + "|" + read_file("LNACLE.DB2");
  const FamilyDatabase db = read_family();
  for (GedcomVersion v : kVersions) {
    SCOPED_TRACE(version_name(v));
    EXPECT_EQ(import_text(export_gedcom(db, v).text), files);
  }
}

std::string trimmed_name(const PersonFields& p) {
  return p.name.substr(0, p.name.find_last_not_of(' ') + 1);
}

// The first record's name of each individual, in order.
std::vector<std::string> names_of(const FamilyDatabase& db) {
  std::vector<std::string> out;
  for (std::size_t r = 1; r <= db.people.size(); ++r) {
    if (!continues_previous_record(db, static_cast<int>(r)))
      out.push_back(trimmed_name(db.people[r - 1]));
  }
  return out;
}

TEST(RoundTripShapes, NamesAreStoredByOneRuleAndComeBackAsStored) {
  struct Case {
    const char* what;
    std::vector<std::string> names;  // the lines of each INDI below 0
    std::vector<std::string> stored;
    std::vector<std::string> suffixes;  // NSFX values of the export
  };
  const Case cases[] = {
      {"a suffix after the surname",
       {"1 NAME Jacob /Fox/ Sr.\n"},
       {"Fox, Jacob, Sr."},
       {"Sr."}},
      {"a suffix from NSFX",
       {"1 NAME Christian /Moreno/\n2 NSFX I\n"},
       {"Moreno, Christian, I"},
       {"I"}},
      {"commas of GIVN separate given names",
       {"1 NAME Jacob, Sr. /Fox/\n2 GIVN Jacob, Sr.\n2 SURN Fox\n",
        "1 NAME Louis /CAPET/\n2 GIVN Louis, XIV\n"},
       {"Fox, Jacob Sr.", "CAPET, Louis XIV"},
       {}},
      {"double commas leave no empty part",
       {"1 NAME Rose,, Kathleen /FitzGerald/\n",
        "1 NAME , David /FitzGerald/\n"},
       {"FitzGerald, Rose Kathleen", "FitzGerald, David"},
       {}},
      {"a comma of SURN",
       {"1 NAME Lewis /Garner von Zieliński/ Sr\n2 GIVN Lewis\n"
        "2 SURN Garner, Zieliński\n2 NSFX Sr\n"},
       {"Garner Zielinski, Lewis Sr"},
       {}},
      {"empty given names and surnames",
       {"1 NAME /Smith/ Jr.\n", "1 NAME John // III\n", "1 NAME /Ashgrove/\n",
        "1 NAME Tobias\n", "1 SEX M\n"},
       {"Smith, Jr.", "John III", "Ashgrove", "Tobias", "(no name)"},
       {}},
      {"a title",
       {"1 NAME Sir John /Moore/\n2 NPFX Sir\n"},
       {"Moore, Sir John"},
       {}},
      {"names that differ only in a later given name",
       {"1 NAME Johann Christoph Friedrich /Bach/\n",
        "1 NAME Johann Christoph /Bach/\n",
        "1 NAME John Edward /Featherstonehaugh-Ash/\n",
        "1 NAME John Henry /Featherstonehaugh-Ash/\n"},
       {"Bach, Johann C. Friedrich", "Bach, Johann Christoph",
        "Featherstonehaugh-Ash, E.", "Featherstonehaugh-Ash, H."},
       {}},
      {"Roman numerals and a long suffix",
       {"1 NAME Henry VII /Tudor/ King of England\n",
        "1 NAME Henry VIII /Tudor/\n2 NSFX King of England\n"},
       {"Tudor, Henry VII, King of", "Tudor, Henry VIII, King of"},
       {"King of", "King of"}},
      {"a middle name against none",
       {"1 NAME William Columbia /Willis/ Jr.\n",
        "1 NAME William /Willis/ Jr.\n"},
       {"Willis, William C., Jr.", "Willis, William, Jr."},
       {"Jr.", "Jr."}},
      {"slashes that are no surname marks",
       {"1 NAME Jo/hn /Ash/\n2 GIVN Jo/hn\n2 SURN Ash\n",
        "1 NAME Featherstone(nee /Kos/) /Ashgrove-Wolfe/\n"},
       {"Ash, Jo hn", "Ashgrove-Wolfe, F. Kos )"},
       {}},
      {"a suffix that loses its comma to fit",
       {"1 NAME Maximilian /Oberschwarzenberg/ VIII\n"},
       {"Oberschwarzenberg, M. VIII"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    std::string file = header();
    for (std::size_t i = 0; i < c.names.size(); ++i)
      file += "0 @I" + std::to_string(i + 1) + "@ INDI\n" + c.names[i];
    import_text(file + "0 TRLR\n");
    const FamilyDatabase db = read_family();
    EXPECT_EQ(names_of(db), c.stored);
    std::vector<std::string> suffixes;
    for (const std::string& l : lines_of(export_gedcom(db, kVersions[0]).text))
      if (l.rfind("2 NSFX ", 0) == 0) suffixes.push_back(l.substr(7));
    EXPECT_EQ(suffixes, c.suffixes);
    expect_comes_back_byte_for_byte();
  }
}

// What a database says, however its records are laid out: each individual
// with their records, parents and marriages (by individual, in order).
std::string facts_of(const FamilyDatabase& db) {
  std::vector<int> individual(db.people.size() + 1, -1);
  std::vector<int> records;
  for (std::size_t r = 1; r <= db.people.size(); ++r) {
    if (!continues_previous_record(db, static_cast<int>(r)))
      records.push_back(0);
    individual[r] = static_cast<int>(records.size()) - 1;
    ++records.back();
  }
  auto who = [&](int record) {
    return record > 0 ? std::to_string(individual[record]) : "-";
  };
  std::string out;
  std::set<std::string> marriages;
  for (std::size_t r = 1; r <= db.people.size(); ++r) {
    const PersonFields& p = db.people[r - 1];
    const int self = individual[r];
    if (!continues_previous_record(db, static_cast<int>(r))) {
      out += std::to_string(self) + " " + trimmed_name(p) + ": " +
             std::to_string(records[self]) + " records, parents " +
             who(p.father) + " " + who(p.mother) + "\n";
    }
    std::string date = p.marriage_date.substr(
        p.marriage_date.find_first_not_of(' ') == std::string::npos
            ? p.marriage_date.size()
            : p.marriage_date.find_first_not_of(' '));
    if (p.spouse == 0 && date.empty() && p.marriage_place == 0) continue;
    std::string a = std::to_string(self), b = who(p.spouse);
    if (b != "-" && b < a) std::swap(a, b);
    marriages.insert("married " + a + " " + b + " " + date + " " +
                     std::to_string(p.marriage_place));
  }
  for (const std::string& m : marriages) out += m + "\n";
  return out;
}

FamilyDatabase numbered(std::vector<PersonFields> people) {
  FamilyDatabase db;
  for (std::size_t i = 0; i < people.size(); ++i)
    people[i].number = static_cast<int>(i) + 1;
  db.people = std::move(people);
  db.places = {"Saltmere            "};
  return db;
}

// DB exported and imported keeps its facts, and from there comes back byte
// for byte.
void expect_keeps_its_facts(const FamilyDatabase& db) {
  const std::string facts = facts_of(db);
  for (GedcomVersion v : kVersions) {
    SCOPED_TRACE(version_name(v));
    import_text(export_gedcom(db, v).text);
    EXPECT_EQ(facts_of(read_family()), facts);
    expect_comes_back_byte_for_byte();
  }
}

TEST(RoundTripShapes, ParentsWhoAreNoCoupleComeBackAsNoCouple) {
  TempFolder folder;
  expect_keeps_its_facts(numbered({
      // A married woman's child with another man, who is single.
      {.sex = '1',
       .spouse = 2,
       .marriage_date = "     1900",
       .name = "Hay, Tom"},
      {.sex = '2',
       .spouse = 1,
       .marriage_date = "     1900",
       .name = "Hay, Ann"},
      {.sex = '1', .name = "Lark, Sid"},
      {.sex = '2', .father = 1, .mother = 2, .name = "Hay, Ivy"},
      {.sex = '2', .father = 3, .mother = 2, .name = "Hay, Hazel"},
      // A child of her alone.
      {.sex = '1', .mother = 2, .name = "Hay, Abel"},
      // A married man's child with a married woman, each named through a
      // later record.
      {.sex = '1', .spouse = 10, .name = "Moss, Ed"},
      {.sex = '1', .spouse = 11, .marriage_sequence = '2', .name = "Moss, Ed"},
      {.sex = '2', .spouse = 12, .name = "Reed, Una"},
      {.sex = '2', .spouse = 7, .name = "Cole, Bea"},
      {.sex = '2', .spouse = 8, .name = "Dunn, Fay"},
      {.sex = '1', .spouse = 9, .name = "Reed, Cy"},
      {.sex = '1', .father = 8, .mother = 9, .name = "Reed, Dan"},
      // A couple with no marriage date, and a marriage with no spouse.
      {.sex = '1', .spouse = 15, .name = "Vane, Gil"},
      {.sex = '2', .spouse = 14, .name = "Vane, Joy"},
      {.sex = '2', .marriage_place = 1, .name = "Wick, Lou"},
      {.sex = '2', .mother = 16, .name = "Wick, May"},
      // Two parents who are no couple, each the father of one child and the
      // mother of the other.
      {.sex = ' ', .name = "Yew, Pat"},
      {.sex = ' ', .name = "Zeal, Lee"},
      {.sex = '1', .father = 18, .mother = 19, .name = "Yew, Kim"},
      {.sex = '1', .father = 19, .mother = 18, .name = "Zeal, Rob"},
  }));
}

TEST(RoundTripShapes, TheSampleFamilyKeepsItsMarriages) {
  TempFolder folder;
  std::ifstream in(LINEACLE_SAMPLE_SOURCE);
  std::stringstream source;
  source << in.rdbuf();
  SampleDatabase sample = build_sample_database(source.str(), "sample");
  write_file("LNACLE.DB1", sample.individuals);
  write_file("LNACLE.DB2", sample.places);
  expect_keeps_its_facts(read_family());
}

TEST(RoundTripShapes, AMarriageBeyondTheNinthIsLeftOutForBothPartners) {
  TempFolder folder;
  std::string file = header() + "0 @H@ INDI\n1 NAME Many /Wives/\n1 SEX M\n";
  for (int k = 1; k <= 11; ++k) file += "1 FAMS @F" + std::to_string(k) + "@\n";
  for (int k = 1; k <= 11; ++k) {
    std::string n = std::to_string(k);
    file += "0 @W" + n + "@ INDI\n1 NAME Wife " + n + "\n1 SEX F\n";
    file += "0 @F" + n + "@ FAM\n1 HUSB @H@\n1 WIFE @W" + n +
            "@\n1 MARR\n2 DATE " + std::to_string(1900 + k) + "\n";
  }
  // The tenth wife married again; the tenth and eleventh marriages had a
  // child each.
  file +=
      "0 @X@ INDI\n1 NAME Other /Husband/\n1 SEX M\n"
      "0 @FX@ FAM\n1 HUSB @X@\n1 WIFE @W10@\n1 MARR\n2 DATE 1930\n"
      "0 @C10@ INDI\n1 NAME Child /Ten/\n1 FAMC @F10@\n"
      "0 @C11@ INDI\n1 NAME Child /Eleven/\n1 FAMC @F11@\n0 TRLR\n";
  import_text(file);
  const FamilyDatabase db = read_family();
  // Many 1-9, the wives 10-20, X 21, the children 22 and 23.
  ASSERT_EQ(db.people.size(), 23u);
  const PersonFields& tenth = db.people[18];
  EXPECT_EQ(trimmed_name(tenth), "Wife 10");
  EXPECT_EQ(tenth.spouse, 21);  // her one marriage kept
  EXPECT_EQ(tenth.marriage_date, "     1930");
  const PersonFields& eleventh = db.people[19];
  EXPECT_EQ(eleventh.spouse, 0);
  EXPECT_EQ(eleventh.marriage_date.find_first_not_of(' '), std::string::npos);
  // Their children keep both parents, through their first records.
  EXPECT_EQ(db.people[21].father, 1);
  EXPECT_EQ(db.people[21].mother, 19);
  EXPECT_EQ(db.people[22].father, 1);
  EXPECT_EQ(db.people[22].mother, 20);
  expect_comes_back_byte_for_byte();
}

TEST(RoundTripShapes, AFamilyWithoutMarriageIsACoupleUnlessLineacleWroteIt) {
  // Release 1.0.0 wrote couples without a marriage date as families
  // without MARR: its files, and those that say no release, keep them.
  const std::string body =
      "0 @A@ INDI\n1 NAME Al /Bee/\n1 SEX M\n1 FAMS @F@\n"
      "0 @B@ INDI\n1 NAME Bo /Cee/\n1 SEX F\n1 FAMS @F@\n"
      "0 @C@ INDI\n1 NAME Cy /Bee/\n1 FAMC @F@\n"
      "0 @F@ FAM\n1 HUSB @A@\n1 WIFE @B@\n1 CHIL @C@\n0 TRLR\n";
  struct Case {
    const char* source;
    const char* version;
    const char* marriage;
    int spouse;
  };
  const Case cases[] = {
      {"ELSEWHERE", "", "", 2},
      {"LINEACLE", "1.1.0", "", 0},
      {"LINEACLE", "1.1.0", "1 MARR Y\n", 2},
      {"LINEACLE", "1.0.0", "", 2},
      {"LINEACLE", "", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + c.version + " " + c.marriage);
    TempFolder folder;
    std::string file = header(c.source, c.version) + body;
    file.insert(file.find("1 CHIL"), c.marriage);
    import_text(file);
    FamilyDatabase db = read_family();
    ASSERT_EQ(db.people.size(), 3u);
    EXPECT_EQ(db.people[0].spouse, c.spouse);
    EXPECT_EQ(db.people[2].father, 1);
    EXPECT_EQ(db.people[2].mother, 2);
  }
}

TEST(RoundTripShapes, AChildOfTwoWhoMarriedElsewhereNamesTheirMarriage) {
  TempFolder folder;
  // Ed and Una are married (F1); their child Dan is in a family of the two
  // without MARR (F2), in a file of ours: he names their marriage records.
  import_text(header("LINEACLE", "1.1.0") +
              "0 @A@ INDI\n1 NAME Ed /Moss/\n1 SEX M\n1 FAMS @F0@\n"
              "1 FAMS @F1@\n1 FAMS @F2@\n"
              "0 @X@ INDI\n1 NAME Bea /Cole/\n1 SEX F\n1 FAMS @F0@\n"
              "0 @B@ INDI\n1 NAME Una /Reed/\n1 SEX F\n1 FAMS @F1@\n"
              "1 FAMS @F2@\n"
              "0 @C@ INDI\n1 NAME Dan /Moss/\n1 FAMC @F2@\n"
              "0 @F0@ FAM\n1 HUSB @A@\n1 WIFE @X@\n1 MARR Y\n"
              "0 @F1@ FAM\n1 HUSB @A@\n1 WIFE @B@\n1 MARR Y\n"
              "0 @F2@ FAM\n1 HUSB @A@\n1 WIFE @B@\n1 CHIL @C@\n0 TRLR\n");
  const FamilyDatabase db = read_family();
  ASSERT_EQ(db.people.size(), 5u);
  EXPECT_EQ(db.people[4].father, 2);
  EXPECT_EQ(db.people[4].mother, 4);
  expect_comes_back_byte_for_byte();
}

TEST(RoundTripShapes, AChildWhoseOtherParentLinkIsCutNamesTheParentAlone) {
  TempFolder folder;
  // Hal is the father of Cy, and Cy of Hal: a circle, which loses Cy's
  // link to his father; his mother's record for the family names Hal.
  import_text(header() +
              "0 @H@ INDI\n1 NAME Hal /Dee/\n1 SEX M\n1 FAMS @F1@\n"
              "1 FAMC @F2@\n"
              "0 @W@ INDI\n1 NAME Wyn /Dee/\n1 SEX F\n1 FAMS @F0@\n"
              "1 FAMS @F1@\n0 @X@ INDI\n1 NAME Xan /Ray/\n1 SEX M\n"
              "0 @F0@ FAM\n1 HUSB @X@\n1 WIFE @W@\n1 MARR Y\n"
              "0 @C@ INDI\n1 NAME Cy /Dee/\n1 SEX M\n1 FAMC @F1@\n"
              "1 FAMS @F2@\n"
              "0 @F1@ FAM\n1 HUSB @H@\n1 WIFE @W@\n1 MARR Y\n1 CHIL @C@\n"
              "0 @F2@ FAM\n1 HUSB @C@\n1 CHIL @H@\n0 TRLR\n");
  expect_comes_back_byte_for_byte();
}

bool gramps_installed() {
  return std::system("command -v gramps >/dev/null 2>&1") == 0;
}

TEST(RoundTripShapes, TheGrampsExampleTreeComesBackByteForByte) {
  const char* example = "/usr/share/doc/gramps/example/gramps/example.gramps";
  if (!gramps_installed() || !std::ifstream(example)) {
    GTEST_SKIP() << "gramps or its example tree is not installed: the round "
                    "trip of a large real tree is not checked";
  }
  TempFolder folder;
  const std::string home = folder.path().string();
  std::string command = "cd '" + home + "' && env -u DISPLAY HOME='" + home +
                        "' gramps -y -q -C example -i " + example +
                        " -e example.ged >gramps.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << read_file("gramps.log");
  import_text(read_file("example.ged"));
  const FamilyDatabase db = read_family();
  ASSERT_GT(db.people.size(), 900u);
  std::set<std::string> names;
  for (const PersonFields& p : db.people) {
    std::string name = trimmed_name(p);
    EXPECT_NE(name.back(), ',') << name;
    names.insert(name);
  }
  for (const char* name : {"Fox, Jacob Sr.", "Ball, Matthias Jr."})
    EXPECT_TRUE(names.contains(name)) << name;
  expect_comes_back_byte_for_byte();
}

}  // namespace
}  // namespace lin
