#include "select/browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "db/database.h"
#include "state.h"
#include "support/person_records.h"
#include "support/recording_platform.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

const std::string kSide = "\xb3";
const std::string kTopBorder = "\xda" + std::string(78, '\xc4') + "\xbf";
const std::string kBottomBorder = "\xc0" + std::string(78, '\xc4') + "\xd9";
const std::string kLegend =
    std::string(9, ' ') + "[\x18] - Up    [\x19] - Down    " +
    "[Space Bar] - Select    [Esc] - Quit" + std::string(9, ' ');
const std::string kBlank26(26, ' ');

std::string fit(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

// Row 9 of the box as it shows NAME, the sex letter and the two dates.
std::string name_row(const std::string& name, char sex, const std::string& born,
                     const std::string& died) {
  return kSide + "   Name: " + fit(name, 26) + "     Sex: " + sex +
         "        b." + fit(born, 9) + " d." + fit(died, 9) + " " + kSide;
}

std::string relative_row(const std::string& label, const std::string& name) {
  return kSide + " " + label + " " + fit(name, 26) + std::string(43, ' ') +
         kSide;
}

// What a screen shows in the box: the three-digit number, or the marker text.
std::string page(const Screen& screen) {
  std::string number = row_text(screen, 8).substr(75, 3);
  if (number != std::string(3, '\xc4')) return number;
  std::string marker = row_text(screen, 9).substr(10, 26);
  return marker.substr(
      marker.find_first_not_of('-'),
      marker.find_last_not_of('-') - marker.find_first_not_of('-') + 1);
}

PersonSpec person(int number, const std::string& name, char sex = '1') {
  PersonSpec p;
  p.number = number;
  p.sex = sex;
  p.name = name;
  return p;
}

// COUNT individuals named "Person k" except those listed in SMITHS.
std::vector<PersonSpec> family(int count, const std::vector<int>& smiths) {
  std::vector<PersonSpec> people;
  for (int k = 1; k <= count; ++k) {
    people.push_back(person(k, "Person " + std::to_string(k)));
  }
  for (int k : smiths) people[k - 1].name = "Smith, No " + std::to_string(k);
  return people;
}

struct BrowserTest : testing::Test {
  TempFolder folder;
  RecordingPlatform fake;
  State s{fake};

  void load(const std::vector<PersonSpec>& people) {
    make_individuals_file(people);
    load_database(s);
    ASSERT_EQ(s.people.person_count, static_cast<int>(people.size()));
  }
  std::vector<std::string> pages() const {
    std::vector<std::string> out;
    for (const Screen& screen : fake.wait_frames) out.push_back(page(screen));
    return out;
  }
};

TEST_F(BrowserTest, StepsRoundTheCircleOfMatchesAndMarkers) {
  load(family(20, {3, 9}));
  fake.keys({kDown, kDown, kDown, kDown, kUp, kUp, kUp, kUp, kEsc});
  EXPECT_EQ(browse_individuals(s, "Smith"), 0);
  const std::vector<std::string> expected = {
      "003", "009",         "BOTTOM OF DATA", "TOP OF DATA",
      "003", "TOP OF DATA", "BOTTOM OF DATA", "009",
      "003"};
  EXPECT_EQ(pages(), expected);
}

TEST_F(BrowserTest, FirstStopIsIndividualOneWhenItMatches) {
  load(family(5, {1, 5}));
  fake.keys({kUp, kUp, kUp, kSpace});
  EXPECT_EQ(browse_individuals(s, "Smith"), 5);
  const std::vector<std::string> expected = {"001", "TOP OF DATA",
                                             "BOTTOM OF DATA", "005"};
  EXPECT_EQ(pages(), expected);
}

TEST_F(BrowserTest, NoMatchShowsOnlyTheMarkers) {
  load(family(5, {}));
  fake.keys({kDown, kDown, kUp, kSpace});
  EXPECT_EQ(browse_individuals(s, "Smith"), 0);
  const std::vector<std::string> expected = {"BOTTOM OF DATA", "TOP OF DATA",
                                             "BOTTOM OF DATA", "TOP OF DATA"};
  EXPECT_EQ(pages(), expected);
}

TEST_F(BrowserTest, MatchingIsACaseSensitiveSubstring) {
  std::vector<PersonSpec> people = family(6, {});
  people[1].name = "SMITH, ANN";
  people[2].name = "Goldsmith, Eve";
  people[3].name = "Arrowsmith";
  people[4].name = "Smithers";
  load(people);
  fake.keys({kDown, kDown, kDown, kEsc});
  browse_individuals(s, "smith");
  const std::vector<std::string> expected = {"003", "004", "BOTTOM OF DATA",
                                             "TOP OF DATA"};
  EXPECT_EQ(pages(), expected);
}

TEST_F(BrowserTest, StartsFromTheGivenIndividualWithEveryoneMatchingEmpty) {
  load(family(20, {}));
  fake.keys({kDown, kUp, kUp, kSpace});
  EXPECT_EQ(browse_individuals(s, "", 20), 19);
  const std::vector<std::string> expected = {"020", "BOTTOM OF DATA", "020",
                                             "019"};
  EXPECT_EQ(pages(), expected);
}

TEST_F(BrowserTest, OtherKeysAreReadAndDropped) {
  load(family(20, {3, 9}));
  fake.keys({kEnter, kLeft, kRight, "a", kBackspace, kHome, kSpace});
  EXPECT_EQ(browse_individuals(s, "Smith"), 3);
  EXPECT_EQ(fake.wait_frames.size(), 7u);
  for (const std::string& p : pages()) EXPECT_EQ(p, "003");
}

TEST_F(BrowserTest, PageShowsTheRecordAndTheRelativesNames) {
  std::vector<PersonSpec> people = family(42, {});
  people[4].name = "BROWN, ANN";
  people[6].name = "JONES, MARY ANN ELIZABETHX";  // all 26 characters
  people[41] = person(42, "SMITH   JOHN", '1');
  people[41].mother = 5;
  people[41].spouse = 7;
  people[41].birth_date = "01JAN1900";
  people[41].death_date = "15MAR1970";
  people[8] = person(9, "SMITH, EVE", '2');
  people[8].spouse = 42;
  load(people);
  fake.keys({kDown, kSpace});
  EXPECT_EQ(browse_individuals(s, "SMITH"), 42);

  ASSERT_EQ(fake.wait_frames.size(), 2u);
  const Screen& first = fake.wait_frames[0];
  EXPECT_EQ(row_text(first, 8), kTopBorder.substr(0, 75) + "009\xc4\xbf");
  EXPECT_EQ(row_text(first, 9), name_row("SMITH, EVE", 'F', "", ""));
  // The table holds a name only up to its first run of three blanks.
  EXPECT_EQ(row_text(first, 10), relative_row("Spouse:", "SMITH"));
  EXPECT_EQ(row_text(first, 11), relative_row("Father:", ""));
  EXPECT_EQ(row_text(first, 12), relative_row("Mother:", ""));
  EXPECT_EQ(row_text(first, 13), kBottomBorder);
  EXPECT_EQ(row_text(first, 25), kLegend);

  // The next page is written over the previous one.
  const Screen& second = fake.wait_frames[1];
  EXPECT_EQ(row_text(second, 8), kTopBorder.substr(0, 75) + "042\xc4\xbf");
  EXPECT_EQ(row_text(second, 9),
            name_row("SMITH   JOHN", 'M', "01JAN1900", "15MAR1970"));
  EXPECT_EQ(row_text(second, 10),
            relative_row("Spouse:", "JONES, MARY ANN ELIZABETHX"));
  EXPECT_EQ(row_text(second, 11), relative_row("Father:", kBlank26));
  EXPECT_EQ(row_text(second, 12), relative_row("Mother:", "BROWN, ANN"));
  EXPECT_EQ(row_text(second, 13), kBottomBorder);
  EXPECT_EQ(row_text(second, 25), kLegend);
  for (int row = 8; row <= 13; ++row) {
    EXPECT_EQ(row_attrs(second, row), std::string(80, '.'));
  }
}

TEST_F(BrowserTest, SexCodeShowsAsLetterOrBlank) {
  struct Case {
    char code;
    char letter;
  };
  const Case cases[] = {{'1', 'M'}, {'2', 'F'}, {' ', ' '}, {'1', 'M'},
                        {'3', ' '}, {'2', 'F'}, {'0', ' '}};
  std::vector<PersonSpec> people;
  for (int k = 1; k <= 7; ++k) {
    people.push_back(person(k, "Smith", cases[k - 1].code));
  }
  load(people);
  for (int k = 1; k < 7; ++k) fake.keys({kDown});
  fake.keys({kEsc});
  browse_individuals(s, "Smith");
  ASSERT_EQ(fake.wait_frames.size(), 7u);
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(row_text(fake.wait_frames[k - 1], 9)[46], cases[k - 1].letter);
  }
}

