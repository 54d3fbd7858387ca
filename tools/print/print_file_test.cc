#include "print/print_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "print/pdf_test_support.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

namespace fs = std::filesystem;

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

std::vector<std::string> files_here() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct PrintFileTest : testing::Test {
  TempFolder folder;
};

TEST_F(PrintFileTest, EveryPageHoldsTheLinesTheStreamCarried) {
  // A boxed heading of code page 437 characters in normal print, then a
  // page in condensed print at eight lines per inch, 132 columns wide.
  std::string wide;
  for (int i = 0; i < 132; ++i) wide.push_back(static_cast<char>('0' + i % 10));
  const std::string stream =
      "\f\x12\x1b"
      "2" +
      crlf({"\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xbb",
            "\xba M\x81ller, Jos\x82 \xba  \xae\xa0\x83\xe3\xaf \x9c\x9d",
            "\xc8\xcd\xcd\xcd\xcd\xcd\xcd\xbc", "", "    indented",
            "\xb0\xb1\xb2\xdb \xf8\xf1\xfb \x7e"}) +
      "\f\x0f\x1b"
      "0" +
      crlf({wide, "  |099 Sallowby, Verity_____|", wide});
  write_file("LNACLE.PRN", stream);

  const StreamSummary summary =
      print_to_pdf("LNACLE.PRN", "LNACLE.PDF", Paper::kFanfold);
  EXPECT_EQ(summary.pages, 2);
  EXPECT_EQ(summary.dropped_controls, 0);

  const PdfInfo info = pdf_info("LNACLE.PDF");
  EXPECT_EQ(info.pages, 2);
  EXPECT_EQ(info.page_size, "612 x 792 pts (letter)");
  EXPECT_EQ(info.title, "LNACLE.PRN");
  const std::vector<PdfLine> first = pdf_page_lines("LNACLE.PDF", 1);
  EXPECT_EQ(texts(first), (std::vector<std::string>{
                              "╔══════╗", "║ Müller, José ║  «áâπ» £¥",
                              "╚══════╝", "    indented", "░▒▓█ °±√ ~"}));
  // Six lines to the inch, the empty line leaving its space.
  ASSERT_EQ(first.size(), 5u);
  EXPECT_NEAR(first[1].top - first[0].top, 12, 0.01);
  EXPECT_NEAR(first[3].top - first[2].top, 24, 0.01);
  const std::vector<PdfLine> second = pdf_page_lines("LNACLE.PDF", 2);
  EXPECT_EQ(texts(second), (std::vector<std::string>{
                               wide, "  |099 Sallowby, Verity_____|", wide}));
  ASSERT_EQ(second.size(), 3u);
  EXPECT_NEAR(second[1].top - second[0].top, 9, 0.01);
  EXPECT_EQ(files_here(),
            (std::vector<std::string>{"LNACLE.PDF", "LNACLE.PRN"}));
}

TEST_F(PrintFileTest, EachPaperTakesTheSameTextArea) {
  write_file("LNACLE.PRN", crlf({"first line", "", "  third"}) + "\fsecond");
  // The text area's left edge and top, and the space of one line at six
  // lines per inch, on each sheet.
  struct Case {
    Paper paper;
    const char* size;
    double left;
    double top;
    double line;
  } cases[] = {{Paper::kFanfold, "612 x 792 pts (letter)", 18, 0, 12},
               {Paper::kLetter, "612 x 792 pts (letter)", 31.09, 18, 11.45},
               {Paper::kA4, "595.276 x 841.89 pts (A4)", 18, 36.44, 11.65}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    print_to_pdf("LNACLE.PRN", "out.pdf", c.paper);
    const PdfInfo info = pdf_info("out.pdf");
    EXPECT_EQ(info.pages, 2);
    EXPECT_EQ(info.page_size, c.size);
    const std::vector<PdfLine> lines = pdf_page_lines("out.pdf", 1, c.left);
    EXPECT_EQ(texts(lines),
              (std::vector<std::string>{"first line", "  third"}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].top, c.top, 0.05);
    EXPECT_NEAR(lines[1].top - lines[0].top, 2 * c.line, 0.05);
    EXPECT_EQ(texts(pdf_page_lines("out.pdf", 2, c.left)),
              (std::vector<std::string>{"second"}));
  }
}

