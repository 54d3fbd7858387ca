#include "main_menu/draw_from_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/keys.h"
#include "main_menu/main_menu.h"
#include "state.h"
#include "support/sample_family.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

struct DrawFromMenuTest : testing::Test {
  TempFolder folder;
  ScriptedPlatform fake;
  State s{fake};
  DrawFromMenuTest() { write_sample_family(); }

  // The main menu on KEYS, until they run out.
  void run(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) fake.keys({key});
    try {
      main_menu(s);
    } catch (const KeysExhausted&) {
    }
  }
};

TEST_F(DrawFromMenuTest, AsksWhatToDrawAndWritesItBesideTheDatabase) {
  // DRAW, PEDIGREE, Elias by number through the browser, four generations
  // as offered, PDF.
  run({"D", "P", "1", "5", "2", kEnter, " ", kEnter, "P"});
  EXPECT_EQ(row_text(s, 25),
            padded("Chart drawn to LNACLE.PDF ... Press [Esc] to continue"));
  EXPECT_EQ(read_file("LNACLE.PDF").substr(0, 5), "%PDF-");
  EXPECT_EQ(s.settings.selected_person, 152);

  // The relationship of two, as SVG.
  run({kEsc, "D", "R", "1", "5", "2", kEnter, " ", "1", "5", "6", kEnter, " ",
       "S"});
  EXPECT_EQ(row_text(s, 25),
            padded("Chart drawn to LNACLE.SVG ... Press [Esc] to continue"));
  EXPECT_NE(read_file("LNACLE.SVG").find("Third Cousin"), std::string::npos);
  EXPECT_EQ(s.settings.selected_person, 152);
  EXPECT_EQ(s.settings.second_person, 156);
}

TEST_F(DrawFromMenuTest, SaysWhyNothingWasDrawn) {
  // Eleven generations: lineacle-draw's reason on row 7, nothing written.
  run({"D", "F", "1", "5", "2", kEnter, " ", kBackspace, "1", "1", kEnter,
       "S"});
  EXPECT_EQ(row_text(s, 25),
            padded("LNACLE.SVG not drawn ... Press [Esc] to continue"));
  EXPECT_EQ(row_text(s, 7),
            padded(" --generations for fan is 2 to 10, not 11"));
  EXPECT_FALSE(std::filesystem::exists("LNACLE.SVG"));
}

TEST_F(DrawFromMenuTest, EscGoesBackWithNothingDrawn) {
  for (const std::vector<std::string>& keys :
       std::vector<std::vector<std::string>>{
           {"D", kEsc},
           {"D", "Q"},
           {"D", "H", kEsc},
           {"D", "H", "1", kEnter, " ", kEnter, kEsc}}) {
    run(keys);
    EXPECT_EQ(row_text(s, 3).substr(0, 38),
              "CHARTS  DRAW  MAINTENANCE  PRINT  QUIT");
  }
  EXPECT_FALSE(std::filesystem::exists("LNACLE.SVG"));
  EXPECT_FALSE(std::filesystem::exists("LNACLE.PDF"));
}

}  // namespace
}  // namespace lin
