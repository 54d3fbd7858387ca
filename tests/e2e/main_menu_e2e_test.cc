// The package's two full-screen programs together on a pseudo-terminal: the
// main menu's CHARTS starts the chart module, whose QUIT and YES come back to
// the main menu, and MAINTENANCE imports a GEDCOM file that the charts then
// read.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "e2e/pty_session.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

namespace fs = std::filesystem;

bool main_bar(const PtySession& p) {
  return p.row_text(3).starts_with("CHARTS  DRAW  MAINTENANCE  PRINT  QUIT") &&
         p.row_text(1).starts_with("Lineacle");
}

bool charts_bar(const PtySession& p) {
  return p.row_text(3).starts_with(
             "PEDIGREE  DESCENDANTS  ANCESTORS  FAMILY  RELATIONS  SCAN") &&
         p.row_attrs(3).starts_with("RRRRRRRR..");
}

struct MainMenuTest : testing::Test {
  TempFolder folder;

  // The programs find each other in the folder they were built in; the
  // current folder holds only the data.
  PtyOptions lnacle() {
    PtyOptions o;
    o.program = LINEACLE_MAIN_MENU_PATH;
    o.folder = folder.path().string();
    return o;
  }
};

TEST_F(MainMenuTest, ChartsAndBackAgainThenQuitRestoresTheTerminal) {
  PtySession p(lnacle());
  ASSERT_TRUE(p.wait_until(main_bar)) << p.screen_dump();
  EXPECT_TRUE(p.alt_screen());

  p.send("c");
  ASSERT_TRUE(p.wait_until(charts_bar)) << p.screen_dump();
  EXPECT_TRUE(p.row_text(4).starts_with("Standard Pedigree Chart"));

  p.send("q");
  ASSERT_TRUE(p.wait_for_text(3, "NO  YES")) << p.screen_dump();
  p.send("y");
  ASSERT_TRUE(p.wait_until(main_bar)) << p.screen_dump();

  p.send("q");
  int status = p.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(p.alt_screen());
  EXPECT_TRUE(p.cursor_visible());
  EXPECT_TRUE(p.cooked());
}

TEST_F(MainMenuTest, AnImportedFamilyIsWhatTheChartsShow) {
  fs::copy_file(LINEACLE_GEDCOM_SAMPLE, "family.ged");
  PtySession p(lnacle());
  ASSERT_TRUE(p.wait_until(main_bar)) << p.screen_dump();

  p.send("m");
  ASSERT_TRUE(p.wait_for_text(3, "IMPORT  EXPORT  VIEW  QUIT")) << p.screen_dump();
  p.send("i");
  ASSERT_TRUE(p.wait_until([](const PtySession& s) {
    return s.cursor_visible() && s.cursor_row() == 4;
  })) << p.screen_dump();
  p.send("family.ged");
  p.send(kEnterBytes);
  ASSERT_TRUE(p.wait_for_text(25, "[Esc]")) << p.screen_dump();
  EXPECT_GT(fs::file_size("LNACLE.DB1"), 0u);
  p.send(kEscBytes);
  ASSERT_TRUE(p.wait_for_text(3, "IMPORT  EXPORT  VIEW  QUIT")) << p.screen_dump();
  p.send("q");
  ASSERT_TRUE(p.wait_until(main_bar)) << p.screen_dump();

  // SCAN in the charts lists the imported names.
  p.send("c");
  ASSERT_TRUE(p.wait_until(charts_bar)) << p.screen_dump();
  p.send("s");
  ASSERT_TRUE(p.wait_for_text(3, "SELECT  RUN  QUIT")) << p.screen_dump();
  p.send("s");
  ASSERT_TRUE(p.wait_for_text(3, "Specify Name of Individual"))
      << p.screen_dump();
  p.send("Kowalczyk");
  p.send(kEnterBytes);
  ASSERT_TRUE(p.wait_for_text(3, "SELECT  RUN  QUIT")) << p.screen_dump();
  p.send("r");
  ASSERT_TRUE(p.wait_for_text(2, "NAMES Containing 'Kowalczyk'"))
      << p.screen_dump();
  EXPECT_TRUE(p.row_text(5).starts_with(std::string(27, ' ') + "Kowalczyk"))
      << p.screen_dump();
  p.send(kEscBytes);
  ASSERT_TRUE(p.wait_for_text(3, "SELECT  RUN  QUIT")) << p.screen_dump();
  p.send("q");
  // Back on the CHARTS bar, which now remembers SCAN.
  ASSERT_TRUE(p.wait_for_text(4, "Partial Name Scan/Search"))
      << p.screen_dump();
  p.send("q");
  ASSERT_TRUE(p.wait_for_text(3, "NO  YES")) << p.screen_dump();
  p.send("y");
  ASSERT_TRUE(p.wait_until(main_bar)) << p.screen_dump();
  p.send("q");
  EXPECT_TRUE(WIFEXITED(p.wait_exit()));
}

}  // namespace
}  // namespace lin
