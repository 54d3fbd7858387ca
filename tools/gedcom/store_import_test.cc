// A GEDCOM file into the family store: an invented file that uses every
// structure the store models and many it does not, imported and read back,
// with every line of the file found in the store with its tag, its value
// and the lines above it; and what the store's readers rely on (pointers,
// links, dates, folded names, identifiers), the old files of release
// 1.0.0, the store's refusals and the --force rule.
#include "gedcom/store_import.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gedcom/gedcom_date.h"
#include "gedcom/gedcom_test_support.h"
#include "gedcom/import.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/store_meta.h"
#include "store/transaction.h"
#include "store/view_map.h"
#include "store/view_stamp.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// Every structure: sources with a repository, citations on events and
// names, shared and inline notes with CONC and CONT, custom events and
// tags, media links, dual dates, phrases, name parts and variants, unknown
// structures at every level, "@@", a record without an identifier, one
// with a taken identifier, pointers to no record and a family that only its
// members name.
constexpr char kEveryStructure[] = R"(0 HEAD
1 SOUR QUILLPEN
2 VERS 4.2
2 NAME Quill Pen Genealogy
3 _BUILD 17
1 DEST ANY
1 DATE 3 FEB 2024
2 TIME 10:15:00
1 SUBM @U1@
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
0 @U1@ SUBM
1 NAME Orla Finch
1 ADDR 4 Tern Lane
2 CONT Gullhaven
2 CITY Gullhaven
1 EMAIL orla@@finch.example
0 @I1@ INDI
1 NAME Dr. Tobias Quentin /van Heyst/ Jr.
2 NPFX Dr.
2 GIVN Tobias Quentin
2 SPFX van
2 SURN Heyst
2 NSFX Jr.
2 NICK Toby
2 TYPE birth
2 SOUR @S1@
3 PAGE folio 12
2 NOTE Spelled Heijst in the
3 CONC  register.
2 ROMN Tobias /van Heyst/
3 TYPE romaji
2 FONE Tobias /fan Haist/
3 TYPE hangul
2 _ALIAS Tob
1 NAME Toby /Heyst/
2 TYPE aka
1 SEX M
1 BIRT
2 DATE 12 MAR 1690/91
2 PLAC Gullhaven, Marsh County
3 MAP
4 LATI N52.1
4 LONG E4.3
3 _PLACEID 88
2 SOUR @S1@
3 PAGE p. 4
3 QUAY 3
3 DATA
4 TEXT Baptised the same day
5 CONT by the curate.
3 NOTE @N1@
2 AGNC Parish of St Bede
1 DEAT Y
2 DATE INT 1750 (about Easter)
2 AGE 59y
2 CAUS fever
1 _MILT
2 DATE FROM 1710 TO 1712
2 PLAC Flanders
2 TYPE Dragoons
1 EVEN
2 TYPE Emigration
2 DATE BET 1720 AND 1722
2 NOTE @N9@
1 OCCU Carpenter
2 DATE AFT 1712
1 RESI
2 ADDR 2 Mill Row
3 CONT Gullhaven
3 CITY Gullhaven
3 CTRY Netherlands
2 DATE BEF 15 JUN 1730
1 FACT Left-handed
2 TYPE Handedness
1 FAMC @F1@
2 PEDI adopted
2 NOTE Taken in by his uncle.
1 FAMS @F2@
1 FAMS @F9@
1 NOTE @N1@
1 NOTE A note that goes on
2 CONC  and on,
2 CONT then starts a new line.
1 OBJE @O1@
2 _PRIM Y
1 OBJE
2 FILE portraits/tobias.jpg
3 FORM jpg
4 MEDI photo
2 TITL Tobias at sixty
1 SOUR Family bible, page
2 CONT with the flyleaf
2 PAGE flyleaf
1 SOUR @S99@
2 PAGE lost
1 ASSO @I2@
2 RELA Godfather
1 _UID 0A1B2C
1 CHAN
2 DATE 1 JAN 2024
3 TIME 12:00
0 @I2@ INDI
1 NAME Maren /Oost/
1 SEX F
1 BIRT
2 DATE @#DHEBREW@ 5 TSH 5450
1 CHR
2 DATE @#DFRENCH R@ 3 VEND 2
1 FAMS @F2@
1 FAMC @I1@
0 INDI
1 NAME Nameless /Foundling/
0 @I1@ INDI
1 NAME Second /Tobias/
0 @F1@ FAM
1 CHIL @I1@
2 _FREL Adopted
1 HUSB @I77@
0 @F2@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 MARR
2 DATE ABT 1715
2 PLAC Gullhaven
2 SOUR @S1@
1 DIV
1 _STAT Happy
1 NOTE @N1@
0 @S1@ SOUR
1 TITL Parish register of
2 CONC  St Bede
1 AUTH The curate
1 PUBL Gullhaven, 1700
1 ABBR StBede
1 TEXT In the year of our Lord
2 CONT one thousand
1 REPO @R1@
2 CALN 12/B
3 MEDI book
2 NOTE Shelf by the window.
1 DATA
2 EVEN BIRT, DEAT
3 DATE FROM 1690 TO 1760
1 OBJE @O1@
0 @R1@ REPO
1 NAME Marsh County Archive
1 ADDR Dyke Road 1
1 PHON 555-0100
0 @N1@ NOTE The Heyst papers are
1 CONC  kept together.
1 CONT Second line with @@ in it.
1 SOUR @S1@
0 @O1@ OBJE
1 FILE scans/register.png
2 FORM png
3 TYPE document
2 TITL The register's first page
1 _DPI 300
0 @P1@ _PLAC Gullhaven
1 MAP
2 LATI N52.1
0 @B1@ SUBN
1 SUBM @U1@
0 TRLR
)";

