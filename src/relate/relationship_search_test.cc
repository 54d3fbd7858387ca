/*
 * Runs the relationship search on one invented family and compares the report lines it leaves in
 * LNACLE.RPT. The family is laid out so that each stage of the search decides some case: a shared
 * ancestor first, then the spouses of the first individual and their parents, then those of the
 * second. Other tests cover the heading, values left in the ancestor tables by earlier charts,
 * people with two marriage records, and the notices that stop a run before a report starts.
 */
#include "relate/relationship_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "charts/ancestor_slots.h"
#include "console/keys.h"
#include "state.h"
#include "support/person_records.h"
#include "support/recording_platform.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// The father of slot k is in slot 2k and the mother in 2k + 1, so generation g fills slots 2^g to
// 2^(g+1) - 1. The cases sit on those edges: 64 and 127 bound generation 6, and 128 opens
// generation 7.
TEST(SlotGeneration, CountsTheGenerationsAboveSlotOne) {
  struct Case {
    int slot, generation;
  };
  const Case cases[] = {{1, 0},  {2, 1},  {3, 1},   {4, 2},   {7, 2},
                        {8, 3},  {15, 3}, {16, 4},  {31, 4},  {32, 5},
                        {63, 5}, {64, 6}, {127, 6}, {128, 7}, {2049, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(slot_generation(c.slot), c.generation);
  }
}

// Record numbers of the family. Records must follow each other from 1.
enum : int {
  // The numbering is implicit, so family() must list its records in this same order. Order also
  // carries meaning for second marriages: a further-marriage record belongs to the record directly
  // before it.
  kAdam = 1,  // grandfather
  kEve,       // grandmother
  kBob,       // father of Dan and Ed
  kCarol,     // their mother
  kDan,       // married to Iris
  kEd,        // married to his cousin Nora
  kFrank,     // Bob's brother
  kGina,      // Frank's wife
  kHal,       // Frank's son
  kIris,      // Dan's wife
  kJack,      // Iris's father
  kKen,       // Carol's son by Ken
  kKen2,      // Ken, Carol's first husband (not Bob)
  // Liz names Bob as her spouse but Bob's record names Carol, so this marriage can be followed
  // from Liz only.
  kLiz,       // married to Bob, mother of none of his children
  kNora,      // Frank's daughter, married to Ed
  kPat,       // Dan's child, sex not recorded
  kOldJack,   // Jack's father
  kLine0,     // start of a line of seven generations
  kLine1,
  kLine2,
  kLine3,
  kLine4,
  kLine5,
  kLine6,
  kLine7,
  // Sam's table holds Gus twice: in slot 4 through Fred, and in slot 12 through May and Xavier.
  kGus,     // collapsed pedigree: Gus is father and great-grandfather
  kFred,    // Gus's son
  kXavier,  // Gus's son
  kMay,     // Xavier's daughter, married to Fred
  kSam,     // Fred and May's son
  kTess,    // Gus's daughter
  kXan,     // a man married twice: first record, married to Anna
  kXan2,    // his further-marriage record, married to Beth
  kAnna,
  kBeth,
  kCora,  // Xan and Anna's daughter
  kCal,   // Xan and Beth's son, naming the further record
  // Must stay directly after Cal: only the differing name then keeps this marked record from
  // counting as Cal's.
  kOdd,   // marked as a further marriage, but not Cal's record
  kBert,  // Beth's father
};

// A record that gives no sex is expected to be named with the male words, as in "DAN is BOB's
// Son".
std::vector<PersonSpec> family() {
  auto line = [](int n, int father) {
    return PersonSpec{.number = n,
                      .father = father,
                      .name = "LINE " + std::to_string(n - kLine0)};
  };
  return {
      {.number = kAdam, .spouse = kEve, .name = "ADAM"},
      {.number = kEve, .sex = '2', .spouse = kAdam, .name = "EVE"},
      {.number = kBob,
       .father = kAdam,
       .mother = kEve,
       .spouse = kCarol,
       .name = "BOB"},
      {.number = kCarol, .sex = '2', .spouse = kBob, .name = "CAROL"},
      {.number = kDan,
       .father = kBob,
       .mother = kCarol,
       .spouse = kIris,
       .name = "DAN"},
      {.number = kEd,
       .father = kBob,
       .mother = kCarol,
       .spouse = kNora,
       .name = "ED"},
      {.number = kFrank,
       .father = kAdam,
       .mother = kEve,
       .spouse = kGina,
       .name = "FRANK"},
      {.number = kGina, .sex = '2', .spouse = kFrank, .name = "GINA"},
      {.number = kHal, .father = kFrank, .mother = kGina, .name = "HAL"},
      {.number = kIris,
       .sex = '2',
       .father = kJack,
       .spouse = kDan,
       .name = "IRIS"},
      {.number = kJack, .father = kOldJack, .name = "JACK"},
      {.number = kKen, .father = kKen2, .mother = kCarol, .name = "KEN"},
      {.number = kKen2, .name = "KEN SENIOR"},
      {.number = kLiz, .sex = '2', .spouse = kBob, .name = "LIZ"},
      {.number = kNora,
       .sex = '2',
       .father = kFrank,
       .mother = kGina,
       .spouse = kEd,
       .name = "NORA"},
      {.number = kPat,
       .sex = '0',
       .father = kDan,
       .mother = kIris,
       .name = "PAT"},
      {.number = kOldJack, .name = "OLD JACK"},
      line(kLine0, kLine1),
      line(kLine1, kLine2),
      line(kLine2, kLine3),
      line(kLine3, kLine4),
      line(kLine4, kLine5),
      line(kLine5, kLine6),
      line(kLine6, kLine7),
      line(kLine7, 0),
      {.number = kGus, .name = "GUS"},
      {.number = kFred, .father = kGus, .spouse = kMay, .name = "FRED"},
      {.number = kXavier, .father = kGus, .name = "XAVIER"},
      {.number = kMay,
       .sex = '2',
       .father = kXavier,
       .spouse = kFred,
       .name = "MAY"},
      {.number = kSam, .father = kFred, .mother = kMay, .name = "SAM"},
      {.number = kTess, .sex = '2', .father = kGus, .name = "TESS"},
      {.number = kXan, .spouse = kAnna, .name = "XAN"},
      {.number = kXan2,
       .spouse = kBeth,
       .marriage_sequence = '2',
       .name = "XAN"},
      {.number = kAnna, .sex = '2', .spouse = kXan, .name = "ANNA"},
      {.number = kBeth,
       .sex = '2',
       .father = kBert,
       .spouse = kXan2,
       .name = "BETH"},
      {.number = kCora,
       .sex = '2',
       .father = kXan,
       .mother = kAnna,
       .name = "CORA"},
      {.number = kCal, .father = kXan2, .mother = kBeth, .name = "CAL"},
      {.number = kOdd, .marriage_sequence = '2', .name = "ODD"},
      {.number = kBert, .name = "BERT"},
  };
}

struct RelationshipSearchTest : testing::Test {
  RelationshipSearchTest() {
    make_individuals_file(family());
    s.settings.report_file_on = "Y";
    s.report_file.open_append("LNACLE.RPT");
  }

  // Runs the search for FIRST and SECOND; the report lines after the
  // four-line heading.
  std::vector<std::string> run(int first, int second) {
    s.settings.selected_person = first;
    s.settings.second_person = second;
    // The report file grows with each run in a test, so the lines already there are counted first
    // and skipped afterwards together with the new heading.
    const std::size_t before = lines_of(read_file("LNACLE.RPT")).size();
    fake.keys({kEsc});
    relationship_search(s);
    std::vector<std::string> lines = lines_of(read_file("LNACLE.RPT"));
    EXPECT_EQ(fake.keys_left(), 0u);
    EXPECT_GE(lines.size(), before + 4);
    return {lines.begin() + static_cast<long>(before) + 4, lines.end()};
  }

  TempFolder folder;
  RecordingPlatform fake;
  State s{fake};
};

// A shared ancestor beats a marriage link: Ed and Nora are married, yet Adam in slot 4 of both
// tables gives (2, 2) and plain "First Cousin ". Tess and Sam meet at Gus in Sam's lowest slot, 4,
// giving (1, 2), "Aunt"; slot 12 would have given "Great-Aunt".
TEST_F(RelationshipSearchTest, NamesBothDirections) {
  struct Case {
    const char* what;
    int first, second;
    const char* line1;
    const char* line2;
  };
  // The in-law cases trace as follows. For Dan and Jack, Iris's father is listed with generation 1
  // and is Jack himself, so (1, 0) reads "Son-in-law". For Dan and Gina, Dan's in-laws lead
  // nowhere; Gina's include Frank's father Adam with generation 1, found in Dan's slot 4, so (2,
  // 1) reads "Nephew-in-law". For Dan and Iris the cell is (0, 0), which empties the suffix for
  // both lines.
  const Case cases[] = {
      {"father and son", kBob, kDan, "BOB is DAN's Father", "DAN is BOB's Son"},
      {"grandson and grandfather", kDan, kAdam, "DAN is ADAM's Grand Son",
       "ADAM is DAN's Grand Father"},
      {"full brothers", kDan, kEd, "DAN is ED's Brother",
       "ED is DAN's Brother"},
      {"half brothers through the mother", kDan, kKen, "DAN is KEN's Brother",
       "KEN is DAN's Brother"},
      {"first cousins", kDan, kHal, "DAN is HAL's First Cousin ",
       "HAL is DAN's First Cousin "},
      {"nephew and aunt by marriage", kDan, kGina,
       "DAN is GINA's Nephew-in-law", "GINA is DAN's Aunt-in-law"},
      {"spouses without a common ancestor", kDan, kIris,
       "DAN is IRIS's Husband", "IRIS is DAN's Wife"},
      {"son- and father-in-law", kDan, kJack, "DAN is JACK's Son-in-law",
       "JACK is DAN's Father-in-law"},
      {"the same, found through the second's spouse", kJack, kDan,
       "JACK is DAN's Father-in-law", "DAN is JACK's Son-in-law"},
      {"sister- and brother-in-law", kIris, kEd, "IRIS is ED's Sister-in-law",
       "ED is IRIS's Brother-in-law"},
      {"the spouse of a parent", kLiz, kDan, "LIZ is DAN's Mother-in-law",
       "DAN is LIZ's Son-in-law"},
      {"cousins who are married", kEd, kNora, "ED is NORA's First Cousin ",
       "NORA is ED's First Cousin "},
      {"six generations up", kLine0, kLine6,
       "LINE 0 is LINE 6's Great-Great-Great-Great-Grand Son",
       "LINE 6 is LINE 0's Great-Great-Great-Great-Grand Father"},
      {"an ancestor in several slots counts at the lowest", kTess, kSam,
       "TESS is SAM's Aunt", "SAM is TESS's Nephew"},
      {"a person of unknown sex gets neutral words", kDan, kPat,
       "DAN is PAT's Father", "PAT is DAN's Child"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.first, c.second),
              (std::vector<std::string>{c.line1, c.line2, " "}));
  }
}