TEST_F(BrowserTest, NumbersShowAsThreeDigits) {
  std::vector<PersonSpec> people = family(999, {7, 999});
  load(people);
  fake.keys({kDown, kEsc});
  browse_individuals(s, "Smith");
  const std::vector<std::string> expected = {"007", "999"};
  EXPECT_EQ(pages(), expected);
}

TEST_F(BrowserTest, MarkerPageBlanksEveryValueArea) {
  std::vector<PersonSpec> people = family(3, {});
  people[0] = person(1, "Smith, Jane Elizabeth Anne", '2');
  people[0].father = 2;
  people[0].mother = 3;
  people[0].spouse = 2;
  people[0].birth_date = "01JAN1900";
  people[0].death_date = "15MAR1970";
  load(people);
  fake.keys({kDown, kDown, kEsc});
  browse_individuals(s, "Smith");
  ASSERT_EQ(fake.wait_frames.size(), 3u);
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    const Screen& marker = fake.wait_frames[n];
    const std::string text =
        n == 1 ? "------BOTTOM OF DATA------" : "-------TOP OF DATA--------";
    EXPECT_EQ(row_text(marker, 8), kTopBorder);
    EXPECT_EQ(row_text(marker, 9), name_row(text, ' ', "", ""));
    EXPECT_EQ(row_text(marker, 10), relative_row("Spouse:", ""));
    EXPECT_EQ(row_text(marker, 11), relative_row("Father:", ""));
    EXPECT_EQ(row_text(marker, 12), relative_row("Mother:", ""));
    EXPECT_EQ(row_text(marker, 13), kBottomBorder);
    EXPECT_EQ(row_text(marker, 14), std::string(80, ' '));
  }
}