constexpr char kUnderHead[] = "\x1e";  // between a line and the one above
constexpr char kBetweenTagAndValue[] = " ";

struct FileLine {
  int level;
  std::string xref, tag, value;
};

// The file's lines as a reader of GEDCOM independent of the importer
// reads them: continuations joined, "@@" read as "@".
std::vector<FileLine> file_lines(const std::string& text) {
  std::vector<FileLine> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.empty()) continue;
    FileLine l;
    std::size_t space = line.find(' ');
    l.level = std::stoi(line.substr(0, space));
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (!rest.empty() && rest[0] == '@') {
      std::size_t close = rest.find("@ ");
      l.xref = rest.substr(1, close - 1);
      rest = rest.substr(close + 2);
    }
    space = rest.find(' ');
    l.tag = rest.substr(0, space);
    l.value = space == std::string::npos ? "" : rest.substr(space + 1);
    if (l.value.size() < 3 || l.value.front() != '@' ||
        l.value.back() != '@' || l.value[1] == '#') {
      std::string plain;
      for (std::size_t i = 0; i < l.value.size(); ++i) {
        plain += l.value[i];
        if (l.value.compare(i, 2, "@@") == 0) ++i;
      }
      l.value = plain;
    }
    if (l.tag == "CONC" || l.tag == "CONT") {
      lines.back().value += (l.tag == "CONT" ? "\n" : "") + l.value;
      continue;
    }
    lines.push_back(l);
  }
  return lines;
}

// Every line of each record as the path from its record down to it:
// "TAG value" of each line above it and of itself.
std::map<std::string, std::vector<std::string>> file_paths(
    const std::vector<FileLine>& lines) {
  std::map<std::string, std::vector<std::string>> by_record;
  std::vector<std::string> above;
  std::string record;
  int unnamed = 0;
  for (const FileLine& l : lines) {
    if (l.tag == "TRLR") continue;
    above.resize(static_cast<std::size_t>(l.level));
    std::string self = l.tag + kBetweenTagAndValue + l.value;
    if (l.level == 0) {
      record = l.xref.empty() ? "#" + std::to_string(++unnamed) : l.xref;
      if (by_record.count(record)) record += "#second";
    }
    std::string path;
    for (const std::string& a : above) path += a + kUnderHead;
    by_record[record].push_back(path + self);
    above.push_back(self);
  }
  for (auto& [key, paths] : by_record) std::sort(paths.begin(), paths.end());
  return by_record;
}

