// MAINTENANCE's find by name: case and accents aside when no name holds the
// text as typed.
#include "maintain/name_find.h"

#include "maintain/screen_test_fixture.h"

namespace lin {
namespace {

struct NameFindTest : ScreenTest {
  void SetUp() override {
    // In code page 437, as the records hold them: "Müller, Anna".
    make_individuals_file({
        {.number = 1, .sex = '2', .name = "M\x81ller, Anna"},
        {.number = 2, .sex = '1', .name = "Muller, Hans"},
        {.number = 3, .sex = '1', .name = "Hesketh, Josiah"},
    });
    make_place_file({"Krak\xA2w, Poland"});
    for (const char* name : {"LNACLE.DB1", "LNACLE.DB2"}) {
      files[name] = read_file(name);
    }
  }
};

TEST_F(NameFindTest, ChangeFindsANameWithoutRegardToCaseOrAccents) {
  struct Case {
    std::string typed;  // the name entry takes blank to "z"
    std::vector<std::string> then;
    std::string shown;  // row 9 from column 11, or row 25
  } cases[] = {
      {"muller", {}, "M\x81ller, Anna"},  // folded: both
      {"muller", {kDown}, "Muller, Hans"},
      {"MULLER, H", {}, "Muller, Hans"},
      {"ANNA", {}, "M\x81ller, Anna"},
      {"Muller", {kDown}, "------BOTTOM OF DATA------"},  // as typed first
      {"Kowalski", {}, "Undefined ... Kowalski ... Press [Esc] to continue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + " " + std::to_string(c.then.size()));
    script.clear();
    field(c.typed);
    for (const std::string& key : c.then) keys({key});
    EXPECT_FALSE(change());
    if (c.shown.starts_with("Undefined")) {
      EXPECT_EQ(row(25).substr(0, c.shown.size()), c.shown);
    } else {
      EXPECT_EQ(row(9).substr(10, c.shown.size()), c.shown);
    }
  }
}

}  // namespace
}  // namespace lin