TEST_F(BrowserTest, SpaceChoosesAndLeavesTheBox) {
  load(family(20, {3, 9}));
  fake.keys({kDown, kSpace});
  EXPECT_EQ(browse_individuals(s, "Smith"), 9);
  EXPECT_EQ(page(s.screen), "009");
  EXPECT_EQ(row_text(s, 9).substr(10, 26), fit("Smith, No 9", 26));
  EXPECT_EQ(row_text(s, 13), kBottomBorder);
  EXPECT_EQ(row_text(s, 25), std::string(80, ' '));
}

TEST_F(BrowserTest, SpaceOnAMarkerChoosesNobody) {
  load(family(20, {3, 9}));
  for (const auto& keys : {std::vector<std::string>{kUp, kSpace},
                           std::vector<std::string>{kDown, kDown, kSpace}}) {
    for (const auto& key : keys) fake.keys({key});
    EXPECT_EQ(browse_individuals(s, "Smith"), 0);
    EXPECT_EQ(row_text(s, 8), kTopBorder);
    EXPECT_EQ(row_text(s, 13), kBottomBorder);
    EXPECT_EQ(row_text(s, 25), std::string(80, ' '));
  }
}

TEST_F(BrowserTest, EscBlanksRows8To14AndTheLegend) {
  load(family(20, {3, 9}));
  for (int row : {7, 14, 15}) {
    s.screen.move_cursor(row, 1);
    s.screen.put_text(std::string(80, '#'));
  }
  fake.keys({kDown, kEsc});
  EXPECT_EQ(browse_individuals(s, "Smith"), 0);
  EXPECT_EQ(row_text(s, 7), std::string(80, '#'));
  for (int row = 8; row <= 14; ++row) {
    EXPECT_EQ(row_text(s, row), std::string(80, ' ')) << row;
  }
  EXPECT_EQ(row_text(s, 15), std::string(80, '#'));
  EXPECT_EQ(row_text(s, 25), std::string(80, ' '));
}

