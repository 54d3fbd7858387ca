#include "print/print_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "print/pdf_test_support.h"
#include "print/printed_mark.h"
#include "support/command_output.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

namespace fs = std::filesystem;

using Output = CommandOutput;

struct PrintCommandTest : testing::Test {
  TempFolder folder;
  std::string saved_path = getenv("PATH") ? getenv("PATH") : "";

  ~PrintCommandTest() override { setenv("PATH", saved_path.c_str(), 1); }

  static Output command(const std::vector<std::string>& args) {
    return capture_output([&](std::FILE* out, std::FILE* err) {
      return run_print_command(args, out, err);
    });
  }

  // A PATH holding only an lp that records its arguments and exits STATUS.
  void fake_lp(int status) {
    fs::create_directories("bin");
    write_file("bin/lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > lp.args\nexit " +
                             std::to_string(status) + "\n");
    fs::permissions("bin/lp", fs::perms::owner_all);
    setenv("PATH", (folder.path() / "bin").c_str(), 1);
  }
};

TEST_F(PrintCommandTest, HelpVersionAndUsageErrors) {
  Output help = command({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: lineacle-print [PRINTER-FILE]"));
  EXPECT_NE(help.out.find("\nexit status:\n  0  done\n  1  "),
            std::string::npos);
  EXPECT_EQ(command({"--version"}).out, "lineacle-print 1.1.0\n");

  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--paper", "legal"}, "no paper legal (fanfold, letter or a4)"},
      {{"--paper"}, "--paper needs a value"},
      {{"-o"}, "-o needs a value"},
      {{"--colour"}, "unknown option --colour"},
      {{"A.PRN", "B.PRN"}, "one printer file at a time"},
      {{"--since-last", "--all"}, "--since-last or --all, not both"},
      {{"scan.prn", "--since-last"},
       "--since-last is for a family folder's LNACLE.PRN only"},
      {{"scan.prn", "--afresh"},
       "--afresh is for a family folder's LNACLE.PRN only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Output o = command(c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.err.starts_with("lineacle-print: " + c.message + "\nusage:"))
        << o.err;
  }
  EXPECT_FALSE(fs::exists("LNACLE.PDF"));
}

TEST_F(PrintCommandTest, RendersThePrinterFileAndSaysWhatItDid) {
  struct Case {
    std::vector<std::string> args;
    std::string stream;
    std::string pdf;
    std::string said;
  } cases[] = {
      {{},
       "one\fTwo\r\n",
       "LNACLE.PDF",
       "lineacle-print: 2 pages from LNACLE.PRN written to LNACLE.PDF\n"},
      {{"LNACLE.PRN", "-o", "chart.pdf", "--paper", "A4"},
       "a\x07\x1b"
       "Eb\x1b",
       "chart.pdf",
       "lineacle-print: 1 page from LNACLE.PRN written to chart.pdf; 4 "
       "control bytes not obeyed, left out\n"},
      {{"--paper", "letter"},
       "",
       "LNACLE.PDF",
       "lineacle-print: LNACLE.PRN is empty; LNACLE.PDF holds one empty "
       "page\n"},
      {{"--", "-odd.prn"},
       "x",
       "./-odd.pdf",
       "lineacle-print: 1 page from -odd.prn written to -odd.pdf\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const std::string input =
        c.args.size() == 2 && c.args[0] == "--" ? c.args[1] : "LNACLE.PRN";
    write_file(input, c.stream);
    Output o = command(c.args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.said);
    EXPECT_EQ(o.err, "");
    EXPECT_GE(pdf_info(c.pdf).pages, 1);
  }
}

TEST_F(PrintCommandTest, AMissingPrinterFileIsNamed) {
  Output o = command({});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "lineacle-print: LNACLE.PRN: No such file or directory (the "
            "charts write it with PRINTER on)\n");
  o = command({"other.prn"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "lineacle-print: other.prn: No such file or directory\n");
  EXPECT_TRUE(fs::is_empty("."));
}

TEST_F(PrintCommandTest, LpGetsThePdfAsOneArgument) {
  write_file("LNACLE.PRN", "text\r\n");
  fs::create_directory("my files");
  fake_lp(0);
  Output o = command({"-o", "my files/-chart.pdf", "--lp"});
  EXPECT_EQ(o.status, 0) << o.err;
  const std::string pdf = (folder.path() / "my files/-chart.pdf").string();
  EXPECT_EQ(read_file("lp.args"), pdf + "\n");
  EXPECT_NE(o.out.find("sent to the printer with lp"), std::string::npos);

  fake_lp(1);
  o = command({"--lp"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "lineacle-print: lp did not take LNACLE.PDF (exit status 1); the "
            "PDF is kept\n");
  EXPECT_TRUE(fs::exists("LNACLE.PDF"));
}

TEST_F(PrintCommandTest, SaysSoWhenNoPrintingSystemIsInstalled) {
  write_file("LNACLE.PRN", "text\r\n");
  fs::create_directory("empty");
  setenv("PATH", (folder.path() / "empty").c_str(), 1);
  Output o = command({"--lp"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "lineacle-print: no printing system is installed (there is no lp "
            "command); the PDF is LNACLE.PDF\n");
  setenv("PATH", saved_path.c_str(), 1);
  EXPECT_EQ(pdf_info("LNACLE.PDF").pages, 1);
}

TEST_F(PrintCommandTest, TheTitleNamesThePrinterFileOrWhatIsGiven) {
  write_file("LNACLE.PRN", "text\r\n");
  ASSERT_EQ(command({}).status, 0);
  EXPECT_EQ(pdf_info("LNACLE.PDF").title, "LNACLE.PRN");
  ASSERT_EQ(command({"--title", "The Ash family"}).status, 0);
  EXPECT_EQ(pdf_info("LNACLE.PDF").title, "The Ash family");
}

TEST_F(PrintCommandTest, RefusesToReadOrReplaceWhatIsNoRegularFile) {
  // A FIFO nobody writes to would hold the open for ever.
  ASSERT_EQ(mkfifo("LNACLE.PRN", 0600), 0);
  Output o = command({});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "lineacle-print: LNACLE.PRN: a FIFO, not a regular file\n");
  fs::remove("LNACLE.PRN");

  write_file("LNACLE.PRN", "text\r\n");
  ASSERT_EQ(mkfifo("pipe.pdf", 0600), 0);
  // A device node needs root, as the tests have on CI.
  const bool device = mknod("null.pdf", S_IFCHR | 0666, makedev(1, 3)) == 0;
  struct Case {
    std::string output;
    std::string message;
  } cases[] = {
      {"pipe.pdf", "pipe.pdf: a FIFO, not a regular file"},
      {"null.pdf", "null.pdf: a device, not a regular file"},
  };
  for (const Case& c : cases) {
    if (c.output == "null.pdf" && !device) continue;
    SCOPED_TRACE(c.output);
    o = command({"-o", c.output});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "lineacle-print: " + c.message + "\n");
  }
  EXPECT_TRUE(fs::is_fifo("pipe.pdf"));
  if (device) {
    EXPECT_TRUE(fs::is_character_file("null.pdf"));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), device ? 3 : 2);
}

TEST_F(PrintCommandTest, NeverWritesUnderTheNameOfADatabaseFile) {
  write_file("LNACLE.PRN", "text\r\n");
  write_file("LNACLE.UND", "the undo history");
  fs::create_directory("other");
  write_file("other/LNACLE.DB1", "another family");
  for (const std::string name :
       {"LNACLE.DBJ", "LNACLE.UND", "other/LNACLE.DB1", "LNACLE.DB2",
        "LNACLE.RPT", "LNACLE.TREE", "LNACLE.TREE-wal", "lnacle.tree-journal",
        "other/LNACLE.TREE-shm"}) {
    SCOPED_TRACE(name);
    Output o = command({"-o", name});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "lineacle-print: " + name +
                         ": is a file of the family database; choose another "
                         "name for the PDF\n");
  }
  EXPECT_EQ(read_file("LNACLE.UND"), "the undo history");
  EXPECT_EQ(read_file("other/LNACLE.DB1"), "another family");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 3);
  EXPECT_EQ(std::distance(fs::directory_iterator("other"), {}), 1);
}

