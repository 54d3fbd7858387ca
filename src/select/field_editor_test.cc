/*
 * Runs edit_field on scripted keys and checks the returned text, the key that ended the entry and
 * the cells written. One test uses a ten-column field with form_keys on, the other the default
 * place with them off. Each script closes with an ending key, because edit_field waits for keys
 * until it gets one.
 */
#include "select/field_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "state.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"

namespace lin {
namespace {

using namespace std::string_literals;


struct EditFieldTest : testing::Test {
  ScriptedPlatform fake;
  State s{fake};
};

TEST_F(EditFieldTest, EditsWithinTheFieldAndEndsOnTheFormKeys) {
  const FieldPlace name{
      .row = 9, .column = 20, .width = 10, .room = 10, .form_keys = true};
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> keys;
    std::string result;
    std::string key;
  };
  const Case cases[] = {
      {"overtype, then Down", "Smith", {"J", "o", kDown}, "Joith", kDown},
      {"Up ends the entry", "Smith", {kUp}, "Smith", kUp},
      {"F2 ends the entry", "Smith", {"X", kF2}, "Xmith", kF2},
      {"Esc keeps the edits", "Smith", {"X", kEsc}, "Xmith", kEsc},
      {"Del blanks from the cursor to the end",
       "Smith, Jo",
       {kRight, kRight, kDelete, "a", kEnter},
       "Sma",
       kEnter},
      {"Del at the first column blanks all",
       "Smith",
       {kDelete, kEnter},
       "",
       kEnter},
      {"the cursor stops at the last column",
       "",
       {kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight,
        kRight, kRight, "x", "y", kEnter},
       "         x",
       kEnter},
  };
  // The cases share one screen, so the row checked after the loop is what the last case left:
  // eleven Rights stop at position 10, "x" lands in column 20 + 10 - 1 = 29, and "y" is dropped at
  // position 11.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& key : c.keys) fake.keys({key});
    FieldEntry e = edit_field(s, name, c.text);
    EXPECT_EQ(e.text, c.result);
    EXPECT_EQ(e.key, c.key);
    EXPECT_EQ(fake.keys_left(), 0u);
  }
  // Only the field's columns were written.
  EXPECT_EQ(row_text(s, 9), padded(std::string(19, ' ') + "         x"));
  EXPECT_FALSE(s.screen.cursor_visible());
}

TEST_F(EditFieldTest, WithoutFormKeysUpDownAndDelAreIgnored) {
  // The first four keys leave the position at 1, so "J" replaces "S".
  fake.keys({kUp, kDown, kF2, kDelete, "J", kEnter});
  FieldEntry e = edit_field(s, FieldPlace{}, "Smith");
  EXPECT_EQ(e.text, "Jmith");
  EXPECT_EQ(e.key, kEnter);
}

}  // namespace
}  // namespace lin
