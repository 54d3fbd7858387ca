#include "gedcom/import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gedcom/gedcom_test_support.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

std::string sample_gedcom() {
  std::ifstream in(LINEACLE_GEDCOM_SAMPLE, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A record from its fields, in the file's order and widths, written out
// here rather than through the program's encoder.
std::string record(const std::string& number, char sex,
                   const std::string& father, const std::string& mother,
                   const std::string& spouse, char sequence,
                   const std::string& places, const std::string& dates,
                   std::string name) {
  name.resize(26, ' ');
  std::string r = number + sex + father + mother + spouse + sequence + "   " +
                  places + dates + name;
  EXPECT_EQ(r.size(), 82u);
  return r;
}

std::set<std::string> folder_files() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

struct ImportTest : testing::Test {
  TempFolder folder;

  ImportResult import(const std::string& file, bool replace = false,
                      const std::string& root = "", bool strict = false) {
    ImportOptions options;
    options.gedcom_path = file;
    options.replace = replace;
    options.root = root;
    options.strict = strict;
    return import_gedcom(options);
  }
};

TEST_F(ImportTest, WritesTheSampleFamilyRecordForRecord) {
  write_file("family.ged", sample_gedcom());
  ImportResult result = import("family.ged");
  ASSERT_EQ(result.outcome, ImportOutcome::kImported) << result.message;
  std::vector<std::string> records = split_records(read_file("LNACLE.DB1"));
  ASSERT_EQ(records.size(), 22u);
  EXPECT_EQ(database_faults(records), std::vector<std::string>{});

  // Grandparents first, though the file lists them last; Jan's three
  // marriages in three records; qualified and stand-in dates; names
  // romanised, shortened and with the code page's own letters.
  struct Row {
    int n;
    std::string bytes;
  };
  const Row rows[] = {
      {1, record("001", '1', "000", "000", "002", '1', "000100010002",
                 "     1899 3Feb1871abt. 1939", "Kowalczyk, Henryk")},
      {3, record("003", '1', "001", "002", "008", '1', "000300010003",
                 "20Jun192512Mar190122Nov1978", "Kowalczyk, Jan")},
      {4, record("004", '1', "001", "002", "009", '2', "000400010003",
                 "abt. 194012Mar190122Nov1978", "Kowalczyk, Jan")},
      {5, record("005", '1', "001", "002", "010", '3', "000300010003",
                 "     196012Mar190122Nov1978", "Kowalczyk, Jan")},
      {8, record("008", '2', "006", "007", "003", '1', "000300050003",
                 "20Jun19251904-1906 3Apr1938", "Papadopoulou, Maria")},
      {9, record("009", '2', "000", "000", "004", '1', "000400040000",
                 "abt. 1940 8Aug1912         ",
                 "Dupr\x82, Ren\x82"
                 "e")},
      {13, record("013", '1', "004", "009", "021", '1', "000000040000",
                  "     1970     1942         ", "Kowalczyk, Jos\x82")},
      {14, record("014", ' ', "005", "010", "000", '1', "000000000000",
                  "         aft. 1960         ", "Kowalczyk, Sasha")},
      {15, record("015", '1', "000", "000", "000", '1', "000000080007",
                  "         chr. 1890bur. 1961",
                  "M\x81ller-L\x81"
                  "denscheidt, F. W.")},
      {21, record("021", '1', "000", "000", "013", '1', "000000000000",
                  "     1970                  ", "Khn, 'brhm")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.n);
    EXPECT_EQ(records[row.n - 1], row.bytes);
  }

  std::vector<std::string> places = split_records(read_file("LNACLE.DB2"), 20);
  ASSERT_EQ(places.size(), 9u);
  EXPECT_EQ(places[0],
            "L\xA2"
            "dz, L\xA2"
            "dzkie       ");
  EXPECT_EQ(places[2], "Chicago, Cook County");
  EXPECT_EQ(places[4], "Thessaloniki, Ellada");
  EXPECT_EQ(places[8], "Da Ban, Ri Ben      ");

  const ImportSummary& s = result.summary;
  EXPECT_EQ(s.charset, "UTF-8");
  EXPECT_EQ(s.counts.individuals, 20);
  EXPECT_EQ(s.counts.further_marriage_records, 2);
  EXPECT_EQ(s.counts.families, 10);
  EXPECT_EQ(s.counts.names_with_unknown, 0);
  EXPECT_EQ(s.counts.dates_unread, 1);
  EXPECT_EQ(summary_lines(s),
            (std::vector<std::string>{
                "Imported 20 individuals from family.ged (UTF-8):",
                "  all of them in LNACLE.TREE, with 10 families and 1 other "
                "record;",
                "  the chart view holds all of them:",
                "  22 records in LNACLE.DB1, 2 of them further-marriage "
                "records;",
                "  10 families and 9 places (LNACLE.DB2).",
                "Dates not understood: 1 left blank, 0 kept as their year.",
            }));
  EXPECT_EQ(folder_files(),
            (std::set<std::string>{"family.ged", "LNACLE.DB1", "LNACLE.DB2",
                                   "LNACLE.TREE"}));
}

TEST_F(ImportTest, ReadsEveryCharacterSetAndLineEnd) {
  const std::string body =
      "0 @I1@ INDI\n1 NAME Zofia /Łódź-Dupré/\n1 BIRT\n2 PLAC Kraków\n";
  std::string expected_name =
      "L\xA2"
      "dz-Dupr\x82, Zofia";
  expected_name.resize(26, ' ');
  auto crlf = [](std::string s) {
    std::string out;
    for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  auto cr = [](std::string s) {
    for (char& c : s) c = c == '\n' ? '\r' : c;
    return s;
  };
  const std::string utf8 = "0 HEAD\n1 CHAR UTF-8\n" + body + "0 TRLR\n";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"UTF-8, LF", utf8},
      {"UTF-8 with a mark, CR LF", "\xEF\xBB\xBF" + crlf(utf8)},
      {"UTF-8, CR", cr(utf8)},
      {"UTF-16 LE", "\xFF\xFE" + utf16(crlf(utf8), false)},
      {"UTF-16 BE", "\xFE\xFF" + utf16(utf8, true)},
      {"ANSEL", crlf("0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n"
                     "1 NAME Zofia /\xA1\xE2od\xE2z-Dupr\xE2"
                     "e/\n"
                     "1 BIRT\n2 PLAC Krak\xE2ow\n0 TRLR\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("in.ged", c.bytes);
    // Converted in memory, and through a temporary file as a large file is.
    for (std::size_t in_memory : {std::size_t{1} << 20, std::size_t{0}}) {
      ImportOptions options;
      options.gedcom_path = "in.ged";
      options.replace = true;
      options.convert_in_memory_up_to = in_memory;
      ImportResult result = import_gedcom(options);
      ASSERT_EQ(result.outcome, ImportOutcome::kImported) << result.message;
      std::string db1 = read_file("LNACLE.DB1");
      ASSERT_EQ(db1.size(), 82u);
      EXPECT_EQ(db1.substr(56), expected_name);
      EXPECT_EQ(read_file("LNACLE.DB2"), "Krak\xA2w              ");
      EXPECT_EQ(folder_files(),
                (std::set<std::string>{"in.ged", "LNACLE.DB1", "LNACLE.DB2",
                                       "LNACLE.TREE"}));
    }
  }
}

// What version 7.0 changes that exports use: no CHAR line (UTF-8), no
// CONC, @VOID@ pointers, SNOTE, SCHMA and EXID, TRAN name variants, PHRASE
// in place of INT, BCE, calendar words and enumerations in capitals.
TEST_F(ImportTest, ReadsAVersionSevenFile) {
  write_file(
      "seven.ged",
      "0 HEAD\n1 GEDC\n2 VERS 7.0\n1 SCHMA\n"
      "2 TAG _SKYPEID http://xmlns.com/foaf/0.1/skypeID\n"
      "0 @N1@ SNOTE A shared note\n1 CONT on two lines\n"
      "0 @I1@ INDI\n1 NAME John /Smith/\n2 TRAN Джон /Смит/\n3 LANG ru\n"
      "1 SEX M\n1 EXID 123\n2 TYPE http://example.com/\n"
      "1 BIRT\n2 DATE 1 JAN 1900\n3 TIME 12:00\n2 PLAC London, England\n"
      "1 DEAT\n2 DATE BET 1970 AND 1971\n1 FAMS @F1@\n"
      "1 FAMC @VOID@\n2 PEDI BIRTH\n1 SNOTE @N1@\n"
      "1 ASSO @VOID@\n2 PHRASE Mr Stockdale\n2 ROLE OTHER\n"
      "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n"
      "1 BIRT\n2 DATE 1905\n3 PHRASE From the census\n1 DEAT Y\n"
      "0 @I3@ INDI\n1 NAME Иван /Петров/\n2 TRAN Ivan /Petrov/\n"
      "3 LANG en-Latn\n1 SEX X\n1 BIRT\n2 DATE JULIAN 12 FEB 1932\n"
      "1 FAMC @F1@\n2 PEDI ADOPTED\n3 PHRASE step-son\n"
      "0 @I4@ INDI\n1 NAME Marcus /Tullius/\n1 BIRT\n2 DATE 3 JAN 106 BCE\n"
      "1 DEAT\n2 DATE\n3 PHRASE In the proscriptions\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n2 PHRASE Husband\n1 WIFE @I2@\n"
      "1 CHIL @I3@\n1 CHIL @VOID@\n1 MARR\n2 DATE FROM 1925 TO 1930\n"
      "2 PLAC Leeds\n1 _CUSTOM x\n0 TRLR\n");
  ImportResult result = import("seven.ged");
  ASSERT_EQ(result.outcome, ImportOutcome::kImported) << result.message;
  EXPECT_EQ(result.summary.charset, "UTF-8");
  EXPECT_EQ(result.summary.missing_references, 0);
  EXPECT_EQ(result.summary.counts.dates_unread, 0);
  EXPECT_EQ(split_records(read_file("LNACLE.DB1")),
            (std::vector<std::string>{
                record("001", '1', "000", "000", "002", '1', "000200010000",
                       "1925-1930 1Jan19001970-1971", "Smith, John"),
                record("002", '2', "000", "000", "001", '1', "000200000000",
                       "1925-1930     1905         ", "Jones, Mary"),
                record("003", ' ', "001", "002", "000", '1', "000000000000",
                       "         12Feb1932         ", "Petrov, Ivan"),
                record("004", ' ', "000", "000", "000", '1', "000000000000",
                       "         B.C. 0106         ", "Tullius, Marcus"),
            }));
  EXPECT_EQ(read_file("LNACLE.DB2"),
            "London, England     "
            "Leeds               ");
}

TEST_F(ImportTest, ReplacesADatabaseOnlyWhenAllowed) {
  write_file("family.ged", sample_gedcom());
  const std::string old = std::string(82, '1');
  write_file("LNACLE.DB1", old);
  ImportResult refused = import("family.ged");
  EXPECT_EQ(refused.outcome, ImportOutcome::kDatabaseExists);
  EXPECT_EQ(refused.message,
            "LNACLE.DB1 already holds a database; it is left as it is");
  EXPECT_EQ(read_file("LNACLE.DB1"), old);

  EXPECT_EQ(import("family.ged", true).outcome, ImportOutcome::kImported);
  EXPECT_EQ(read_file("LNACLE.DB1").size(), 22u * 82u);
}

TEST_F(ImportTest, ReplacesTheEmptyFilesTheChartsLeaveWithoutAsking) {
  write_file("family.ged", sample_gedcom());
  write_file("LNACLE.DB1", "");
  write_file("LNACLE.DB2", "");
  EXPECT_EQ(import("family.ged").outcome, ImportOutcome::kImported);
}

TEST_F(ImportTest, AFailedImportLeavesTheOldDatabase) {
  const std::string old1 = std::string(82, '1');
  const std::string old2 = "Old place           ";
  write_file("LNACLE.DB1", old1);
  write_file("LNACLE.DB2", old2);
  write_file("bad.ged", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n2 NAME x\n");
  write_file("family.ged", sample_gedcom());

  ImportResult malformed = import("bad.ged", true, "", true);
  EXPECT_EQ(malformed.outcome, ImportOutcome::kMalformed);
  EXPECT_EQ(malformed.message,
            "bad.ged, line 4: level 2 follows a line of level 0");

  ImportResult unreadable = import("missing.ged", true);
  EXPECT_EQ(unreadable.outcome, ImportOutcome::kUnreadable);
  EXPECT_EQ(unreadable.message, "missing.ged: No such file or directory");

  // An endless input is refused once it passes the size limit.
  ImportOptions endless;
  endless.gedcom_path = "/dev/zero";
  endless.replace = true;
  endless.max_bytes = 4 << 20;
  ImportResult zeros = import_gedcom(endless);
  EXPECT_EQ(zeros.outcome, ImportOutcome::kUnreadable);
  EXPECT_EQ(zeros.message, "/dev/zero: too large to import (more than 4 MiB)");

  write_file("empty.ged", "0 HEAD\n0 TRLR\n");
  EXPECT_EQ(import("empty.ged", true).outcome, ImportOutcome::kNoIndividuals);

  write_file("text.txt", "Dear diary,\n");
  ImportResult not_gedcom = import("text.txt", true);
  EXPECT_EQ(not_gedcom.message,
            "text.txt, line 1: the line does not begin with a level number");

  // The place file cannot be replaced: the individuals file is put back.
  std::filesystem::remove("LNACLE.DB2");
  std::filesystem::create_directory("LNACLE.DB2");
  write_file("LNACLE.DB2/keep", "x");
  ImportResult blocked = import("family.ged", true);
  EXPECT_EQ(blocked.outcome, ImportOutcome::kWriteFailed);
  EXPECT_EQ(blocked.message.substr(0, 12), "LNACLE.DB2: ");

  EXPECT_EQ(read_file("LNACLE.DB1"), old1);
  EXPECT_EQ(folder_files(),
            (std::set<std::string>{"LNACLE.DB1", "LNACLE.DB2", "bad.ged",
                                   "empty.ged", "family.ged", "text.txt"}));
}

TEST_F(ImportTest, PassesOverBadLinesAndSaysWhere) {
  const std::string couple =
      "0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Kos/\n1 SEX M\n1 FAMS @F1@\n"
      "0 @I2@ INDI\n1 NAME Ewa /Kos/\n1 SEX F\n1 FAMS @F1@\n"
      "1 NOTE Born in the old house\nby the mill, as Gran said\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n3 NOTE by hand\n"
      "4 CONT more\n2 DATE 1920\n0 TRLR\n";
  write_file("faults.ged", couple);
  ImportResult result = import("faults.ged");
  ASSERT_EQ(result.outcome, ImportOutcome::kImported) << result.message;
  std::vector<std::string> records = split_records(read_file("LNACLE.DB1"));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].substr(10, 3), "002");
  EXPECT_EQ(records[0].substr(29, 9), "     1920");
  std::vector<std::string> lines = summary_lines(result.summary);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5],
            "Left out: 2 lines that could not be read and 1 line under them");
  EXPECT_EQ(lines[6], "  (lines 11, 16).");

  // Many bad lines: the first five are named.
  std::string many = "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lis/\n";
  for (int i = 0; i < 7; ++i) many += "stray text\n";
  write_file("many.ged", many + "0 TRLR\n");
  ImportResult stray = import("many.ged", true);
  ASSERT_EQ(stray.outcome, ImportOutcome::kImported) << stray.message;
  EXPECT_EQ(summary_lines(stray.summary).back(), "  (lines 4, 5, 6, 7, 8...).");

  ImportResult strict = import("faults.ged", true, "", true);
  EXPECT_EQ(strict.outcome, ImportOutcome::kMalformed);
  EXPECT_EQ(strict.message,
            "faults.ged, line 11: the line does not begin with a level number");
}