TEST_F(RelationshipSearchTest, ReportsWhenNoLinkIsFound) {
  struct Case {
    const char* what;
    int first, second;
    const char* line;
  };
  // The in-law lists stop at the parents of a spouse. Old Jack is Iris's grandfather, so Dan's
  // list of Iris and Jack misses him. Iris's list holds Dan, Bob and Carol, none of them in Hal's
  // table, although Bob and Hal's father are brothers.
  const Case cases[] = {
      {"no parents and no spouses", kJack, kKen2,
       "JACK and KEN SENIOR are not related"},
      {"the grandparent of a spouse", kDan, kOldJack,
       "DAN and OLD JACK are not related"},
      {"the cousin of a spouse", kIris, kHal, "IRIS and HAL are not related"},
      {"seven generations up", kLine0, kLine7,
       "LINE 0 and LINE 7 are not related"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.first, c.second), (std::vector<std::string>{c.line, " "}));
  }
}

TEST_F(RelationshipSearchTest, ReportOpensWithTheFirstIndividualAndEndsClear) {
  s.settings.selected_person = kBob;
  s.settings.second_person = kDan;
  fake.keys({kEsc});
  relationship_search(s);
  std::vector<std::string> lines = lines_of(read_file("LNACLE.RPT"));
  // Four heading lines, two relation lines and the closing " " line. The title with the name added
  // has 20 characters, so it starts after (81 - 20) / 2 = 30 blanks.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], std::string(30, ' ') + "RELATIONSHIPS to BOB");
  EXPECT_EQ(lines[2], std::string(80, '='));
  EXPECT_EQ(lines[3], "");
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(row_text(s, r), std::string(80, ' '));
}

