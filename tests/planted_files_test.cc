// Files planted in the working folder in place of the report file and the
// database files: links, folders, FIFOs and devices are refused with one line
// naming the file, and nothing is emptied, created or waited on through them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "console/fatal_error.h"
#include "console/keys.h"
#include "db/database.h"
#include "report/report_line.h"
#include "shell/report_file.h"
#include "shell/report_file_print.h"
#include "state.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

struct PlantedFilesTest : testing::Test {
  TempFolder folder;
  ScriptedPlatform fake;
  State s{fake};
};

TEST_F(PlantedFilesTest, AreRefusedWithOneLineNamingTheFile) {
  struct Case {
    const char* what;
    const char* name;
    std::function<void()> plant;
    std::function<void(State&)> action;
    const char* message;
  };
  auto link_to_victim = [] {
    write_file("victim", "precious\r\n");
    std::filesystem::create_symlink("victim", "LNACLE.RPT");
  };
  const Case cases[] = {
      {"ERASE through a link", "LNACLE.RPT", link_to_victim,
       [](State& st) { erase_report_file(st); },
       "LNACLE.RPT: a symbolic link, not a regular file"},
      {"OPEN through a link", "LNACLE.RPT", link_to_victim,
       [](State& st) { open_report_file(st); },
       "LNACLE.RPT: a symbolic link, not a regular file"},
      {"PRINT of a link to an endless device", "LNACLE.RPT",
       [] { std::filesystem::create_symlink("/dev/zero", "LNACLE.RPT"); },
       [](State& st) { print_report_file(st); },
       "LNACLE.RPT: a symbolic link, not a regular file"},
      {"OPEN of a FIFO, which would block", "LNACLE.RPT",
       [] { ASSERT_EQ(mkfifo("LNACLE.RPT", 0600), 0); },
       [](State& st) { open_report_file(st); },
       "LNACLE.RPT: a FIFO, not a regular file"},
      {"ERASE of a folder", "LNACLE.RPT",
       [] { std::filesystem::create_directory("LNACLE.RPT"); },
       [](State& st) { erase_report_file(st); },
       "LNACLE.RPT: a folder, not a regular file"},
      {"loading through a dangling link", "LNACLE.DB1",
       [] { std::filesystem::create_symlink("elsewhere", "LNACLE.DB1"); },
       [](State& st) { load_database(st); },
       "LNACLE.DB1: a symbolic link, not a regular file"},
      {"loading a FIFO", "LNACLE.DB2",
       [] { ASSERT_EQ(mkfifo("LNACLE.DB2", 0600), 0); },
       [](State& st) { load_database(st); },
       "LNACLE.DB2: a FIFO, not a regular file"},
      {"loading a device", "LNACLE.DB1",
       [] { std::filesystem::create_symlink("/dev/zero", "LNACLE.DB1"); },
       [](State& st) { load_database(st); },
       "LNACLE.DB1: a symbolic link, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder each;
    ScriptedPlatform platform;
    State st{platform};
    c.plant();
    try {
      c.action(st);
      ADD_FAILURE() << "not refused";
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // Nothing was made or emptied through the planted name.
    EXPECT_FALSE(std::filesystem::exists("elsewhere"));
    if (std::filesystem::exists("victim")) {
      EXPECT_EQ(read_file("victim"), "precious\r\n");
    }
    EXPECT_NE(st.settings.report_file_on, "Y");
  }
}

// The printer is the one file that may be a link: to a printer device, or a
// spool file. It is only ever appended to.
TEST_F(PlantedFilesTest, ThePrinterMayBeALinkAndIsOnlyAppendedTo) {
  write_file("spool", "earlier job\r\n");
  std::filesystem::create_symlink("spool", "LNACLE.PRN");
  s.settings.printer_on = "Y";
  s.report.report_width = 80;
  s.report.report_line = "LINE";
  emit_report_line(s);
  s.printer.close();
  EXPECT_EQ(read_file("spool"), "earlier job\r\nLINE\r\n");
}

TEST_F(PlantedFilesTest, PrintingAnEndlessLineTakesOnlyItsFirst4096Characters) {
  write_file("LNACLE.RPT", std::string(4096, 'a') + std::string(100000, 'Z') +
                               "\r\nshort\r\n");
  print_report_file(s);
  s.printer.close();
  const std::string printed = read_file("LNACLE.PRN");
  EXPECT_EQ(printed.find('Z'), std::string::npos);
  // Strips of 78 columns cover the 4096 kept: 53 lines of a, 53 of short.
  std::size_t lines = 0;
  for (std::size_t at = printed.find("\r\n"); at != std::string::npos;
       at = printed.find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_EQ(lines, 2u * 53u);
}

}  // namespace
}  // namespace lin