TEST_F(ImportTest, SaysWhichFamiliesItMadeFromTheirMembers) {
  write_file("nofam.ged",
             "0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Kos/\n1 SEX M\n1 FAMS @F9@\n"
             "0 @I2@ INDI\n1 NAME Ewa /Kos/\n1 SEX F\n1 FAMS @F9@\n"
             "0 TRLR\n");
  ImportResult result = import("nofam.ged");
  ASSERT_EQ(result.outcome, ImportOutcome::kImported) << result.message;
  std::vector<std::string> records = split_records(read_file("LNACLE.DB1"));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].substr(10, 3), "002");
  EXPECT_EQ(summary_lines(result.summary).back(),
            "Made from their members' links: 1 family the file names but "
            "holds no record of.");
}

// Files that are no GEDCOM at all, and short ones that must be converted,
// are refused with what is wrong with them.
TEST_F(ImportTest, RefusesWhatIsNotGedcom) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"text", "Dear diary,\n0 HEAD\n",
       "in.ged, line 1: the line does not begin with a level number"},
      {"binary", std::string("0 HEAD\n1 \x7f\x00\x01 x\n", 13),
       "in.ged, line 2: a zero byte: this is not a GEDCOM text file"},
      {"UTF-16 of one character", "\xFF\xFE" + utf16("x", false),
       "in.ged, line 1: the line does not begin with a level number"},
      {"short code page 1252", "\xE9t\xE9",
       "in.ged, line 1: the line does not begin with a level number"},
      {"short ANSEL", "0 HEAD\n1 CHAR ANSEL\n", "in.ged holds no individuals"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("in.ged", c.bytes);
    ImportResult result = import("in.ged", true);
    EXPECT_NE(result.outcome, ImportOutcome::kImported);
    EXPECT_EQ(result.message, c.message);
    EXPECT_FALSE(std::filesystem::exists("LNACLE.DB1"));
  }
}

