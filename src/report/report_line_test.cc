/*
 * Checks where a report line goes: 80 characters to the screen, the part within report_width to
 * the printer, the whole line to the report file. The emit helper stores a line and sends it, and
 * the test then reads back the screen or the files. Keys have to be queued before a line that will
 * pause, because the pause reads them until Esc. The last tests call wait_for_escape and
 * show_notice directly, and then make the printer and the report file fail.
 */
#include "report/report_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "console/keys.h"
#include "state.h"
#include "support/file_size_limit.h"
#include "support/recording_platform.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {

namespace {

// Remembers the printer file too, as it stood each time a screen was shown.
class PrinterRecordingPlatform : public RecordingPlatform {
 public:
  // Reading the file at this moment shows what had reached the printer while the program was still
  // waiting; a read after the test would see only the final contents.
  void present(const Screen& screen) override {
    RecordingPlatform::present(screen);
    printed.push_back(read_file("LNACLE.PRN"));
  }
  std::vector<std::string> printed;
};

struct ReportLineTest : testing::Test {
  TempFolder folder;
  PrinterRecordingPlatform fake;
  State s{fake};

  void emit(const std::string& line) {
    s.report.report_line = line;
    emit_report_line(s);
  }
  // The report file is opened before its setting is turned on, since emit_report_line writes to it
  // without opening it. The printer needs no such step here.
  void copies_on() {
    s.settings.printer_on = "Y";
    s.report_file.open_output("LNACLE.RPT");
    s.settings.report_file_on = "Y";
  }
  static std::string blanks(std::size_t n) { return std::string(n, ' '); }
};

TEST_F(ReportLineTest, CopiesGoToScreenPrinterAndFileByTheirWidths) {
  struct Case {
    const char* what;
    std::string line;
    int report_width;
    std::string screen;   // row 1
    std::string printer;  // LNACLE.PRN
  };
  const std::string hundred = std::string(50, 'a') + std::string(50, 'b');
  const Case cases[] = {
      {"empty line", "", 80, blanks(80), "\r\n"},
      {"100 characters at width 80", hundred, 80, hundred.substr(0, 80),
       hundred.substr(0, 80) + "\r\n"},
      {"100 characters at width 132", hundred, 132, hundred.substr(0, 80),
       hundred + "\r\n"},
      {"short line", "Ann", 132, padded("Ann"), "Ann\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder each;
    copies_on();
    s.screen.clear_screen();
    s.report.report_width = c.report_width;
    emit(c.line);
    s.report_file.close();
    EXPECT_EQ(row_text(s, 1), c.screen);
    EXPECT_EQ(s.screen.cursor_row(), 2);
    EXPECT_EQ(s.screen.cursor_column(), 1);
    EXPECT_EQ(read_file("LNACLE.PRN"), c.printer);
    EXPECT_EQ(read_file("LNACLE.RPT"), c.line + "\r\n");
    EXPECT_EQ(s.report.report_line, c.line);
    s.printer.close();
  }
}

TEST_F(ReportLineTest, CopiesAreMadeOnlyWhenTheirSettingIsY) {
  s.report_file.open_output("LNACLE.RPT");
  // Only a capital Y turns a copy on. The printer file is then not even created, while the report
  // file exists, empty, because the test opened it.
  s.settings.printer_on = "y";
  s.settings.report_file_on = "N";
  emit("NOT COPIED");
  s.report_file.close();
  EXPECT_EQ(row_text(s, 1), padded("NOT COPIED"));
  EXPECT_EQ(read_file("LNACLE.RPT"), "");
  EXPECT_FALSE(std::filesystem::exists("LNACLE.PRN"));
}

TEST_F(ReportLineTest, TheTwentyFourthLinePausesUntilEsc) {
  s.screen.clear_screen();
  for (int i = 1; i <= 23; ++i) emit("LINE " + std::to_string(i));
  EXPECT_EQ(fake.beeps, 0);
  EXPECT_EQ(fake.waits, 0);
  EXPECT_EQ(row_text(s, 23), padded("LINE 23"));
  EXPECT_EQ(row_text(s, 24), blanks(80));

  fake.keys({kEnter, kSpace, kUp, kDown, kLeft, kRight, "x", kEsc});
  emit("LINE 24");
  EXPECT_EQ(fake.beeps, 1);
  EXPECT_EQ(fake.waits, 8);  // every other key was read and dropped

  const Screen& paused = fake.frames.back();
  EXPECT_EQ(row_text(paused, 25),
            padded("[WAITING] ... Press [Esc] to continue"));
  // The waiting text takes 14 columns and the word Press with its blank 6, so the highlighted
  // [Esc] covers columns 21 to 25.
  EXPECT_EQ(row_attrs(paused, 25),
            std::string(20, '.') + "RRRRR" + std::string(55, '.'));
  EXPECT_EQ(row_text(paused, 23), padded("LINE 23"));

  EXPECT_EQ(row_text(s, 1), padded("LINE 24"));
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(row_text(s, r), blanks(80)) << r;
  EXPECT_EQ(s.screen.cursor_row(), 2);
}

TEST_F(ReportLineTest, PrinterAndFileGetEachLineOnceInOrderAcrossPauses) {
  copies_on();
  s.screen.clear_screen();
  fake.keys({kEsc, kEsc});
  std::string expected;
  for (int i = 1; i <= 50; ++i) {
    emit("LINE " + std::to_string(i));
    expected += "LINE " + std::to_string(i) + "\r\n";
  }
  s.report_file.close();
  EXPECT_EQ(fake.waits, 2);
  EXPECT_EQ(read_file("LNACLE.PRN"), expected);
  EXPECT_EQ(read_file("LNACLE.RPT"), expected);
  // While paused before line 24, the printer had lines 1 to 23 only.
  ASSERT_EQ(fake.printed.size(), 2u);
  EXPECT_EQ(fake.printed[0], expected.substr(0, expected.find("LINE 24")));
  // The second page started on row 1 again: lines 47 to 50 on rows 1 to 4.
  EXPECT_EQ(row_text(s, 1), padded("LINE 47"));
  EXPECT_EQ(row_text(s, 4), padded("LINE 50"));
}

TEST_F(ReportLineTest, WithoutPauseTheScreenScrollsAndRow25IsLeftAlone) {
  s.settings.pause_on = "N";
  s.screen.move_cursor(25, 1);
  s.screen.put_text("BOTTOM");
  s.screen.move_cursor(1, 1);
  for (int i = 1; i <= 30; ++i) emit("LINE " + std::to_string(i));
  EXPECT_EQ(fake.beeps, 0);
  EXPECT_EQ(fake.waits, 0);
  EXPECT_EQ(row_text(s, 1), padded("LINE 8"));
  EXPECT_EQ(row_text(s, 23), padded("LINE 30"));
  EXPECT_EQ(row_text(s, 24), blanks(80));
  EXPECT_EQ(row_text(s, 25), padded("BOTTOM"));
}

TEST_F(ReportLineTest, WaitForEscapeWritesThePromptWhereTheCursorStands) {
  struct Case {
    const char* what;
    int row, column;  // cursor before the call
    std::string row25;
  };
  // Above row 25 the cursor's column is ignored and the prompt starts at column 1; on row 25 it
  // follows the text already there, here from column 11.
  const Case cases[] = {
      {"cursor above row 25", 7, 30, padded("Press [Esc] to continue")},
      {"cursor on row 25", 25, 11,
       padded(blanks(10) + "Press [Esc] to continue")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.screen.clear_screen();
    // Column 80 of row 25 is never blanked by the prompt.
    s.screen.move_cursor(25, 79);
    s.screen.put_text("YZ");
    s.screen.move_cursor(c.row, c.column);
    fake.frames.clear();
    fake.keys({kEnter, kEsc});
    wait_for_escape(s);
    std::string shown = c.row25;
    // The prompt is too short to reach columns 79 and 80, so both letters show during the wait.
    // The blanking after Esc covers columns 1 to 79: Y goes, Z stays and the cursor ends on column
    // 80.
    shown.replace(78, 2, "YZ");
    EXPECT_EQ(row_text(fake.frames.back(), 25), shown);
    EXPECT_EQ(row_text(s, 25), blanks(79) + "Z");
    EXPECT_EQ(row_attrs(s, 25), std::string(80, '.'));
    EXPECT_EQ(s.screen.cursor_row(), 25);
    EXPECT_EQ(s.screen.cursor_column(), 80);
    EXPECT_EQ(s.screen.current_attr(), Attr::kNormal);
  }
}

TEST_F(ReportLineTest, ShowNoticeHighlightsTheMiddlePiece) {
  struct Case {
    const char* what;
    std::string first, highlighted, last;
    std::string row25, attrs;
  };
  // The prompt follows the last piece. With three pieces, 4 plain columns, 6 highlighted and then
  // 5 plus 6 plain ones come first, so [Esc] starts at column 22.
  const Case cases[] = {
      {"three empty pieces", "", "", "", padded("Press [Esc] to continue"),
       "......RRRRR" + std::string(69, '.')},
      {"three pieces", "Use ", "SELECT", " now ",
       padded("Use SELECT now Press [Esc] to continue"),
       "....RRRRRR" + std::string(11, '.') + "RRRRR" + std::string(54, '.')},
      {"first piece only", "Invalid ... ", "", "",
       padded("Invalid ... Press [Esc] to continue"),
       std::string(18, '.') + "RRRRR" + std::string(57, '.')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.screen.clear_screen();
    fake.frames.clear();
    fake.keys({kEsc});
    show_notice(s, c.first, c.highlighted, c.last);
    EXPECT_EQ(row_text(fake.frames.back(), 25), c.row25);
    EXPECT_EQ(row_attrs(fake.frames.back(), 25), c.attrs);
    EXPECT_EQ(row_text(s, 25), blanks(80));
    EXPECT_EQ(fake.keys_left(), 0u);
  }
}

TEST_F(ReportLineTest, AFullDiskEndsTheProgramNamingTheFile) {
  struct Case {
    const char* what;
    const char* file;
  };
  // The printer may be a link to a device; the report file may not, so a
  // limit on file sizes fills its disk.
  const Case cases[] = {{"printer", "LNACLE.PRN"},
                        {"report file", "LNACLE.RPT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder each;
    const bool printer = std::string(c.file) == "LNACLE.PRN";
    if (printer) {
      ASSERT_EQ(symlink("/dev/full", c.file), 0);
    }
    copies_on();
    // The printer copy is written before the report file copy, so it is turned off here; the size
    // limit would otherwise stop it first.
    if (!printer) s.settings.printer_on = "N";
    try {
      // Declared inside the try block, so it is destroyed before the handler runs. LOST with its
      // line end is 6 bytes, over the limit of 4; the printer case sets no limit.
      FileSizeLimit full(printer ? RLIM_INFINITY : 4);
      emit("LOST");
      ADD_FAILURE() << "no FatalError";
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.file, 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(printer ? "No space left on device"
                                                   : "File too large"),
                std::string::npos)
          << e.what();
    }
    s.report_file.close();
    s.printer.close();
    s.settings.report_file_on = "";
    s.settings.printer_on = "N";
  }
}

}  // namespace

}  // namespace lin