TEST_F(BrowserTest, DamagedRecordsStayInsideTheBox) {
  std::vector<PersonSpec> people = family(3, {});
  people[0].father = 999;  // no such individual
  people[0].spouse = 1;
  make_individuals_file(people);
  // Record 2: a name of zero bytes, no sex code, a date of bytes 255.
  patch_bytes("LNACLE.DB1", 2, 57, std::string(26, '\0'));
  patch_bytes("LNACLE.DB1", 2, 4, std::string(1, '\0'));
  patch_bytes("LNACLE.DB1", 2, 39, std::string(9, '\xff'));
  // Record 3 ends four bytes into its name.
  std::string bytes = read_file("LNACLE.DB1");
  write_file("LNACLE.DB1", bytes.substr(0, 2 * 82 + 60));
  load_database(s);
  ASSERT_EQ(s.people.person_count, 3);
  for (int row = 1; row <= 24; ++row) {
    if (row >= 8 && row <= 13) continue;
    s.screen.move_cursor(row, 1);
    s.screen.put_text(std::string(80, '#'));
  }
  const Screen before = s.screen;

  fake.keys({kDown, kDown, kDown, kDown, kDown, kEsc});
  EXPECT_EQ(browse_individuals(s, "", 1), 0);
  const std::vector<std::string> expected = {
      "001", "002", "003", "BOTTOM OF DATA", "TOP OF DATA", "001"};
  EXPECT_EQ(pages(), expected);
  for (const Screen& shown : fake.wait_frames) {
    for (int row = 1; row <= 24; ++row) {
      if (row >= 8 && row <= 13) continue;
      EXPECT_EQ(row_text(shown, row), row_text(before, row)) << row;
    }
    EXPECT_EQ(row_text(shown, 8).substr(0, 75), kTopBorder.substr(0, 75));
    for (int row = 9; row <= 12; ++row) {
      EXPECT_EQ(row_text(shown, row).front(), kSide[0]) << row;
      EXPECT_EQ(row_text(shown, row).back(), kSide[0]) << row;
    }
    EXPECT_EQ(row_text(shown, 13), kBottomBorder);
    EXPECT_EQ(row_text(shown, 25), kLegend);
  }
  EXPECT_EQ(row_text(fake.wait_frames[0], 10),
            relative_row("Spouse:", "Person 1"));
  EXPECT_EQ(row_text(fake.wait_frames[0], 11), relative_row("Father:", ""));
  EXPECT_EQ(row_text(fake.wait_frames[1], 9),
            name_row(std::string(26, ' '), ' ', std::string(9, '\xff'), ""));
  EXPECT_EQ(row_text(fake.wait_frames[2], 9).substr(10, 26),
            "Pers" + std::string(22, ' '));
}

}  // namespace
}  // namespace lin
