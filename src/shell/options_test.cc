/*
 * Drives options_menu with scripted keys and checks what the choices leave behind: the two
 * settings, the bytes of LNACLE.RPT and LNACLE.PRN, and the menu rows on the screen. One State
 * lives through a whole test, so settings, open files and menu highlights carry over from one run
 * of the menu to the next. Tests send report lines through emit_report_line between those runs to
 * see where they are copied.
 */
#include "shell/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "console/keys.h"
#include "report/report_heading.h"
#include "report/report_line.h"
#include "shell/menu_engine.h"
#include "state.h"
#include "support/file_size_limit.h"
#include "support/recording_platform.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

struct OptionsTest : testing::Test {
  // The order matters: s is built from fake, and as members are destroyed in reverse, s goes
  // before the folder its files are in.
  TempFolder folder;
  ScriptedPlatform fake;
  State s{fake};

  OptionsTest() { load_menu_table(s); }

  // Runs the OPTIONS menu on KEYS, which must take it back out.
  void options(std::initializer_list<std::string> keys) {
    fake.keys(keys);
    options_menu(s);
    // A key left over means the menu returned too early; one key too few throws KeysExhausted
    // instead.
    EXPECT_EQ(fake.keys_left(), 0u);
  }
  // OPTIONS -> DISKETTE -> ACTION, then back out of both menus.
  void diskette(const std::string& action) { options({"D", action, "Q", "Q"}); }
  void emit(const std::string& line) {
    // emit_report_line takes its text from report_line, so this has to be set first.
    s.report.report_line = line;
    emit_report_line(s);
  }
};