TEST_F(ImportTest, AFifoNobodyWritesToIsReadAsEmptyNotWaitedOn) {
  ASSERT_EQ(mkfifo("in.ged", 0600), 0);
  ImportResult result = import("in.ged", true);
  EXPECT_NE(result.outcome, ImportOutcome::kImported);
  EXPECT_FALSE(std::filesystem::exists("LNACLE.DB1"));
}

// The command and the menu read the file step by step before finishing;
// the summary must come out as it does when all is done at once.
TEST_F(ImportTest, CountsWhatWasPassedOverOnceHoweverTheStepsAreTaken) {
  write_file("links.ged",
             "0 HEAD\n0 @I1@ INDI\n1 FAMS @F1@\n1 FAMC @F9@\n"
             "0 @I1@ INDI\n0 @I3@ INDI\n1 SEX M\n1 FAMS @F1@\n"
             "0 @I4@ INDI\n1 SEX M\n1 FAMS @F1@\n"
             "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 CHIL @X@\n0 TRLR\n");
  ImportJob job;
  job.options.gedcom_path = "links.ged";
  ASSERT_TRUE(begin_import(job));
  while (continue_import(job)) {
  }
  const ImportResult& stepped = finish_import(job);
  ASSERT_EQ(stepped.outcome, ImportOutcome::kImported) << stepped.message;
  ImportResult whole = import("links.ged", true);
  const ImportSummary* summaries[] = {&stepped.summary, &whole.summary};
  for (const ImportSummary* s : summaries) {
    EXPECT_EQ(s->missing_references, 2);
    EXPECT_EQ(s->conflicting_links, 1);
    EXPECT_EQ(s->duplicate_xrefs, 1);
  }
}