TEST_F(RelationshipSearchTest, LinesNameWithoutNumbersWhateverTheSettings) {
  s.settings.ids_on = "Y";
  s.settings.dates_on = "Y";
  s.settings.selected_person = kBob;
  s.settings.second_person = kDan;
  fake.keys({kEsc});
  relationship_search(s);
  // The whole file is read here instead of calling run, because the line of dates makes this
  // heading five lines long and run skips four.
  std::vector<std::string> lines = lines_of(read_file("LNACLE.RPT"));
  // The heading names the first individual with his number and dates.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[1], std::string(26, ' ') + "RELATIONSHIPS to BOB  (ID=3)");
  EXPECT_EQ(lines[2].substr(0, 31), std::string(28, ' ') + "(b.");
  EXPECT_EQ(lines[5], "BOB is DAN's Father");
  EXPECT_EQ(lines[6], "DAN is BOB's Son");
  EXPECT_EQ(lines[7], " ");
}

TEST_F(RelationshipSearchTest, SearchesOnlySlotsFilledByThisRun) {
  // An earlier chart left the first individual's number everywhere.
  s.slots.ancestor_table.fill(kJack);
  // With Jack in every slot of the second table, a search that read old values would find him as
  // an ancestor of Ken Senior.
  s.slots.second_ancestor_table.fill(kJack);
  EXPECT_EQ(
      run(kJack, kKen2),
      (std::vector<std::string>{"JACK and KEN SENIOR are not related", " "}));
  EXPECT_EQ(s.slots.ancestor_table[1], kJack);
  EXPECT_EQ(s.slots.ancestor_table[2], kOldJack);
  EXPECT_EQ(s.slots.ancestor_table[3], 0);
  for (int i = 128; i <= 256; ++i) EXPECT_EQ(s.slots.ancestor_table[i], 0);
  EXPECT_EQ(s.slots.second_ancestor_table[1], kKen2);
  for (int i = 2; i <= 127; ++i) EXPECT_EQ(s.slots.second_ancestor_table[i], 0);
  // Only the first table is cleared as a whole. Above slot 127 the second keeps its old values,
  // and the search does not look past the last slot it filled.
  EXPECT_EQ(s.slots.second_ancestor_table[128], kJack);
  EXPECT_EQ(s.slots.second_ancestor_table[2049], kJack);
}