TEST_F(PrintFileTest, LongStreamsPaginateWithoutFormFeeds) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 200; ++i) lines.push_back("line " + std::to_string(i));
  write_file("LNACLE.PRN", crlf(lines));
  EXPECT_EQ(print_to_pdf("LNACLE.PRN", "LNACLE.PDF", Paper::kFanfold).pages, 4);
  EXPECT_EQ(pdf_info("LNACLE.PDF").pages, 4);
  const std::vector<std::string> first = texts(pdf_page_lines("LNACLE.PDF", 1));
  EXPECT_EQ(first, std::vector<std::string>(lines.begin(), lines.begin() + 66));
  EXPECT_EQ(texts(pdf_page_lines("LNACLE.PDF", 4)),
            (std::vector<std::string>{"line 199", "line 200"}));
}

TEST_F(PrintFileTest, AnEmptyStreamGivesOneEmptyPage) {
  write_file("LNACLE.PRN", "");
  const StreamSummary summary =
      print_to_pdf("LNACLE.PRN", "LNACLE.PDF", Paper::kFanfold);
  EXPECT_EQ(summary.bytes, 0);
  EXPECT_EQ(summary.pages, 1);
  EXPECT_EQ(pdf_info("LNACLE.PDF").pages, 1);
  EXPECT_TRUE(pdf_page_lines("LNACLE.PDF", 1).empty());
}

TEST_F(PrintFileTest, FailuresLeaveEveryFileAsItWas) {
  write_file("LNACLE.PRN", "text\r\n");
  write_file("old.pdf", "the old PDF");
  write_file("LNACLE.DB1", "the family");
  fs::create_directory("folder");
  struct Case {
    const char* what;
    std::string input;
    std::string output;
    std::string message;
  } cases[] = {
      {"no printer file", "MISSING.PRN", "old.pdf",
       "MISSING.PRN: No such file or directory"},
      {"the printer file is a folder", "folder", "old.pdf",
       "folder: Is a directory"},
      {"the PDF would replace the printer file", "LNACLE.PRN", "./LNACLE.PRN",
       "./LNACLE.PRN: is the printer file itself; choose another name for "
       "the PDF"},
      {"no such folder for the PDF", "LNACLE.PRN", "none/out.pdf",
       "none/out.pdf: No such file or directory"},
      {"the PDF would replace the individuals file", "LNACLE.PRN", "LNACLE.DB1",
       "LNACLE.DB1: is a file of the family database; choose another name "
       "for the PDF"},
      {"the PDF would replace another folder's place file", "LNACLE.PRN",
       "folder/LNACLE.DB2",
       "folder/LNACLE.DB2: is a file of the family database; choose another "
       "name for the PDF"},
  };
  const std::vector<std::string> before = files_here();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      print_to_pdf(c.input, c.output, Paper::kFanfold);
      ADD_FAILURE() << "no error";
    } catch (const PrintError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(files_here(), before);
    EXPECT_EQ(read_file("old.pdf"), "the old PDF");
    EXPECT_EQ(read_file("LNACLE.PRN"), "text\r\n");
    EXPECT_EQ(read_file("LNACLE.DB1"), "the family");
  }
}

TEST_F(PrintFileTest, AFullDiskLeavesTheOldPdfWhole) {
  // A file size limit makes writes fail as on a full disk, in a child so
  // that the limit stays there.
  std::string stream;
  for (int i = 0; i < 2000; ++i) stream += "\f" + std::string(80, 'x') + "\r\n";
  write_file("LNACLE.PRN", stream);
  write_file("LNACLE.PDF", "the old PDF");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{20000, 20000};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      print_to_pdf("LNACLE.PRN", "LNACLE.PDF", Paper::kFanfold);
    } catch (const PrintError& e) {
      _exit(std::string(e.what()) == "LNACLE.PDF: File too large" ? 3 : 4);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(read_file("LNACLE.PDF"), "the old PDF");
  EXPECT_EQ(files_here(),
            (std::vector<std::string>{"LNACLE.PDF", "LNACLE.PRN"}));
}

TEST(DefaultPdfNameTest, TakesThePrinterFilesNameAndFolder) {
  struct Case {
    const char* input;
    const char* output;
  } cases[] = {
      {"LNACLE.PRN", "LNACLE.PDF"}, {"demo/LNACLE.PRN", "demo/LNACLE.PDF"},
      {"chart.prn", "chart.pdf"},   {"Chart.Prn", "Chart.pdf"},
      {"stream", "stream.pdf"},     {"/tmp/a.b/stream", "/tmp/a.b/stream.pdf"}};
  for (const Case& c : cases) {
    EXPECT_EQ(default_pdf_name(c.input), c.output) << c.input;
  }
}

}  // namespace
}  // namespace lin
