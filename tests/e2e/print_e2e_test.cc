// The main menu's PRINT in the real program on a pseudo-terminal: the
// printer file rendered with the real font and PDF libraries.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "e2e/pty_session.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

namespace fs = std::filesystem;

TEST(PrintE2eTest, MainMenuPrintMakesThePdf) {
  TempFolder folder;
  write_file("LNACLE.PRN",
             "\f\x12\x1b"
             "2page one\r\n\fpage two\r\n\fpage three\r\n");
  PtyOptions o;
  o.program = LINEACLE_MAIN_MENU_PATH;
  o.folder = folder.path().string();
  PtySession p(o);
  ASSERT_TRUE(p.wait_for_text(3, "CHARTS  DRAW  MAINTENANCE  PRINT  QUIT"))
      << p.screen_dump();
  p.send("p");
  // Whether to start the printer file afresh: not yet.
  ASSERT_TRUE(p.wait_for_text(4, "Keep LNACLE.PRN as It Is")) << p.screen_dump();
  p.send("n");
  ASSERT_TRUE(p.wait_for_text(25, "3 pages printed to LNACLE.PDF ... Press"))
      << p.screen_dump();
  EXPECT_GT(fs::file_size("LNACLE.PDF"), 1000u);
  p.send(kEscBytes);
  // Again: nothing new, and now YES empties it.
  p.send("p");
  ASSERT_TRUE(p.wait_for_text(4, "Keep LNACLE.PRN as It Is")) << p.screen_dump();
  p.send("y");
  ASSERT_TRUE(p.wait_for_text(
      25, "Nothing New to Print: LNACLE.PRN emptied ... Press"))
      << p.screen_dump();
  EXPECT_EQ(fs::file_size("LNACLE.PRN"), 0u);
  p.send(kEscBytes);
  p.send("q");
  int status = p.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace lin