TEST_F(PrintCommandTest, ControlBytesOfFileNamesAreShownEscaped) {
  Output o = command({"\x1b]0;owned\x07.prn"});
  EXPECT_EQ(o.err,
            "lineacle-print: \\x1b]0;owned\\x07.prn: No such file or "
            "directory\n");
  write_file("LNACLE.PRN", "text\r\n");
  o = command({"-o", "a\x1b[2Jb.pdf"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "lineacle-print: 1 page from LNACLE.PRN written to "
            "a\\x1b[2Jb.pdf\n");
}

TEST_F(PrintCommandTest, SinceLastPrintsWhatWasSentSinceTheLastPrint) {
  struct Step {
    const char* what;
    std::vector<std::string> args;
    void (*before)();
    std::string said;
    std::vector<std::string> first_page;  // empty: no PDF written
  } steps[] = {
      {"the first print, whole",
       {"--since-last"},
       [] { write_file("LNACLE.PRN", "\fone\r\n"); },
       "1 page from LNACLE.PRN written to LNACLE.PDF",
       {"one"}},
      {"a chart more",
       {"--since-last"},
       [] { std::ofstream("LNACLE.PRN", std::ios::app) << "\ftwo\r\n"; },
       "1 page from LNACLE.PRN (what was sent since its last print) written "
       "to LNACLE.PDF",
       {"two"}},
      {"nothing more",
       {"--since-last"},
       nullptr,
       "nothing was sent to LNACLE.PRN since its last print; no PDF written "
       "(--all prints it whole)",
       {}},
      {"the whole file on demand",
       {"--all"},
       nullptr,
       "2 pages from LNACLE.PRN written to LNACLE.PDF",
       {"one"}},
      {"emptied and filled again since",
       {"--since-last"},
       [] { write_file("LNACLE.PRN", "\fthree and more\r\n\ffour\r\n"); },
       "2 pages from LNACLE.PRN (all of it: emptied or replaced since its "
       "last print) written to LNACLE.PDF",
       {"three and more"}},
      {"a mark that is not one",
       {"--since-last"},
       [] { write_file("LNACLE.PRM", "rubbish"); },
       "2 pages from LNACLE.PRN written to LNACLE.PDF",
       {"three and more"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.before != nullptr) step.before();
    fs::remove("LNACLE.PDF");
    Output o = command(step.args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "lineacle-print: " + step.said + "\n");
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(fs::exists("LNACLE.PDF"), !step.first_page.empty());
    if (!step.first_page.empty()) {
      EXPECT_EQ(texts(pdf_page_lines("LNACLE.PDF", 1)), step.first_page);
    }
  }
}

TEST_F(PrintCommandTest, AfreshEmptiesThePrinterFileOnlyWhenAllIsPrinted) {
  write_file("LNACLE.PRN", "\fone\r\n");
  Output o = command({"--since-last", "--afresh"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out,
            "lineacle-print: 1 page from LNACLE.PRN written to LNACLE.PDF\n"
            "lineacle-print: LNACLE.PRN emptied; the charts start it afresh\n");
  EXPECT_EQ(read_file("LNACLE.PRN"), "");

  // Sent after the print and before the emptying: kept.
  write_file("LNACLE.PRN", "\ftwo\r\n");
  ASSERT_EQ(command({}).status, 0);
  std::ofstream("LNACLE.PRN", std::ios::binary | std::ios::app) << "\fthree";
  EXPECT_EQ(start_printer_file_afresh("LNACLE.PRN").outcome,
            AfreshOutcome::kUnprinted);
  EXPECT_EQ(read_file("LNACLE.PRN"), "\ftwo\r\n\fthree");
}

}  // namespace
}  // namespace lin