// The same paths from a record of the store, by the store's own account
// of where each line of the file goes (doc/store.md).
class StorePaths {
 public:
  StorePaths(Store& store, const StoreRecord& r) : store_(store), r_(r) {}

  std::vector<std::string> paths() {
    static const char* kTags[] = {"",     "INDI", "FAM",  "SOUR", "REPO",
                                  "NOTE", "OBJE", "SUBM", "HEAD", ""};
    const std::string tag =
        r_.kind == RecordKind::kOther ? r_.tag
                                      : kTags[static_cast<int>(r_.kind)];
    const std::string root = tag + kBetweenTagAndValue + r_.value;
    out_.push_back(root);
    const std::string under = root + kUnderHead;
    field(under, "SEX", r_.sex);
    if (r_.kind == RecordKind::kSource) {
      field(under, "TITL", r_.title);
      field(under, "AUTH", r_.author);
      field(under, "PUBL", r_.publication);
      field(under, "ABBR", r_.abbreviation);
      field(under, "TEXT", r_.text);
    }
    field(under, "NAME", r_.name);
    field(under, "ADDR", r_.address);
    if (!r_.file.empty()) {
      const std::string file = line(under, "FILE", r_.file);
      field(file, "FORM", r_.format);
      field(file, "TITL", r_.title);
      extras_under(0, "FILE", file);
      extras_under(0, "FORM", file + "FORM " + r_.format + kUnderHead);
    }
    extras_under(0, "ADDR", under + "ADDR " + r_.address + kUnderHead);
    extras_under(0, "NAME", under + "NAME " + r_.name + kUnderHead);
    structures(0, under);
    for (const Link& l : r_.links) {
      const bool family_end = l.family == r_.id;
      if (family_end && !l.in_family) continue;
      if (!family_end && !l.in_person) continue;
      const std::string line_tag =
          family_end ? (l.role == LinkRole::kHusband ? "HUSB"
                        : l.role == LinkRole::kWife  ? "WIFE"
                                                     : "CHIL")
                     : (l.role == LinkRole::kChild ? "FAMC" : "FAMS");
      const std::string at = line(
          under, line_tag, "@" + xref_of(family_end ? l.person : l.family) + "@");
      if (!family_end) field(at, "PEDI", l.pedigree);
      structures(family_end ? l.family_sid : l.person_sid, at);
    }
    std::sort(out_.begin(), out_.end());
    return out_;
  }

 private:
  std::string xref_of(RecordId id) {
    return id == 0 ? "?" : read_brief_record(store_, id)->xref;
  }

  // The path of a line TAG VALUE under ABOVE, recorded; the prefix of the
  // lines under it.
  std::string line(const std::string& above, const std::string& tag,
                   const std::string& value) {
    out_.push_back(above + tag + kBetweenTagAndValue + value);
    return out_.back() + kUnderHead;
  }

  void field(const std::string& above, const char* tag,
             const std::string& value) {
    if (!value.empty()) line(above, tag, value);
  }

  void extras_under(int parent, const std::string& under,
                    const std::string& above) {
    for (const Extra& x : r_.extras) {
      if (x.parent != parent || x.under != under) continue;
      std::vector<std::string> stack;
      for (const ExtraLine& l : x.lines) {
        stack.resize(static_cast<std::size_t>(l.depth));
        std::string prefix = above;
        for (const std::string& s : stack) prefix += s + kUnderHead;
        const std::string value =
            l.pointer.empty() ? l.value : "@" + l.pointer + "@";
        out_.push_back(prefix + l.tag + kBetweenTagAndValue + value);
        stack.push_back(l.tag + kBetweenTagAndValue + value);
      }
    }
  }