TEST_F(ImportTest, TheRootIsFoundWithoutRegardToCaseOrAccents) {
  write_file("big.ged", "0 HEAD\n" + ladder_gedcom(400) +
                            "0 @Z1@ INDI\n1 NAME Anna /Müller/\n"
                            "0 @Z2@ INDI\n1 NAME Jan /Zieliński/\n0 TRLR\n");
  struct Case {
    const char* root;
    ImportOutcome outcome;
    const char* xref;
  } cases[] = {
      {"MULLER", ImportOutcome::kImported, "@Z1@"},
      {"müller, anna", ImportOutcome::kImported, "@Z1@"},
      {"Zielinski", ImportOutcome::kImported, "@Z2@"},
      {"ZIELIŃSKI, JAN", ImportOutcome::kImported, "@Z2@"},
      {"ladder, a25", ImportOutcome::kRootAmbiguous, ""},  // A25, A250 ...
      {"Kowalski", ImportOutcome::kRootNotFound, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    ImportResult result = import("big.ged", true, c.root);
    ASSERT_EQ(result.outcome, c.outcome) << result.message;
    if (c.outcome == ImportOutcome::kImported) {
      EXPECT_EQ(result.summary.root_xref, c.xref);
    }
    if (c.outcome == ImportOutcome::kRootAmbiguous) {
      EXPECT_EQ(result.candidates.size(), 11u);
    }
  }
}

TEST_F(ImportTest, CentresALargeFileOnTheChosenRoot) {
  write_file("big.ged", "0 HEAD\n" + ladder_gedcom(500) + "0 TRLR\n");
  struct Case {
    const char* root;
    const char* xref;
    const char* name;
  };
  const Case cases[] = {
      {"", "@A-1@", "Ladder, A-1"},
      {"@A250@", "@A250@", "Ladder, A250"},
      {"W17", "@W17@", "Ladder, W17"},
      {"ladder, b499", "@B499@", "Ladder, B499"},
      {"A333 LADDER", "@A333@", "Ladder, A333"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    ImportResult result = import("big.ged", true, c.root);
    ASSERT_EQ(result.outcome, ImportOutcome::kImported) << result.message;
    EXPECT_EQ(result.summary.root_xref, c.xref);
    EXPECT_EQ(result.summary.root_name, c.name);
    EXPECT_EQ(result.summary.left_out, 502);
    std::vector<std::string> records = split_records(read_file("LNACLE.DB1"));
    EXPECT_EQ(records.size(), 999u);
    EXPECT_EQ(database_faults(records), std::vector<std::string>{});
  }
  std::vector<std::string> lines =
      summary_lines(import("big.ged", true, "A250").summary);
  EXPECT_EQ(lines[2],
            "  the chart view holds 999 of them, around Ladder, A250 (A250):");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()),
            (std::vector<std::string>{
                "Not in the view: 502 individuals beyond the 999-record limit.",
                "Kept first the direct line of Ladder, A250 (@A250@),",
                "  the individual asked for:",
                "  ancestors: 11 generations (22), 480 more in older "
                "generations;",
                "  descendants: 249 generations (498), all the file holds;",
                "then 249 of their partners, 229 further kin nearest first, 0 "
                "others.",
            }));

  // The first individual has no relatives: the default root is the one
  // with the largest direct line, and the summary says why.
  write_file("loner.ged", "0 HEAD\n0 @X@ INDI\n1 NAME Lone /Wolf/\n" +
                              ladder_gedcom(500) + "0 TRLR\n");
  ImportResult loner = import("loner.ged", true);
  ASSERT_EQ(loner.outcome, ImportOutcome::kImported) << loner.message;
  EXPECT_EQ(loner.summary.root_xref, "@A-1@");
  lines = summary_lines(loner.summary);
  ASSERT_GE(lines.size(), 11u);
  EXPECT_EQ(lines[6], "Kept first the direct line of Ladder, A-1 (@A-1@),");
  EXPECT_EQ(lines[7],
            "  the individual with the largest direct line in the file:");
  EXPECT_EQ(lines[9], "  descendants: 499 generations (998), more left out;");
  // The import chose: the summary says how to choose another.
  EXPECT_EQ(lines[11],
            "Another individual's line is kept with --root NAME or --root "
            "@ID@.");
  // When the search for it stopped at its limit, the summary says so.
  ImportSummary found = loner.summary;
  found.root_choice = RootChoice::kLargestLineFound;
  EXPECT_EQ(summary_lines(found)[7],
            "  the largest direct line found (not every line could be "
            "measured):");

  // No one has relatives: the file's order, and nothing said of kin.
  std::string strangers = "0 HEAD\n";
  for (int i = 0; i < 1200; ++i) {
    strangers += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Stranger\n";
  }
  write_file("strangers.ged", strangers + "0 TRLR\n");
  lines = summary_lines(import("strangers.ged", true).summary);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()),
            (std::vector<std::string>{
                "Not in the view: 201 individuals beyond the 999-record limit.",
                "No individual of the file has relatives: the first 999",
                "  in the file's order were kept.",
            }));

  // Couples only: no one has a direct line, and the first with a partner
  // is the root.
  std::string couples = "0 HEAD\n0 @S@ INDI\n1 NAME Single\n";
  for (int i = 0; i < 600; ++i) {
    const std::string n = std::to_string(i);
    couples += "0 @H" + n + "@ INDI\n1 NAME Husband" + n + "\n1 FAMS @F" + n +
               "@\n0 @W" + n + "@ INDI\n1 NAME Wife" + n + "\n1 SEX F\n" +
               "0 @F" + n + "@ FAM\n1 HUSB @H" + n + "@\n1 WIFE @W" + n + "@\n";
  }
  write_file("couples.ged", couples + "0 TRLR\n");
  ImportResult paired = import("couples.ged", true);
  ASSERT_EQ(paired.outcome, ImportOutcome::kImported) << paired.message;
  EXPECT_EQ(paired.summary.root_xref, "@H0@");
  lines = summary_lines(paired.summary);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[7],
            "  the first with relatives (no one in the file has parents or "
            "children):");

  ImportResult nobody = import("big.ged", true, "Nobody");
  EXPECT_EQ(nobody.outcome, ImportOutcome::kRootNotFound);
  EXPECT_EQ(nobody.message, "no individual of big.ged is Nobody");
}

