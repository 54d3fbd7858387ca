/*
 * Checks the relation texts in two independent ways. The first test walks the whole 7 by 7 grid of
 * generation counts for three sex codes and builds each expected text from symbolic words in a
 * table; the second compares chosen cells with texts written out in full. The last test reuses one
 * RelationWords and one suffix over several calls, to show which state is replaced and which is
 * left alone.
 */
#include "relate/relationship_names.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "relate/relation_words.h"

namespace lin {
namespace {

// The relation table as the words that make up each cell, row g1 (the
// individual described), column g2 (the other individual).
const char* const kTable[7][7] = {
    {"spouse", "parent", "grand parent", "great1 grand parent",
     "great2 grand parent", "great3 grand parent", "great4 grand parent"},
    {"child", "sibling", "uncle", "great1 uncle", "great2 uncle",
     "great3 uncle", "great4 uncle"},
    {"grand child", "nephew", "cousin1", "cousin1 removed1", "cousin1 removed2",
     "cousin1 removed3", "cousin1 removed4"},
    {"great1 grand child", "great1 nephew", "cousin1 removed1", "cousin2",
     "cousin2 removed1", "cousin2 removed2", "cousin2 removed3"},
    {"great2 grand child", "great2 nephew", "cousin1 removed2",
     "cousin2 removed1", "cousin3", "cousin3 removed1", "cousin3 removed2"},
    {"great3 grand child", "great3 nephew", "cousin1 removed3",
     "cousin2 removed2", "cousin3 removed1", "cousin4", "cousin4 removed1"},
    {"great4 grand child", "great4 nephew", "cousin1 removed4",
     "cousin2 removed3", "cousin3 removed2", "cousin4 removed1", "cousin5"},
};

// The texts are spelled out here instead of being taken from relation_words.h, so a change to a
// constant there fails the test. The blanks after "Grand" and "Cousin" are the only separators in
// a finished text.
const std::map<std::string, std::string> kFixedWords = {
    {"great1", "Great-"},
    {"great2", "Great-Great-"},
    {"great3", "Great-Great-Great-"},
    {"great4", "Great-Great-Great-Great-"},
    {"grand", "Grand "},
    {"cousin1", "First Cousin "},
    {"cousin2", "Second Cousin "},
    {"cousin3", "Third Cousin "},
    {"cousin4", "Fourth Cousin "},
    {"cousin5", "Fifth Cousin "},
    {"removed1", "Once Removed"},
    {"removed2", "Twice Removed"},
    {"removed3", "Thrice Removed"},
    {"removed4", "Four Times Removed"},
};

struct SexWords {
  char sex;
  std::map<std::string, std::string> words;
};

// The blank code stands for every code other than '1' and '2', which all take the neutral words.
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
    {' ',
     {{"spouse", "Spouse"},
      {"parent", "Parent"},
      {"child", "Child"},
      {"sibling", "Sibling"},
      {"uncle", "Uncle/Aunt"},
      {"nephew", "Nephew/Niece"}}},
};

// Translates a cell word by word and joins the pieces without adding blanks: "great1 nephew" for
// sex '2' gives "Great-" and "Neice", hence "Great-Neice". A word found in neither map makes at()
// throw, so a misspelt table entry cannot pass unnoticed.
std::string expected_cell(const char* cell, const SexWords& sex) {
  std::istringstream in(cell);
  std::string word, text;
  while (in >> word) {
    auto fixed = kFixedWords.find(word);
    text += fixed != kFixedWords.end() ? fixed->second : sex.words.at(word);
  }
  return text;
}

TEST(NameRelationship, EveryCellOfTheTableForEachSexCode) {
  for (const SexWords& sex : kSexWords) {
    for (int g1 = 0; g1 <= 6; ++g1) {
      for (int g2 = 0; g2 <= 6; ++g2) {
        SCOPED_TRACE("sex '" + std::string(1, sex.sex) + "' cell (" +
                     std::to_string(g1) + ", " + std::to_string(g2) + ")");
        RelationWords words;
        // Starting from a non-empty suffix makes both outcomes visible: cell (0, 0) must empty it
        // and the other 48 cells must leave it as it was.
        std::string suffix = "-in-law";
        EXPECT_EQ(name_relationship(words, g1, g2, sex.sex, suffix),
                  expected_cell(kTable[g1][g2], sex));
        EXPECT_EQ(suffix, g1 == 0 && g2 == 0 ? "" : "-in-law");
      }
    }
  }
}

TEST(NameRelationship, TextsAsTheyReadInTheReport) {
  struct Case {
    int g1, g2;
    char sex;
    const char* text;
  };
  // For cousins the smaller count picks the degree and the difference the removal: (6, 2) gives
  // min 2, "First Cousin ", and 6 - 2 = 4, "Four Times Removed". Equal counts add no removal,
  // which is why "First Cousin " keeps its trailing blank.
  const Case cases[] = {
      {0, 0, '1', "Husband"},
      {0, 1, '2', "Mother"},
      {1, 0, '2', "Daughter"},
      {2, 1, '2', "Neice"},
      {3, 1, '2', "Great-Neice"},
      {0, 6, '1', "Great-Great-Great-Great-Grand Father"},
      {1, 3, '1', "Great-Uncle"},
      {2, 2, '1', "First Cousin "},
      {6, 6, '2', "Fifth Cousin "},
      {3, 2, '1', "First Cousin Once Removed"},
      {2, 3, '2', "First Cousin Once Removed"},
      {6, 2, '1', "First Cousin Four Times Removed"},
      {5, 6, '2', "Fourth Cousin Once Removed"},
      {0, 3, '9', "Great-Grand Parent"},
      {4, 0, '0', "Great-Great-Grand Child"},
      {1, 4, ' ', "Great-Great-Uncle/Aunt"},
      {3, 1, 'M', "Great-Nephew/Niece"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RelationWords words;
    std::string suffix;
    EXPECT_EQ(name_relationship(words, c.g1, c.g2, c.sex, suffix), c.text);
  }
}

TEST(NameRelationship, WordsFollowEachCallNotThePreviousOne) {
  RelationWords words;
  std::string suffix = "-in-law";
  EXPECT_EQ(name_relationship(words, 0, 1, '1', suffix), "Father");
  // Naming a parent sets the other five words too, so a caller may read words that the returned
  // text did not use.
  EXPECT_EQ(words.spouse_word, "Husband");
  EXPECT_EQ(name_relationship(words, 0, 0, '2', suffix), "Wife");
  EXPECT_EQ(words.nephew_word, "Neice");
  // A sex code other than "1" or "2" does not inherit "Wife".
  EXPECT_EQ(name_relationship(words, 0, 0, '3', suffix), "Spouse");
  EXPECT_EQ(words.parent_word, "Parent");
  EXPECT_EQ(name_relationship(words, 1, 1, '1', suffix), "Brother");
}

}  // namespace
}  // namespace lin