  // Everything whose parent is PARENT, under ABOVE.
  void structures(int parent, const std::string& above) {
    extras_under(parent, "", above);
    for (const Name& n : r_.names) {
      if (n.parent != parent) continue;
      const std::string at = line(above, n.tag, n.value);
      field(at, "NPFX", n.name_prefix);
      field(at, "GIVN", n.given);
      field(at, "SPFX", n.surname_prefix);
      field(at, "SURN", n.surname);
      field(at, "NSFX", n.suffix);
      field(at, "NICK", n.nickname);
      field(at, "TYPE", n.type);
      structures(n.sid, at);
    }
    for (const Event& e : r_.events) {
      if (e.parent != parent) continue;
      const std::string at = line(above, e.tag, e.value);
      field(at, "TYPE", e.type);
      field(at, "DATE", e.date);
      field(at, "PLAC", e.place);
      field(at, "AGE", e.age);
      field(at, "CAUS", e.cause);
      field(at, "ADDR", e.address);
      for (const char* f : {"DATE", "PLAC", "ADDR", "AGE", "CAUS", "TYPE"}) {
        const std::string* v = std::string_view(f) == "DATE"   ? &e.date
                               : std::string_view(f) == "PLAC" ? &e.place
                               : std::string_view(f) == "ADDR" ? &e.address
                               : std::string_view(f) == "AGE"  ? &e.age
                               : std::string_view(f) == "CAUS" ? &e.cause
                                                               : &e.type;
        extras_under(e.sid, f, at + f + kBetweenTagAndValue + *v + kUnderHead);
      }
      structures(e.sid, at);
    }
    for (const Citation& c : r_.citations) {
      if (c.parent != parent) continue;
      const std::string at = line(
          above, "SOUR", c.source ? "@" + xref_of(c.source) + "@" : c.text);
      field(at, "PAGE", c.page);
      if (c.quality) line(at, "QUAY", std::to_string(*c.quality));
      structures(c.sid, at);
    }
    for (const NoteLink& n : r_.notes) {
      if (n.parent != parent) continue;
      structures(n.sid, line(above, "NOTE",
                             n.note ? "@" + xref_of(n.note) + "@" : n.text));
    }
    for (const MediaLink& m : r_.media) {
      if (m.parent != parent) continue;
      const std::string at =
          line(above, "OBJE", m.media ? "@" + xref_of(m.media) + "@" : "");
      if (!m.file.empty()) {
        const std::string file = line(at, "FILE", m.file);
        field(file, "FORM", m.format);
        extras_under(m.sid, "FORM", file + "FORM " + m.format + kUnderHead);
        extras_under(m.sid, "FILE", file);
      }
      field(at, "TITL", m.title);
      structures(m.sid, at);
    }
    for (const RepositoryLink& l : r_.repositories) {
      if (l.parent != parent) continue;
      const std::string at = line(
          above, "REPO", l.repository ? "@" + xref_of(l.repository) + "@" : "");
      field(at, "CALN", l.call_number);
      extras_under(l.sid, "CALN", at + "CALN " + l.call_number + kUnderHead);
      structures(l.sid, at);
    }
  }

  Store& store_;
  const StoreRecord& r_;
  std::vector<std::string> out_;
};

struct StoreImportTest : testing::Test {
  TempFolder folder;

  ImportResult import(const std::string& text, bool replace = true) {
    write_file("family.ged", text);
    ImportOptions options;
    options.gedcom_path = "family.ged";
    options.replace = replace;
    return import_gedcom(options);
  }
};