// A text in several names picks no one, however large or small the file:
// the refusal lists them, with the identifiers that do pick one.
TEST_F(ImportTest, RefusesARootThatSeveralNamesContainAndListsThem) {
  write_file("big.ged",
             "0 HEAD\n"
             "0 @X1@ INDI\n1 NAME Ann /Ladder/\n1 BIRT\n2 DATE 3 MAR 1901\n"
             "1 DEAT\n2 DATE ABT 1970\n"
             "0 @X2@ INDI\n1 NAME Annabel Rose /Ladderley/\n"
             "1 DEAT\n2 DATE in the war\n"
             "0 @X3@ INDI\n1 NAME Joanna /Ladd/\n" +
                 ladder_gedcom(500) + "0 TRLR\n");
  write_file("small.ged",
             "0 HEAD\n0 @A@ INDI\n1 NAME Ann /Ash/\n"
             "0 @B@ INDI\n1 NAME Ann /Ashby/\n0 TRLR\n");
  write_file("LNACLE.DB1", std::string(82, '1'));
  ImportResult several = import("big.ged", true, "ANN");
  EXPECT_EQ(several.outcome, ImportOutcome::kRootAmbiguous);
  EXPECT_EQ(several.message,
            "3 individuals match \"ANN\"; give one by identifier:");
  // Dates as the records give them, or as the file does when unreadable.
  EXPECT_EQ(several.candidates,
            (std::vector<std::string>{
                "  @X1@  Ladder, Ann              b. 3Mar1901  d. abt. 1970",
                "  @X2@  Ladderley, Annabel Rose  d. in the war",
                "  @X3@  Ladd, Joanna",
            }));
  ImportResult whole = import("small.ged", true, "Ann Ash");
  EXPECT_EQ(whole.outcome, ImportOutcome::kRootAmbiguous);
  EXPECT_EQ(whole.candidates,
            (std::vector<std::string>{"  @A@  Ash, Ann", "  @B@  Ashby, Ann"}));
  EXPECT_EQ(read_file("LNACLE.DB1"), std::string(82, '1'));

  // An identifier, or a text one name holds, still picks.
  for (const char* root : {"@X2@", "X3", "joanna"}) {
    SCOPED_TRACE(root);
    ImportResult one = import("big.ged", true, root);
    ASSERT_EQ(one.outcome, ImportOutcome::kImported) << one.message;
    EXPECT_EQ(one.summary.root_choice, RootChoice::kAsked);
  }
}

