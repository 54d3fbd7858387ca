#include "main_menu/print_from_menu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/keys.h"
#include "main_menu/main_menu.h"
#include "print/pdf_test_support.h"
#include "state.h"
#include "support/recording_platform.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

namespace fs = std::filesystem;

std::string padded(std::string text) {
  text.resize(kScreenColumns, ' ');
  return text;
}

struct PrintFromMenuTest : testing::Test {
  TempFolder folder;
  ScriptedPlatform fake;
  State s{fake};

  // Chooses PRINT on the main bar and ANSWER (when given) to the question
  // whether to start the printer file afresh; returns with the notice shown,
  // waiting for Esc.
  void choose_print(const char* answer = nullptr) {
    fake.keys({"P"});
    if (answer != nullptr) fake.keys({answer});
    EXPECT_THROW(main_menu(s), KeysExhausted);
  }

  // PRINT, ANSWER to the question, Esc: the lines of each page printed.
  std::vector<std::vector<std::string>> print_pages(const char* answer) {
    choose_print(answer);
    fake.keys({kEsc});
    std::vector<std::vector<std::string>> pages;
    if (!fs::exists("LNACLE.PDF")) return pages;
    for (int page = 1; page <= pdf_info("LNACLE.PDF").pages; ++page) {
      pages.push_back(texts(pdf_page_lines("LNACLE.PDF", page)));
    }
    fs::remove("LNACLE.PDF");
    return pages;
  }
};

using Pages = std::vector<std::vector<std::string>>;

// What the charts do to the printer file: append to it.
void send_to_printer(const std::string& bytes) {
  std::ofstream("LNACLE.PRN", std::ios::binary | std::ios::app) << bytes;
}

TEST_F(PrintFromMenuTest, MakesThePdfAndShowsItsPagesAndName) {
  const std::string stream =
      "\f\x12\x1b"
      "2first page\r\n\fsecond page\r\n";
  write_file("LNACLE.PRN", stream);
  choose_print("N");
  EXPECT_EQ(row_text(s, 3), padded("CHARTS  DRAW  MAINTENANCE  PRINT  QUIT  "));
  EXPECT_EQ(row_attrs(s, 3).substr(25, 10), "..RRRRR...");
  EXPECT_EQ(row_text(s, 4), padded("Print the Printer File as PDF"));
  EXPECT_EQ(
      row_text(s, 25),
      padded("2 pages printed to LNACLE.PDF ... Press [Esc] to continue"));
  EXPECT_EQ(row_attrs(s, 25).substr(17, 14), "..RRRRRRRRRR..");
  EXPECT_EQ(row_text(s, 10), padded(""));
  EXPECT_EQ(pdf_info("LNACLE.PDF").pages, 2);
  EXPECT_EQ(texts(pdf_page_lines("LNACLE.PDF", 2)),
            std::vector<std::string>{"second page"});
  EXPECT_EQ(read_file("LNACLE.PRN"), stream);  // left as it was

  // Esc clears row 25; the bar waits again with PRINT remembered.
  fake.keys({kEsc, "Q"});
  main_menu(s);
  EXPECT_EQ(row_text(s, 25), padded(""));
}