// Each record of the store by the name file_paths gives it: its
// identifier, or "#n" for the nth without one; RENAMED names the records
// whose identifier is not the file's (a new one for a taken one, "" for a
// record the store made).
std::map<std::string, std::vector<std::string>> store_paths(
    Store& store, const std::map<std::string, std::string>& renamed = {}) {
  std::map<std::string, std::vector<std::string>> found;
  RecordScan scan(store);
  StoreRecord r;
  int unnamed = 0;
  while (scan.next(r)) {
    std::string key = r.xref;
    if (auto it = renamed.find(r.xref); it != renamed.end()) key = it->second;
    if (r.kind == RecordKind::kHeader) key = "";
    if (key.empty() && renamed.count(r.xref) && r.kind != RecordKind::kHeader) {
      continue;  // made by the store
    }
    if (key.empty() || key == "#") key = "#" + std::to_string(++unnamed);
    found[key] = StorePaths(store, r).paths();
  }
  return found;
}

void expect_same_paths(
    const std::map<std::string, std::vector<std::string>>& expected,
    std::map<std::string, std::vector<std::string>> found) {
  EXPECT_EQ(found.size(), expected.size());
  for (const auto& [record, paths] : expected) {
    SCOPED_TRACE(record);
    EXPECT_EQ(found[record], paths);
  }
}

TEST_F(StoreImportTest, EveryLineOfTheFileIsInTheStoreInItsPlace) {
  const ImportResult result = import(kEveryStructure);
  ASSERT_EQ(result.outcome, ImportOutcome::kImported) << result.message;
  Store store(kStoreFileName);
  std::vector<std::string> xrefs;
  {
    RecordScan scan(store);
    StoreRecord r;
    while (scan.next(r)) xrefs.push_back(r.xref);
  }
  // Every record, in the file's order, with its identifier as read; the
  // foundling, the second I1 and the family only its members name last.
  EXPECT_EQ(xrefs, (std::vector<std::string>{"", "U1", "I1", "I2", "I3", "I4",
                                              "F1", "F2", "S1", "R1", "N1",
                                              "O1", "P1", "B1", "F9"}));
  expect_same_paths(
      file_paths(file_lines(kEveryStructure)),
      store_paths(store, {{"I3", "#"}, {"I4", "I1#second"}, {"F9", ""}}));
}

// Gramps' example tree as Gramps exports it: every line of it in the store.
TEST_F(StoreImportTest, GrampsExampleTreeIsInTheStoreLineForLine) {
  constexpr char kExample[] =
      "/usr/share/doc/gramps/example/gramps/example.gramps";
  if (std::system("command -v gramps >/dev/null 2>&1") != 0 ||
      !std::filesystem::exists(kExample)) {
    GTEST_SKIP() << "gramps or its example tree is not installed: the "
                    "store is not checked against its export";
  }
  const std::string home = folder.path().string();
  const std::string command = "cd '" + home + "' && env -u DISPLAY HOME='" +
                              home + "' gramps -y -q -C example -i " +
                              kExample + " -e example.ged >gramps.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << read_file("gramps.log");
  const std::string text = read_file("example.ged");
  const ImportResult result = import(text);
  ASSERT_EQ(result.outcome, ImportOutcome::kImported) << result.message;
  EXPECT_EQ(result.summary.store.people, 2157);
  Store store(kStoreFileName);
  expect_same_paths(file_paths(file_lines(text)), store_paths(store));
}