// One copy of an invented tree as a genealogy program writes it: sources,
// notes, and every individual with a birth, christening, death and burial
// (dates, places, citations, notes), renumbered by COPY. Family f has three
// children; the husband of family f > 0 is a child of family (f - 1) / 2.
std::string invented_tree(int copy) {
  const std::string c = "@C" + std::to_string(copy);
  const int families = 30;
  auto person = [&](const std::string& id) { return c + "I" + id + "@"; };
  auto family = [&](int f) { return c + "F" + std::to_string(f) + "@"; };
  std::string g = "0 " + c +
                  "S1@ SOUR\n1 TITL Register of the parish\n"
                  "1 AUTH The vicar\n1 PUBL Kept in the vestry\n"
                  "0 " +
                  c + "S2@ SOUR\n1 TITL Census of the county\n";
  auto individual = [&](const std::string& id, char sex, int year, int famc,
                        int fams) {
    const std::string y = std::to_string(year);
    g += "0 " + person(id) + " INDI\n1 NAME Given" + id + " /Thornby/\n" +
         "2 GIVN Given" + id + "\n2 SURN Thornby\n1 SEX " + sex + "\n" +
         "1 BIRT\n2 DATE " + std::to_string(1 + year % 28) + " MAR " + y +
         "\n2 PLAC Hexley, Wendshire, England\n2 SOUR " + c + "S1@\n" +
         "3 PAGE folio " + id + "\n3 QUAY 2\n2 NOTE Born at the mill\n" +
         "3 CONT house, as the register says.\n" + "1 CHR\n2 DATE " +
         std::to_string(1 + (year + 3) % 28) + " APR " + y +
         "\n2 PLAC St Ebba, Hexley\n" + "1 DEAT\n2 DATE ABT " +
         std::to_string(year + 60) + "\n2 PLAC Ormsby Marsh\n2 SOUR " + c +
         "S2@\n" + "1 BURI\n2 DATE " + std::to_string(year + 61) +
         "\n2 PLAC Ormsby churchyard\n";
    if (famc >= 0) g += "1 FAMC " + family(famc) + "\n";
    if (fams >= 0) g += "1 FAMS " + family(fams) + "\n";
    g += "1 NOTE " + c + "N" + id + "@\n";
    g += "0 " + c + "N" + id + "@ NOTE Told by a granddaughter of Given" + id +
         "\n1 CONC , who had it from her own mother\n1 CONT and wrote it "
         "down.\n";
  };
  auto child = [](int f, int k) {
    return "K" + std::to_string(f) + "_" + std::to_string(k);
  };
  individual("H0", 'M', 1700, -1, 0);
  for (int f = 0; f < families; ++f) {
    const int year = 1700 + 25 * (1 + f / 2);
    individual("W" + std::to_string(f), 'F', year - 22, -1, f);
    for (int k = 0; k < 3; ++k) {
      const int married = 2 * f + 1 + k;
      individual(child(f, k), k == 2 ? 'F' : 'M', year + 2 * k, f,
                 k < 2 && married < families ? married : -1);
    }
  }
  for (int f = 0; f < families; ++f) {
    const std::string husband = f == 0 ? "H0" : child((f - 1) / 2, (f - 1) % 2);
    g += "0 " + family(f) + " FAM\n1 HUSB " + person(husband) + "\n1 WIFE " +
         person("W" + std::to_string(f)) + "\n";
    for (int k = 0; k < 3; ++k) g += "1 CHIL " + person(child(f, k)) + "\n";
    g += "1 MARR\n2 DATE " + std::to_string(1720 + 25 * (f / 2)) +
         "\n2 PLAC St Ebba, Hexley\n2 SOUR " + c + "S1@\n3 PAGE banns\n";
  }
  return g;
}