TEST_F(PrintFromMenuTest, ShowsTheBlinkingMessageWhileItPrints) {
  RecordingPlatform platform;
  State printing{platform};
  write_file("LNACLE.PRN", "text\r\n");
  platform.keys({"P"});
  EXPECT_THROW(main_menu(printing), KeysExhausted);
  bool shown = false;
  for (const Screen& screen : platform.frames) {
    if (row_text(screen, 10).substr(28, 19) == "Printing LNACLE.PDF") {
      shown = true;
      EXPECT_EQ(row_attrs(screen, 10).substr(28, 19), std::string(19, 'B'));
      EXPECT_EQ(row_attrs(screen, 3).substr(27, 5), "RRRRR");
    }
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(row_text(printing, 10), padded(""));
}

TEST_F(PrintFromMenuTest, SaysWhenThereIsNothingToPrint) {
  struct Case {
    const char* what;
    bool exists;
    std::string notice;
  } cases[] = {
      {"no printer file", false,
       "Nothing to Print: LNACLE.PRN is missing ... Press [Esc] to continue"},
      {"an empty printer file", true,
       "Nothing to Print: LNACLE.PRN is empty ... Press [Esc] to continue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.exists) write_file("LNACLE.PRN", "");
    choose_print();
    EXPECT_EQ(row_text(s, 25), padded(c.notice));
    EXPECT_EQ(row_attrs(s, 25).substr(16, 14), "..RRRRRRRRRR..");
    EXPECT_FALSE(fs::exists("LNACLE.PDF"));
    fake.keys({kEsc});
  }
}

TEST_F(PrintFromMenuTest, ShowsWhatWentWrong) {
  write_file("LNACLE.PRN", "text\r\n");
  fs::create_directory("LNACLE.PDF");  // not a file it can replace
  choose_print();
  EXPECT_EQ(row_text(s, 7), padded(" LNACLE.PDF: Is a directory"));
  EXPECT_EQ(row_text(s, 25),
            padded("LNACLE.PDF not printed ... Press [Esc] to continue"));
  EXPECT_EQ(row_attrs(s, 25).substr(0, 12), "RRRRRRRRRR..");
  EXPECT_TRUE(fs::is_directory("LNACLE.PDF"));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 2);
  fake.keys({kEsc});
  EXPECT_THROW(main_menu(s), KeysExhausted);
  EXPECT_EQ(row_text(s, 7), padded(""));
}

TEST_F(PrintFromMenuTest, AFifoPrinterFileIsRefusedNotWaitedOn) {
  // Nobody writes to it: opening it to read would wait for ever.
  ASSERT_EQ(mkfifo("LNACLE.PRN", 0600), 0);
  choose_print();
  EXPECT_EQ(row_text(s, 7), padded(" LNACLE.PRN: a FIFO, not a regular file"));
  EXPECT_EQ(row_text(s, 25),
            padded("LNACLE.PDF not printed ... Press [Esc] to continue"));
  EXPECT_FALSE(fs::exists("LNACLE.PDF"));
  fake.keys({kEsc});
}

TEST_F(PrintFromMenuTest, PrintsOnlyWhatWasSentSinceTheLastPrint) {
  send_to_printer("\fpedigree\r\n");
  EXPECT_EQ(print_pages("N"), (Pages{{"pedigree"}}));
  send_to_printer("\fdescendants\r\n\fscan\r\n");
  EXPECT_EQ(print_pages("N"), (Pages{{"descendants"}, {"scan"}}));

  // Nothing new: no PDF, and the question all the same.
  choose_print("N");
  EXPECT_EQ(row_text(s, 25), padded("Nothing New to Print: LNACLE.PRN all "
                                    "printed ... Press [Esc] to continue"));
  EXPECT_FALSE(fs::exists("LNACLE.PDF"));
  fake.keys({kEsc});
  EXPECT_EQ(read_file("LNACLE.PRN"),
            "\fpedigree\r\n\fdescendants\r\n\fscan\r\n");
}

TEST_F(PrintFromMenuTest, APrinterFileEmptiedOrReplacedSinceIsPrintedWhole) {
  struct Case {
    const char* what;
    void (*change)();
  } cases[] = {
      {"emptied by hand, then two charts",
       [] {
         write_file("LNACLE.PRN", "");
         send_to_printer("\fnew one\r\n\fnew two and longer\r\n");
       }},
      {"replaced by another file",
       [] {
         write_file("other.prn", "\fnew one\r\n\fnew two and longer\r\n");
         fs::rename("other.prn", "LNACLE.PRN");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    send_to_printer("\fold chart\r\n");
    EXPECT_EQ(print_pages("N"), (Pages{{"old chart"}}));
    c.change();
    EXPECT_EQ(print_pages("N"), (Pages{{"new one"}, {"new two and longer"}}));
    fs::remove("LNACLE.PRN");
  }
}

TEST_F(PrintFromMenuTest, AsksWhetherToStartThePrinterFileAfresh) {
  send_to_printer("\fpedigree\r\n");
  choose_print();
  EXPECT_EQ(row_text(s, 3), padded("NO  YES"));
  EXPECT_EQ(row_attrs(s, 3).substr(0, 4), "RR..");
  EXPECT_EQ(row_text(s, 4), padded("Keep LNACLE.PRN as It Is"));
  EXPECT_EQ(row_text(s, 25), padded("1 page printed to LNACLE.PDF"));

  // YES empties it; the charts append again and only that is printed.
  send_to_printer("\fscan\r\n");
  choose_print("Y");
  EXPECT_EQ(row_text(s, 3), padded("CHARTS  DRAW  MAINTENANCE  PRINT  QUIT  "));
  EXPECT_EQ(row_text(s, 25),
            padded("1 page printed to LNACLE.PDF, LNACLE.PRN emptied ... "
                   "Press [Esc] to continue"));
  EXPECT_EQ(texts(pdf_page_lines("LNACLE.PDF", 1)),
            std::vector<std::string>{"scan"});
  EXPECT_EQ(read_file("LNACLE.PRN"), "");
  EXPECT_FALSE(fs::exists("LNACLE.PRM"));
  fake.keys({kEsc});
  send_to_printer("\fdescendants\r\n");
  EXPECT_EQ(print_pages("N"), (Pages{{"descendants"}}));

  // After "Nothing New" the same question; YES there empties it too.
  fake.keys({"P", kRight});
  EXPECT_THROW(main_menu(s), KeysExhausted);
  EXPECT_EQ(row_text(s, 4),
            padded("Start LNACLE.PRN Afresh: Empty It for the Next Charts"));
  EXPECT_EQ(row_text(s, 25),
            padded("Nothing New to Print since the Last PRINT"));
  choose_print("Y");
  EXPECT_EQ(row_text(s, 25), padded("Nothing New to Print: LNACLE.PRN "
                                    "emptied ... Press [Esc] to continue"));
  EXPECT_EQ(read_file("LNACLE.PRN"), "");
  fake.keys({kEsc});
}

}  // namespace
}  // namespace lin