TEST_F(StoreImportTest, ReadersFindPointersLinksDatesAndNames) {
  const ImportResult result = import(kEveryStructure);
  ASSERT_EQ(result.outcome, ImportOutcome::kImported) << result.message;
  const StoreImportCounts& counts = result.summary.store;
  EXPECT_EQ(counts.people, 4);
  EXPECT_EQ(counts.families, 2);
  EXPECT_EQ(counts.made_families, 1);
  EXPECT_EQ(counts.new_identifiers, 2);  // the foundling and the second I1
  // SOUR @S99@, NOTE @N9@, HUSB @I77@ and FAMC @I1@ (an individual, not
  // a family).
  EXPECT_EQ(counts.dangling_pointers, 4);

  Store store(kStoreFileName);
  const StoreRecord tobias = *read_record(store, find_identifier(store, "I1"));
  ASSERT_EQ(tobias.names.size(), 4u);
  EXPECT_EQ(tobias.names[0].folded, "van heyst, dr. tobias quentin, jr.");
  EXPECT_EQ(tobias.names[1].tag, "ROMN");
  EXPECT_EQ(tobias.names[1].parent, tobias.names[0].sid);
  const StoreRecord source = *read_record(store, find_identifier(store, "S1"));
  ASSERT_EQ(tobias.citations.size(), 3u);
  EXPECT_EQ(tobias.citations[1].source, source.id);
  EXPECT_EQ(tobias.citations[1].quality, 3);
  EXPECT_EQ(tobias.citations[2].text, "Family bible, page\nwith the flyleaf");
  // Children by their family's links, with the pedigree of their FAMC.
  const RecordId f1 = find_identifier(store, "F1");
  auto child_link = std::find_if(
      tobias.links.begin(), tobias.links.end(),
      [&](const Link& l) { return l.family == f1; });
  ASSERT_NE(child_link, tobias.links.end());
  EXPECT_EQ(child_link->pedigree, "adopted");
  EXPECT_TRUE(child_link->in_family && child_link->in_person);
  ASSERT_EQ(source.repositories.size(), 1u);
  EXPECT_EQ(source.repositories[0].repository, find_identifier(store, "R1"));
  EXPECT_EQ(source.repositories[0].call_number, "12/B");

  // The dates' keys and years, by the one function.
  std::map<std::string, DateFields> dates;
  for (const std::string xref : {"I1", "I2", "F2"}) {
    const StoreRecord r = *read_record(store, find_identifier(store, xref));
    for (const Event& e : r.events) {
      dates[xref + " " + e.tag] = {e.date_key, e.year_from, e.year_to};
    }
  }
  EXPECT_EQ(dates["I1 BIRT"].key, 16910312);  // the dual year's later
  EXPECT_EQ(dates["I1 DEAT"].year_from, 1750);
  EXPECT_EQ(dates["I1 _MILT"].year_to, 1712);
  EXPECT_EQ(dates["I1 OCCU"].year_to, std::nullopt);
  EXPECT_EQ(dates["I1 RESI"].year_from, std::nullopt);
  EXPECT_EQ(dates["I2 BIRT"].year_from, 1689);
  EXPECT_EQ(dates["F2 MARR"].key, 17150000);

  // The view: its record map and stamp, in the same transaction.
  EXPECT_EQ(person_of_view_record(store, 1), tobias.id);
  EXPECT_EQ(read_meta(store, kViewStampKey),
            view_fingerprint(read_file("LNACLE.DB1"), read_file("LNACLE.DB2")));
  EXPECT_EQ(read_meta(store, kViewRootKey), "I1");
}