TEST_F(RelationshipSearchTest, AllRecordsOfOneIndividualCountAsOne) {
  struct Case {
    const char* what;
    int first, second;
    std::vector<std::string> lines;
  };
  // Cal's father is given as the further record, but the table stores Xan's first record, so Cora
  // and Cal meet at slot 2 of both tables: (1, 1), sister and brother. Starting from Xan2 also
  // begins at the first record, which is how Anna is reached. For Bert, the list is Anna, Beth and
  // then Beth's father with generation 1, giving (1, 0), "Son-in-law".
  const Case cases[] = {
      {"half siblings through a second marriage",
       kCora,
       kCal,
       {"CORA is CAL's Sister", "CAL is CORA's Brother", " "}},
      {"the second spouse, from the first record",
       kXan,
       kBeth,
       {"XAN is BETH's Husband", "BETH is XAN's Wife", " "}},
      {"the second spouse, from the wife",
       kBeth,
       kXan,
       {"BETH is XAN's Wife", "XAN is BETH's Husband", " "}},
      {"the first spouse, from the further record",
       kXan2,
       kAnna,
       {"XAN is ANNA's Husband", "ANNA is XAN's Wife", " "}},
      {"the father of a child of the further marriage",
       kXan,
       kCal,
       {"XAN is CAL's Father", "CAL is XAN's Son", " "}},
      {"the father of the second spouse",
       kXan,
       kBert,
       {"XAN is BERT's Son-in-law", "BERT is XAN's Father-in-law", " "}},
      {"a stepmother through the further marriage",
       kBeth,
       kCora,
       {"BETH is CORA's Mother-in-law", "CORA is BETH's Daughter-in-law", " "}},
      {"a further-marriage mark under another name stands alone",
       kCal,
       kOdd,
       {"CAL and ODD are not related", " "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.first, c.second), c.lines);
  }
}

