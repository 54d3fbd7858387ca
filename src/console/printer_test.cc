#include "console/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "console/fatal_error.h"
#include "support/temp_folder.h"

namespace lin {

namespace {

struct PrinterTest : testing::Test {
  TempFolder folder;
  Printer printer{"LNACLE.PRN"};

  std::string printed() {
    printer.close();
    return read_file("LNACLE.PRN");
  }
};

TEST_F(PrinterTest, LongLinesBreakAtThePrinterWidth) {
  const std::string a150(150, 'a');
  const std::string b150(150, 'b');
  struct Case {
    const char* what;
    int width;
    std::string line;
    std::string bytes;
  };
  const Case cases[] = {
      {"300 at 150", 150, a150 + b150, a150 + "\r\n" + b150 + "\r\n"},
      {"300 at 255 (never)", 255, a150 + b150, a150 + b150 + "\r\n"},
      {"exactly 150", 150, a150, a150 + "\r\n"},
      {"151 at 150", 150, a150 + "c", a150 + "\r\nc\r\n"},
      {"empty", 150, "", "\r\n"},
      {"40 at 16", 16, std::string(40, 'x'),
       std::string(16, 'x') + "\r\n" + std::string(16, 'x') + "\r\n" +
           std::string(8, 'x') + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("LNACLE.PRN");
    printer.set_printer_width(c.width);
    printer.printer_line(c.line);
    EXPECT_EQ(printed(), c.bytes);
  }
}

TEST_F(PrinterTest, TheColumnCarriesAcrossTextsAndControlCodesPass) {
  printer.set_printer_width(10);
  printer.printer_text(
      "\x1b"
      "2");
  printer.printer_text("abcd");
  printer.printer_line("efgh");  // 10 bytes on the line so far: no break
  printer.printer_line("0123456789AB");
  EXPECT_EQ(printed(),
            "\x1b"
            "2abcdefgh\r\n0123456789\r\nAB\r\n");
}

TEST_F(PrinterTest, OutputIsAppendedToWhatIsThere) {
  write_file("LNACLE.PRN", "EARLIER\r\n");
  printer.printer_line("LATER");
  EXPECT_EQ(printed(), "EARLIER\r\nLATER\r\n");
  // Nothing is created until something is printed.
  Printer other("OTHER.PRN");
  other.close();
  EXPECT_FALSE(std::filesystem::exists("OTHER.PRN"));
  other.printer_text("X");
  other.close();
  EXPECT_EQ(read_file("OTHER.PRN"), "X");
}

TEST_F(PrinterTest, AFullDiskIsAFatalErrorNamingThePrinterFile) {
  ASSERT_EQ(symlink("/dev/full", "LNACLE.PRN"), 0);
  try {
    printer.printer_line("LOST");
    ADD_FAILURE() << "no FatalError";
  } catch (const FatalError& e) {
    EXPECT_EQ(std::string(e.what()), "LNACLE.PRN: No space left on device");
  }
}

TEST_F(PrinterTest, AnUnwritablePlaceIsAFatalErrorNamingIt) {
  std::filesystem::create_directory("LNACLE.PRN");
  try {
    printer.printer_text("X");
    ADD_FAILURE() << "no FatalError";
  } catch (const FatalError& e) {
    EXPECT_EQ(std::string(e.what()), "LNACLE.PRN: Is a directory");
  }
}

}  // namespace

}  // namespace lin
