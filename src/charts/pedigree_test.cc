#include "charts/pedigree.h"

#include <gtest/gtest.h>

#include "charts/ancestor_slots.h"
#include "state.h"
#include "support/scripted_platform.h"

namespace lin {
namespace {

struct AncestorSlotsTest : testing::Test {
  ScriptedPlatform fake;
  State s{fake};
};

TEST_F(AncestorSlotsTest, ClearLeavesEntryZero) {
  s.slots.ancestor_table.fill(7);
  clear_ancestor_table(s);
  EXPECT_EQ(s.slots.ancestor_table[0], 7);
  for (int i = 1; i <= kAncestorTableSize; ++i) {
    ASSERT_EQ(s.slots.ancestor_table[i], 0) << i;
  }
}

TEST_F(AncestorSlotsTest, FillWritesSlotsUpToTwoToTheGPlusOne) {
  // 1's parents are 2 and 3; 2's are 4 and 5; 4's father is 7 and 5's
  // mother 6, who lies beyond the slots of three generations.
  s.people.father[1] = 2;
  s.people.mother[1] = 3;
  s.people.father[2] = 4;
  s.people.mother[2] = 5;
  s.people.mother[5] = 6;
  s.people.father[4] = 7;
  s.settings.selected_person = 1;
  s.slots.second_ancestor_table.fill(-1);
  fill_pedigree_slots(s, 3);
  const std::vector<int> expected = {2, 3, 4, 5, 0, 0, 7, 0};
  EXPECT_EQ(s.slots.second_ancestor_table[1], 1);
  for (int k = 2; k <= 9; ++k) {
    EXPECT_EQ(s.slots.second_ancestor_table[k], expected[k - 2]) << k;
  }
  EXPECT_EQ(s.slots.second_ancestor_table[10], -1);
  EXPECT_EQ(s.slots.second_ancestor_table[0], -1);

  fill_pedigree_slots(s, 11);
  EXPECT_EQ(s.slots.second_ancestor_table[2049], 0);
}

TEST_F(AncestorSlotsTest, FillTreatsNumbersOutsideTheTablesAsNoOne) {
  s.settings.selected_person = 5000;
  fill_pedigree_slots(s, 2);
  EXPECT_EQ(s.slots.second_ancestor_table[2], 0);
  EXPECT_EQ(s.slots.second_ancestor_table[3], 0);
}

TEST_F(AncestorSlotsTest, GenerationCountRoundsAndClamps) {
  struct Case {
    const char* text;
    int max;
    int expected;
  } cases[] = {
      {"4", 8, 4},    {"0.3", 8, 0}, {"2.5", 8, 3}, {"3.49", 8, 3}, {"9", 8, 8},
      {"12", 11, 11}, {"-2", 8, 0},  {"abc", 8, 0}, {" 7", 11, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    s.settings.generations_text = c.text;
    EXPECT_EQ(generation_count(s, c.max), c.expected);
  }
}

}  // namespace
}  // namespace lin