struct NoticeCase {
  const char* what;
  int first, second;
  std::string row25;
  std::string highlighted;  // the notice's reverse-video piece, if any
};

// Row 25's attributes: the highlighted piece and "[Esc]" in reverse video.
std::string notice_attrs(const NoticeCase& c) {
  std::string attrs(80, '.');
  if (!c.highlighted.empty()) {
    attrs.replace(c.row25.find(c.highlighted), c.highlighted.size(),
                  c.highlighted.size(), 'R');
  }
  // Each replacement is as long as what it covers, so the row stays 80 wide. In the SELECT notice,
  // offsets 4 to 9 and 39 to 43 become 'R'.
  attrs.replace(c.row25.find("[Esc]"), 5, 5, 'R');
  return attrs;
}

TEST_F(RelationshipSearchTest, NoticesDrawNoHeadingAndSendNothing) {
  const NoticeCase cases[] = {
      {"no second individual", kDan, 0,
       "Use SELECT option before RUN ... Press [Esc] to continue", "SELECT"},
      {"the same individual twice", kDan, kDan,
       "Same Individual for 1st and 2nd SELECT ... Press [Esc] to continue",
       ""},
      {"both records of one individual", kXan, kXan2,
       "Same Individual for 1st and 2nd SELECT ... Press [Esc] to continue",
       ""},
  };
  // With the printer on as well as the report file, output sent by mistake would show up in either
  // file checked below.
  s.settings.printer_on = "Y";
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.what);
    s.screen.clear_screen();
    s.screen.move_cursor(3, 1);
    s.screen.put_text("RELATIONS submenu");
    s.settings.selected_person = c.first;
    s.settings.second_person = c.second;
    // The "x" must be consumed without ending the notice; only Esc does that.
    fake.keys({"x", kEsc});
    // Dropping earlier frames ensures that the last one belongs to this case's notice.
    fake.frames.clear();
    relationship_search(s);
    EXPECT_EQ(fake.keys_left(), 0u);
    ASSERT_FALSE(fake.frames.empty());
    const Screen& waiting = fake.frames.back();
    EXPECT_EQ(row_text(waiting, 25),
              c.row25 + std::string(80 - c.row25.size(), ' '));
    EXPECT_EQ(row_attrs(waiting, 25), notice_attrs(c));
    // The notice may touch row 25 only: the submenu has to be there while it waits and after it
    // closes.
    EXPECT_EQ(row_text(waiting, 3).substr(0, 17), "RELATIONS submenu");
    EXPECT_EQ(row_text(s, 3).substr(0, 17), "RELATIONS submenu");
    EXPECT_EQ(row_text(s, 1), std::string(80, ' '));
    EXPECT_EQ(read_file("LNACLE.RPT"), "");
    EXPECT_FALSE(std::filesystem::exists("LNACLE.PRN"));
  }
}

}  // namespace
}  // namespace lin