TEST_F(OptionsTest, PrinterAndWaitingMenusSetTheirSetting) {
  struct Case {
    const char* what;
    std::initializer_list<std::string> keys;
    // Both settings are set and checked in each case, so a choice that changes the wrong one shows
    // up.
    std::string printer_before, pause_before;
    std::string printer_after, pause_after;
  } cases[] = {
      {"PRINTER YES", {"P", "Y", "Q"}, "N", "Y", "Y", "Y"},
      {"PRINTER NO", {"P", "N", "Q"}, "Y", "Y", "N", "Y"},
      {"PRINTER QUIT", {"P", "Q", "Q"}, "Y", "Y", "Y", "Y"},
      {"PRINTER Esc", {"P", kEsc, "Q"}, "N", "Y", "N", "Y"},
      {"WAITING NO", {"W", "N", "Q"}, "N", "Y", "N", "N"},
      {"WAITING YES", {"W", "Y", "Q"}, "N", "N", "N", "Y"},
      {"WAITING QUIT", {"W", "Q", "Q"}, "N", "N", "N", "N"},
      {"WAITING Esc", {"W", kEsc, kEsc}, "N", "Y", "N", "Y"},
      // WAITING lists YES first: Enter on its first showing is YES.
      {"WAITING Enter", {"W", kEnter, "Q"}, "N", "N", "N", "Y"},
      {"both, then Esc", {"P", "Y", "W", "N", kEsc}, "N", "Y", "Y", "N"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A menu reopens on its last choice. Loading the table again forgets it, which the Enter case
    // needs: WAITING has been used by the cases before it.
    load_menu_table(s);
    s.settings.printer_on = c.printer_before;
    s.settings.pause_on = c.pause_before;

    options(c.keys);

    EXPECT_EQ(s.settings.printer_on, c.printer_after);
    EXPECT_EQ(s.settings.pause_on, c.pause_after);
  }
}

TEST_F(OptionsTest, OptionsMenuIsShownAgainAfterEachSubmenu) {
  // No key is given for leaving: after Y the loop shows the OPTIONS bar again and the wait for a
  // third key throws, which leaves that bar on the screen to be checked.
  fake.keys({"P", "Y"});
  EXPECT_THROW(options_menu(s), KeysExhausted);
  // Back on the OPTIONS bar, which reopens on PRINTER.
  EXPECT_EQ(s.menus.current_menu, 12);
  EXPECT_EQ(row_text(s, 3).substr(0, 40),
            "DISKETTE  PRINTER  WAITING  QUIT        ");
  // PRINTER starts at offset 10, after the eight letters of DISKETTE and two blanks.
  EXPECT_EQ(row_attrs(s, 3).substr(10, 7), "RRRRRRR");
}

TEST_F(OptionsTest, DisketteOpenCopiesReportLinesUntilClose) {
  write_file("LNACLE.RPT", "earlier\r\n");
  diskette("O");
  EXPECT_EQ(s.settings.report_file_on, "Y");
  // At 107 characters the line is wider than the 80-column screen, yet the file must get it whole.
  emit("copied " + std::string(100, 'x'));
  diskette("C");
  EXPECT_EQ(s.settings.report_file_on, "N");
  emit("not copied");

  EXPECT_EQ(read_file("LNACLE.RPT"),
            "earlier\r\ncopied " + std::string(100, 'x') + "\r\n");
}

TEST_F(OptionsTest, DisketteOpenTwiceAndCloseWhenClosed) {
  diskette("C");
  EXPECT_EQ(s.settings.report_file_on, "N");
  EXPECT_FALSE(std::filesystem::exists("LNACLE.RPT"));

  // The second O finds report_file_on at "Y" and returns at once, so the file stays open and the
  // next line is written a single time.
  options({"D", "O", "O", "Q", "Q"});
  emit("once");
  EXPECT_EQ(read_file("LNACLE.RPT"), "once\r\n");
}

TEST_F(OptionsTest, DisketteEraseWhileOpenMakesTheNextLineTheFirst) {
  diskette("O");
  emit("gone");
  // ERASE leaves report_file_on alone, so reopen_report_file opens the emptied file for append and
  // the next line needs no new OPEN.
  diskette("E");
  EXPECT_EQ(read_file("LNACLE.RPT"), "");
  emit("first");
  EXPECT_EQ(read_file("LNACLE.RPT"), "first\r\n");
}

TEST_F(OptionsTest, DiskettePrintKeepsTheFileOpenOrClosedAsItWas) {
  diskette("O");
  emit("before print");
  diskette("P");
  EXPECT_EQ(s.settings.report_file_on, "Y");
  EXPECT_TRUE(s.report_file.is_open());
  emit("after print");
  EXPECT_EQ(read_file("LNACLE.RPT"), "before print\r\nafter print\r\n");
  // The printer got the file as it stood when P was chosen, so the later line is absent.
  EXPECT_EQ(read_file("LNACLE.PRN"),
            "\x12\x1b"
            "2before print\r\n");

  diskette("C");
  // With the setting at "N", reopen_report_file does nothing after printing and the file stays
  // closed.
  diskette("P");
  EXPECT_EQ(s.settings.report_file_on, "N");
  EXPECT_FALSE(s.report_file.is_open());
}

TEST_F(OptionsTest, PrintingIsShownWithPrintHighlightedWhileItRuns) {
  // Printing waits for no key: the terminal must be shown the bar and the
  // blinking message before the file goes to the printer.
  RecordingPlatform platform;
  State printing{platform};
  load_menu_table(printing);
  write_file("LNACLE.RPT", "line\r\n");
  platform.keys({"D", "P", "Q", "Q"});
  options_menu(printing);

  const Screen* shown = nullptr;
  // The message is blanked before the menu returns, so it has to be looked for in the recorded
  // frames; the last match is kept.
  for (const Screen& frame : platform.frames) {
    if (row_text(frame, 10).substr(28, 22) == "Printing Diskette-File") {
      shown = &frame;
    }
  }
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(row_attrs(*shown, 10),
            std::string(28, '.') + std::string(22, 'B') + std::string(30, '.'));
  EXPECT_EQ(row_attrs(*shown, 3).substr(0, 20), ".............RRRRR..");
  EXPECT_EQ(row_text(*shown, 4).substr(0, 24), "Print the Diskette-File ");
}

TEST_F(OptionsTest, DisketteActionRunsWithItsItemHighlighted) {
  // A letter choice leaves the highlight on OPEN; each action must show its
  // own item while it runs, seen here when the action fails.
  struct Case {
    const char* what;
    std::string key;
    int column, length;
    std::string description;
  } cases[] = {
      {"OPEN", "O", 1, 4, "Start Writing to Diskette-File"},
      {"PRINT", "P", 14, 5, "Print the Diskette-File"},
      {"ERASE", "E", 21, 5, "Reset/Empty the Diskette-File"},
  };
  // A directory under the report file's name makes OPEN and ERASE fail when they open it. PRINT
  // sends its codes to the printer file first, and that one leads to /dev/full, where writes find
  // no space.
  std::filesystem::create_directory("LNACLE.RPT");
  std::filesystem::create_symlink("/dev/full", "LNACLE.PRN");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    load_menu_table(s);
    fake.keys({"D", c.key});
    EXPECT_THROW(options_menu(s), FatalError);

    // Columns count from 1 and string offsets from 0: ERASE in column 21 fills offsets 20 to 24.
    std::string attrs(80, '.');
    attrs.replace(c.column - 1, c.length, std::string(c.length, 'R'));
    EXPECT_EQ(row_attrs(s, 3), attrs);
    EXPECT_EQ(row_text(s, 4).substr(0, 60),
              c.description + std::string(60 - c.description.size(), ' '));
  }
}

