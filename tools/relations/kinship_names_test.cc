/*
 * Checks the relation texts against expectations kept apart from the code that builds them. The
 * table spells out each cell in short symbolic words, which expected_cell expands with the fixed
 * words and those of one sex code, and the first test compares the results over the whole table.
 * The others compare near cells with the chart module's own function, try chosen cells beyond the
 * table and with half words, and check the step and in-law texts of name_kinship.
 */
#include "relations/kinship_names.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "relate/relation_words.h"
#include "relate/relationship_names.h"
#include "relations/kinship_search.h"

namespace lin {
namespace {

// The relation table to twelve generations as the words of each cell, row
// g1 (the individual described), column g2 (the other individual). "greatN"
// is N times "Great-".
const char* const kTable[13][13] = {
    {"spouse", "parent", "grand parent", "great1 grand parent",
     "great2 grand parent", "great3 grand parent", "great4 grand parent",
     "great5 grand parent", "great6 grand parent", "great7 grand parent",
     "great8 grand parent", "great9 grand parent", "great10 grand parent"},
    {"child", "sibling", "uncle", "great1 uncle", "great2 uncle",
     "great3 uncle", "great4 uncle", "great5 uncle", "great6 uncle",
     "great7 uncle", "great8 uncle", "great9 uncle", "great10 uncle"},
    {"grand child", "nephew", "cousin1", "cousin1 removed1", "cousin1 removed2",
     "cousin1 removed3", "cousin1 removed4", "cousin1 removed5",
     "cousin1 removed6", "cousin1 removed7", "cousin1 removed8",
     "cousin1 removed9", "cousin1 removed10"},
    {"great1 grand child", "great1 nephew", "cousin1 removed1", "cousin2",
     "cousin2 removed1", "cousin2 removed2", "cousin2 removed3",
     "cousin2 removed4", "cousin2 removed5", "cousin2 removed6",
     "cousin2 removed7", "cousin2 removed8", "cousin2 removed9"},
    {"great2 grand child", "great2 nephew", "cousin1 removed2",
     "cousin2 removed1", "cousin3", "cousin3 removed1", "cousin3 removed2",
     "cousin3 removed3", "cousin3 removed4", "cousin3 removed5",
     "cousin3 removed6", "cousin3 removed7", "cousin3 removed8"},
    {"great3 grand child", "great3 nephew", "cousin1 removed3",
     "cousin2 removed2", "cousin3 removed1", "cousin4", "cousin4 removed1",
     "cousin4 removed2", "cousin4 removed3", "cousin4 removed4",
     "cousin4 removed5", "cousin4 removed6", "cousin4 removed7"},
    {"great4 grand child", "great4 nephew", "cousin1 removed4",
     "cousin2 removed3", "cousin3 removed2", "cousin4 removed1", "cousin5",
     "cousin5 removed1", "cousin5 removed2", "cousin5 removed3",
     "cousin5 removed4", "cousin5 removed5", "cousin5 removed6"},
    {"great5 grand child", "great5 nephew", "cousin1 removed5",
     "cousin2 removed4", "cousin3 removed3", "cousin4 removed2",
     "cousin5 removed1", "cousin6", "cousin6 removed1", "cousin6 removed2",
     "cousin6 removed3", "cousin6 removed4", "cousin6 removed5"},
    {"great6 grand child", "great6 nephew", "cousin1 removed6",
     "cousin2 removed5", "cousin3 removed4", "cousin4 removed3",
     "cousin5 removed2", "cousin6 removed1", "cousin7", "cousin7 removed1",
     "cousin7 removed2", "cousin7 removed3", "cousin7 removed4"},
    {"great7 grand child", "great7 nephew", "cousin1 removed7",
     "cousin2 removed6", "cousin3 removed5", "cousin4 removed4",
     "cousin5 removed3", "cousin6 removed2", "cousin7 removed1", "cousin8",
     "cousin8 removed1", "cousin8 removed2", "cousin8 removed3"},
    {"great8 grand child", "great8 nephew", "cousin1 removed8",
     "cousin2 removed7", "cousin3 removed6", "cousin4 removed5",
     "cousin5 removed4", "cousin6 removed3", "cousin7 removed2",
     "cousin8 removed1", "cousin9", "cousin9 removed1", "cousin9 removed2"},
    {"great9 grand child", "great9 nephew", "cousin1 removed9",
     "cousin2 removed8", "cousin3 removed7", "cousin4 removed6",
     "cousin5 removed5", "cousin6 removed4", "cousin7 removed3",
     "cousin8 removed2", "cousin9 removed1", "cousin10", "cousin10 removed1"},
    {"great10 grand child", "great10 nephew", "cousin1 removed10",
     "cousin2 removed9", "cousin3 removed8", "cousin4 removed7",
     "cousin5 removed6", "cousin6 removed5", "cousin7 removed4",
     "cousin8 removed3", "cousin9 removed2", "cousin10 removed1", "cousin11"},
};

// Symbolic words whose text does not depend on the sex code. The blanks between words are part of
// these texts, as in "Grand " and "First Cousin ", because expected_cell adds none itself; an
// unremoved cousin therefore ends in a blank.
const std::map<std::string, std::string> kFixedWords = {
    {"grand", "Grand "},
    {"cousin1", "First Cousin "},
    {"cousin2", "Second Cousin "},
    {"cousin3", "Third Cousin "},
    {"cousin4", "Fourth Cousin "},
    {"cousin5", "Fifth Cousin "},
    {"cousin6", "Sixth Cousin "},
    {"cousin7", "Seventh Cousin "},
    {"cousin8", "Eighth Cousin "},
    {"cousin9", "Ninth Cousin "},
    {"cousin10", "Tenth Cousin "},
    {"cousin11", "Eleventh Cousin "},
    {"removed1", "Once Removed"},
    {"removed2", "Twice Removed"},
    {"removed3", "Thrice Removed"},
    {"removed4", "Four Times Removed"},
    {"removed5", "Five Times Removed"},
    {"removed6", "Six Times Removed"},
    {"removed7", "Seven Times Removed"},
    {"removed8", "Eight Times Removed"},
    {"removed9", "Nine Times Removed"},
    {"removed10", "Ten Times Removed"},
};

// One sex code with the texts it gives to the six symbolic words that depend on sex. Their keys
// must not appear in kFixedWords, which is searched first.
struct SexWords {
  char sex;
  std::map<std::string, std::string> words;
};

// Code '0' stands here for the codes other than '1' and '2', which get the neutral words.
const SexWords kSexWords[] = {
    {'1',
     {{"spouse", "Husband"},
      {"parent", "Father"},
      {"child", "Son"},
      {"sibling", "Brother"},
      {"uncle", "Uncle"},
      {"nephew", "Nephew"}}},
    {'2',
     {{"spouse", "Wife"},
      {"parent", "Mother"},
      {"child", "Daughter"},
      {"sibling", "Sister"},
      {"uncle", "Aunt"},
      {"nephew", "Neice"}}},
    {'0',
     {{"spouse", "Spouse"},
      {"parent", "Parent"},
      {"child", "Child"},
      {"sibling", "Sibling"},
      {"uncle", "Uncle/Aunt"},
      {"nephew", "Nephew/Niece"}}},
};

// Expands one table cell into the full text. "great2 grand child" for code '1' becomes
// "Great-Great-", then "Grand ", then "Son", joined as they are to "Great-Great-Grand Son". The
// blanks in the cell only separate symbolic words and do not reach the result.
std::string expected_cell(const char* cell, const SexWords& sex) {
  std::istringstream in(cell);
  std::string word, text;
  while (in >> word) {
    // Tests for a prefix, since a match is accepted at position 0 only; "grand" does not match.
    // The digits after the five letters give the number of repeats.
    if (word.rfind("great", 0) == 0) {
      for (int n = std::stoi(word.substr(5)); n > 0; --n) text += "Great-";
    } else if (auto fixed = kFixedWords.find(word);
               fixed != kFixedWords.end()) {
      text += fixed->second;
    } else {
      // A word found in neither map makes at() throw, so a misspelt table entry fails the test
      // instead of silently dropping out of the expected text.
      text += sex.words.at(word);
    }
  }
  return text;
}

// Covers 13 by 13 cells for three sex codes, 507 in all. The range crosses the places where the
// word tables hand over: sixth cousins first appear at (7, 7) and five removals at (2, 7).
TEST(NameRelationAtAnyDepth, EveryCellToTwelveGenerationsForEachSexCode) {
  for (const SexWords& sex : kSexWords) {
    for (int g1 = 0; g1 <= 12; ++g1) {
      for (int g2 = 0; g2 <= 12; ++g2) {
        SCOPED_TRACE("sex '" + std::string(1, sex.sex) + "' cell (" +
                     std::to_string(g1) + ", " + std::to_string(g2) + ")");
        // Fresh words for each cell, so that words left from an earlier call cannot hide a call
        // that fails to set them.
        RelationWords words;
        EXPECT_EQ(name_relation_at_any_depth(words, g1, g2, sex.sex),
                  expected_cell(kTable[g1][g2], sex));
      }
    }
  }
}

// Takes name_relationship as the reference for counts 0 to 6. The codes ' ' and 'x' check that the
// two functions also agree on codes that are neither '1' nor '2'.
TEST(NameRelationAtAnyDepth, WithinSixGenerationsReadsAsTheChartModule) {
  for (char sex : {'1', '2', ' ', 'x'}) {
    for (int g1 = 0; g1 <= 6; ++g1) {
      for (int g2 = 0; g2 <= 6; ++g2) {
        SCOPED_TRACE(std::to_string(g1) + ", " + std::to_string(g2));
        RelationWords exact_words, words;
        std::string suffix;
        EXPECT_EQ(name_relation_at_any_depth(words, g1, g2, sex),
                  name_relationship(exact_words, g1, g2, sex, suffix));
        // Compared even in cells whose text has no nephew word, which shows that the words are
        // filled in for any cell and not just where the text needs them.
        EXPECT_EQ(words.nephew_word, exact_words.nephew_word);
      }
    }
  }
}

// Covers what the table leaves out: cousins beyond the eleventh, removals beyond ten, and half
// relations.
TEST(NameRelationAtAnyDepth, FarCousinsHalfAndNeutralWords) {
  struct Case {
    int g1, g2;
    char sex;
    bool half;
    const char* text;
  };
  // A cousin's degree is one less than the nearer count, so (14, 14) is the first to need figures
  // and (112, 112) checks that 111 takes "th" and not "st". For removals the difference counts:
  // (2, 14) gives the last number in words, twelve, and (2, 15) the first in figures.
  const Case cases[] = {
      {0, 8, '1', false, "Great-Great-Great-Great-Great-Great-Grand Father"},
      {1, 7, '1', false, "Great-Great-Great-Great-Great-Uncle"},
      {8, 8, '2', false, "Seventh Cousin "},
      {13, 13, '1', false, "Twelfth Cousin "},
      {14, 14, '1', false, "13th Cousin "},
      {22, 22, '1', false, "21st Cousin "},
      {23, 23, '1', false, "22nd Cousin "},
      {24, 24, '1', false, "23rd Cousin "},
      {112, 112, '1', false, "111th Cousin "},
      {113, 113, '1', false, "112th Cousin "},
      {2, 14, '2', false, "First Cousin Twelve Times Removed"},
      {2, 15, '2', false, "First Cousin 13 Times Removed"},
      {1, 1, '1', true, "Half-Brother"},
      {1, 1, '2', true, "Half-Sister"},
      {1, 2, '2', true, "Half-Aunt"},
      {1, 4, '1', true, "Half-Great-Great-Uncle"},
      {3, 1, '2', true, "Half-Great-Neice"},
      {1, 1, '0', true, "Half-Sibling"},
      // Cousins, parents and children have no half words.
      {2, 2, '1', true, "First Cousin "},
      {0, 1, '1', true, "Father"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RelationWords words;
    EXPECT_EQ(name_relation_at_any_depth(words, c.g1, c.g2, c.sex, c.half),
              c.text);
  }
}

// Checks how name_kinship treats the different kinds, for a first individual of the given sex
// code. The same counts can read differently by kind: (0, 1) would be a plain parent as a blood
// relation but is a step-parent here.
TEST(NameKinship, StepAndInLawWords) {
  struct Case {
    Kinship kind;
    int g1, g2;
    char sex;
    const char* text;
  };
  // The cousin (2, 2) shows the closing blank removed before "-in-law", while (3, 4) ends in
  // "Removed" and has none to lose. Code '9' checks the neutral words on the step path, which sets
  // its words separately.
  const Case cases[] = {
      {Kinship::spouse, 0, 0, '2', "Wife"},
      {Kinship::blood, 9, 8, '1', "Seventh Cousin Once Removed"},
      {Kinship::step_parent, 0, 1, '2', "Step-Mother"},
      {Kinship::step_parent, 0, 1, '1', "Step-Father"},
      {Kinship::step_child, 1, 0, '2', "Step-Daughter"},
      {Kinship::step_child, 1, 0, '9', "Step-Child"},
      {Kinship::spouse_of_relative, 1, 1, '2', "Sister-in-law"},
      {Kinship::spouse_of_relative, 2, 1, '2', "Neice-in-law"},
      {Kinship::relative_of_spouse, 2, 2, '1', "First Cousin-in-law"},
      {Kinship::relative_of_spouse, 0, 2, '1', "Grand Father-in-law"},
      {Kinship::relative_of_spouse, 1, 2, '1', "Uncle-in-law"},
      {Kinship::relative_of_spouse, 3, 4, '1',
       "Second Cousin Once Removed-in-law"},
      {Kinship::in_law_of_in_law, 2, 1, '2', "Neice-in-law"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RelationWords words;
    // The last member of the relation is its half flag, false throughout, so half texts are left
    // to the test above.
    EXPECT_EQ(name_kinship(words, {c.kind, c.g1, c.g2, false}, c.sex), c.text);
  }
}

}  // namespace
}  // namespace lin