TEST_F(StoreImportTest, AStoreItCannotTakeIsRefusedAndNothingIsWritten) {
  const std::string family = "0 HEAD\n0 @I1@ INDI\n1 NAME Ada /Quill/\n0 TRLR\n";
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* message;
  };
  auto sql = [](const char* statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(kStoreFileName, &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  };
  const Case cases[] = {
      {"damaged", [] { write_file(kStoreFileName, std::string(40000, 'x')); },
       "LNACLE.TREE: damaged"},
      {"foreign", [&] { sql("CREATE TABLE letters (sender TEXT)"); },
       "LNACLE.TREE: "},
      {"newer",
       [&] {
         { Store made(kStoreFileName); }
         sql("PRAGMA user_version = 99");
       },
       "LNACLE.TREE: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder inner;
    write_file("LNACLE.DB1", std::string(82, '1'));
    write_file("LNACLE.DB2", std::string(20, '2'));
    c.make();
    const std::string store_before = read_file(kStoreFileName);
    ASSERT_FALSE(
        std::filesystem::exists(std::string(kStoreFileName) + "-wal"));
    const ImportResult result = import(family);
    EXPECT_EQ(result.outcome, ImportOutcome::kStoreRefused);
    EXPECT_EQ(result.message.rfind(c.message, 0), 0u) << result.message;
    EXPECT_EQ(result.message.find('\n'), std::string::npos);
    EXPECT_EQ(read_file(kStoreFileName), store_before);
    EXPECT_EQ(read_file("LNACLE.DB1"), std::string(82, '1'));
    EXPECT_EQ(read_file("LNACLE.DB2"), std::string(20, '2'));
    EXPECT_FALSE(std::filesystem::exists(std::string(kStoreFileName) + "-wal"));
  }
}

TEST_F(StoreImportTest, AStoreThatHoldsAFamilyIsReplacedOnlyWhenAsked) {
  ASSERT_EQ(import(kEveryStructure).outcome, ImportOutcome::kImported);
  // The view gone, the family is still there.
  std::filesystem::remove("LNACLE.DB1");
  std::filesystem::remove("LNACLE.DB2");
  EXPECT_TRUE(family_exists());
  const ImportResult kept =
      import("0 HEAD\n0 @I1@ INDI\n1 NAME Ada /Quill/\n0 TRLR\n", false);
  EXPECT_EQ(kept.outcome, ImportOutcome::kDatabaseExists);
  EXPECT_EQ(kept.message,
            "LNACLE.TREE already holds a family; it is left as it is");
  {
    Store store(kStoreFileName);
    EXPECT_NE(find_identifier(store, "S1"), 0);
  }
  const ImportResult replaced =
      import("0 HEAD\n0 @I1@ INDI\n1 NAME Ada /Quill/\n0 TRLR\n", true);
  ASSERT_EQ(replaced.outcome, ImportOutcome::kImported) << replaced.message;
  Store store(kStoreFileName);
  EXPECT_EQ(find_identifier(store, "S1"), 0);
  EXPECT_EQ(read_record(store, find_identifier(store, "I1"))->names[0].value,
            "Ada /Quill/");
}

// The one function for the store's dates, over the forms GEDCOM writes.
TEST(DateFields, KeysAndYearsOfEveryForm) {
  struct Case {
    const char* date;
    std::optional<std::int64_t> key;
    std::optional<int> from, to;
  };
  const Case cases[] = {
      {"12 MAR 1890", 18900312, 1890, 1890},
      {"MAR 1890", 18900300, 1890, 1890},
      {"1890", 18900000, 1890, 1890},
      {"ABT 1890", 18900000, 1890, 1890},
      {"CAL 1890", 18900000, 1890, 1890},
      {"EST 1890", 18900000, 1890, 1890},
      {"BEF 12 MAR 1890", 18900312, std::nullopt, 1890},
      {"AFT 1890", 18900000, 1890, std::nullopt},
      {"FROM 1890", 18900000, 1890, std::nullopt},
      {"TO 1890", 18900000, std::nullopt, 1890},
      {"BET 1880 AND 1890", 18800000, 1880, 1890},
      {"BET 1890 AND 1880", 18800000, 1880, 1890},
      {"BET 1671 AND 74", 16710000, 1671, 1674},
      {"FROM 3 JAN 1880 TO 1890", 18800103, 1880, 1890},
      {"INT 1890 (from the census)", 18900000, 1890, 1890},
      {"(lost in the flood)", std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"44 BC", -430000, -43, -43},
      {"@#DJULIAN@ 1 JAN 1700", 17000111, 1700, 1700},  // 11 days on
      {"1699/00", 17000000, 1700, 1700},
      {"@#DHEBREW@ 5450", 16890000, 1689, 1690},
      {"@#DFRENCH R@ 2 VEND 3", 17940000, 1794, 1795},
      {"1890-03-12", 18900312, 1890, 1890},
      {"Spring 1890", 18900000, 1890, 1890},
      {"BET 1890", 18900000, 1890, 1890},  // no range: its one year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    const DateFields d = date_fields(c.date);
    EXPECT_EQ(d.key, c.key);
    EXPECT_EQ(d.year_from, c.from);
    EXPECT_EQ(d.year_to, c.to);
  }
}

}  // namespace
}  // namespace lin