TEST_F(OptionsTest, PrinterCopyIsCutToTheReportWidth) {
  struct Case {
    int width;
    std::size_t printed;
  } cases[] = {{80, 80}, {132, 100}};
  options({"P", "Y", "Q"});
  diskette("O");
  // Of these 100 characters a width of 80 lets through 80 times "a" and none of the "b"; a width
  // of 132 is wider than the line and cuts nothing.
  std::string line = std::string(90, 'a') + std::string(10, 'b');
  std::string expected_printer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    s.report.report_width = c.width;
    emit(line);
    // The printer file is not removed between the cases, so the expected text grows with it.
    expected_printer += line.substr(0, c.printed) + "\r\n";
  }
  EXPECT_EQ(read_file("LNACLE.PRN"), expected_printer);
  EXPECT_EQ(read_file("LNACLE.RPT"), line + "\r\n" + line + "\r\n");
}

TEST_F(OptionsTest, PrinterGetsTheHeadingCodesInOrder) {
  struct Case {
    int width;
    std::string after_heading;
  } cases[] = {{80, ""},
               {132,
                "\x0f\x1b"
                "0"}};
  options({"P", "Y", "Q"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    // Closing comes before removing: a printer file still open would go on taking the output under
    // no name, and the new case would find no file to read.
    s.printer.close();
    std::filesystem::remove("LNACLE.PRN");
    s.report.report_width = c.width;
    s.report.report_title = "TEST ";

    start_report(s);
    emit(std::string(140, 'c'));

    std::string date_rule = std::string(71, '=') + " 12-22-26";
    // The codes for the wide report come after the blank line that follows the heading, so the
    // heading itself is sent before them at both widths.
    EXPECT_EQ(read_file("LNACLE.PRN"),
              "\f\x12\x1b"
              "2" +
                  date_rule + "\r\n" + std::string(38, ' ') + "TEST \r\n" +
                  std::string(80, '=') + "\r\n\r\n" + c.after_heading +
                  std::string(c.width, 'c') + "\r\n");
  }
}

TEST_F(OptionsTest, WideReportInTheFilePrintsInTwoStrips) {
  diskette("O");
  s.report.report_width = 132;
  s.report.report_title = "WIDE";
  start_report(s);
  // The line changes letter at column 79, where the second strip starts: strip one ends in two
  // "b", and strip two holds all 54 of them. "narrow" ends before column 79 and leaves an empty
  // line there.
  std::string wide = std::string(78, 'a') + std::string(54, 'b');
  emit(wide);
  emit("narrow");
  diskette("P");

  std::string title = std::string(38, ' ') + "WIDE" + std::string(38, ' ');
  std::string strip1 = "\f" + std::string(71, '=') + " 12-22-26\r\n" + title +
                       "\r\n" + std::string(80, '=') + "\r\n\r\n" +
                       wide.substr(0, 80) + "\r\nnarrow\r\n";
  std::string strip2 = "\f26" + std::string(78, '=') + "\r\n" +
                       std::string(80, ' ') + "\r\n" + std::string(80, '=') +
                       "\r\n\r\n" + wide.substr(78) + "\r\n\r\n";
  EXPECT_EQ(read_file("LNACLE.PRN"),
            "\x12\x1b"
            "2" +
                strip1 + strip2);
  EXPECT_EQ(row_text(s, 10), std::string(80, ' '));
}

TEST_F(OptionsTest, FullDiskEndsWithTheFileAndTheErrorNamed) {
  diskette("O");
  s.report.report_line = "lost to a full disk";
  // The limit is set after OPEN, so it is the writing of the line that fails and not the opening
  // of the file.
  FileSizeLimit full(4);
  try {
    emit_report_line(s);
    FAIL() << "no FatalError";
  } catch (const FatalError& e) {
    EXPECT_EQ(std::string(e.what()), "LNACLE.RPT: File too large");
  }
}

}  // namespace
}  // namespace lin