// The crash and loss this guards against came only from files of 16 MiB or
// more, where room is made for the rest of the file once the first 4 MiB
// part is read: so the file is that large, and it is read in those parts.
TEST_F(ImportTest, ImportsAFileOfManyMegabytesWithEventsOpenBetweenParts) {
  const std::size_t size = std::size_t{17} << 20;
  std::string body;
  int copies = 0;
  while (body.size() < size) body += invented_tree(copies++);
  const ImportOptions defaults;
  // A part ends with the line whose next line reaches past the part's
  // bytes: the header is made as long as puts a birth's date line there,
  // leaving the birth open between the first two parts.
  const std::string head = "0 HEAD\n1 CHAR UTF-8\n1 NOTE \n";
  const std::size_t part = defaults.part_bytes;
  const std::size_t date =
      body.find("1 BIRT\n2 DATE", part - head.size() - 1000) + 7;
  std::string file = head.substr(0, head.size() - 1) +
                     std::string(part - head.size() - date - 1, 'x') + "\n" +
                     body + "0 TRLR\n";
  {
    GedcomParse first(file);
    std::string error;
    ASSERT_EQ(parse_gedcom_some(first, part, error), ParseStatus::kMore);
    ASSERT_EQ(first.open_event_of, GedcomParse::EventOf::kBirth);
  }
  write_file("large.ged", file);
  file.clear();

  ImportJob job;
  job.options.gedcom_path = "large.ged";
  ASSERT_TRUE(begin_import(job));
  int parts = 1;
  while (continue_import(job)) ++parts;
  EXPECT_GE(parts, 5);
  ASSERT_FALSE(job.done) << job.result.message;
  // Every copy holds what the first does, event for event.
  const GedcomModel& m = job.parse->model;
  const std::size_t people = m.individuals.size() / copies;
  const std::size_t families = m.families.size() / copies;
  ASSERT_EQ(m.individuals.size(), people * copies);
  ASSERT_EQ(m.families.size(), families * copies);
  auto same = [](const GedcomEvent& a, const GedcomEvent& b) {
    return a.date == b.date && a.place == b.place && !a.date.empty() &&
           !a.place.empty();
  };
  long differ = 0;
  for (std::size_t i = 0; i < m.individuals.size(); ++i) {
    const GedcomIndividual& p = m.individuals[i];
    const GedcomIndividual& first = m.individuals[i % people];
    const StandInEvents& e = stand_ins_of(m, p);
    const StandInEvents& first_e = stand_ins_of(m, first);
    if (!same(p.birth, first.birth) || !same(p.death, first.death) ||
        !same(e.christening, first_e.christening) ||
        !same(e.burial, first_e.burial) || p.name_count != 1) {
      ++differ;
    }
  }
  for (std::size_t i = 0; i < m.families.size(); ++i) {
    if (!same(m.families[i].marriage, m.families[i % families].marriage)) {
      ++differ;
    }
  }
  EXPECT_EQ(differ, 0);

  const ImportResult& result = finish_import(job);
  ASSERT_EQ(result.outcome, ImportOutcome::kImported) << result.message;
  EXPECT_EQ(result.summary.file_individuals,
            static_cast<long>(people) * copies);
  EXPECT_EQ(result.summary.missing_references, 0);
  std::vector<std::string> records = split_records(read_file("LNACLE.DB1"));
  EXPECT_EQ(records.size(), 999u);
  EXPECT_EQ(database_faults(records), std::vector<std::string>{});
}

}  // namespace
}  // namespace lin
