#include "console/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "console/fatal_error.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace lin {

namespace {

// The message of the FatalError that F throws, or "" when it throws none.
template <typename F>
std::string fatal_message(F f) {
  try {
    f();
  } catch (const FatalError& e) {
    return e.what();
  }
  return "";
}

struct FilesTest : testing::Test {
  TempFolder folder;
};

TEST_F(FilesTest, AMissingRecordFileIsCreatedEmptyAndReadsZeroBytes) {
  RecordFile f;
  f.open("LNACLE.DB1", 82);
  EXPECT_TRUE(f.is_open());
  EXPECT_TRUE(std::filesystem::exists("LNACLE.DB1"));
  EXPECT_EQ(std::filesystem::file_size("LNACLE.DB1"), 0u);
  EXPECT_EQ(f.read_next(), std::string(82, '\0'));
  EXPECT_EQ(f.read(999), std::string(82, '\0'));
}

TEST_F(FilesTest, AMissingFileNotToBeMadeIsLeftMissing) {
  RecordFile f;
  f.open("LNACLE.DB1", 82, false);
  EXPECT_FALSE(f.is_open());
  EXPECT_FALSE(std::filesystem::exists("LNACLE.DB1"));
  EXPECT_EQ(f.read_next(), std::string(82, '\0'));
  EXPECT_EQ(f.contents(), "");
  EXPECT_EQ(f.stamp(), FileStamp{});
  EXPECT_EQ(f.stamp(), file_stamp("LNACLE.DB1"));
}

TEST_F(FilesTest, ContentsAreTheWholeFileAsOpened) {
  // 300 records across two blocks, the last one short.
  const std::string bytes = std::string(299 * 4, 'A') + "BB";
  write_file("DATA", bytes);
  RecordFile f;
  f.open("DATA", 4, false);
  EXPECT_EQ(f.stamp(), file_stamp("DATA"));
  // Another file saved into its place is another file: the one opened is
  // still read.
  write_file("NEW", "another file");
  std::filesystem::rename("NEW", "DATA");
  EXPECT_NE(f.stamp(), file_stamp("DATA"));
  EXPECT_EQ(f.read(300), std::string("BB\0\0", 4));
  EXPECT_EQ(f.contents(), bytes);
  EXPECT_EQ(f.read(1), "AAAA");
}

TEST_F(FilesTest, RecordsAreReadByNumberAndInSequence) {
  write_file("DATA", "AAAABBBBCCCCDD");  // the last record is short
  RecordFile f;
  f.open("DATA", 4);
  EXPECT_EQ(f.read_next(), "AAAA");
  EXPECT_EQ(f.read_next(), "BBBB");
  EXPECT_EQ(f.read(1), "AAAA");
  EXPECT_EQ(f.read_next(), "BBBB");  // read(n) leaves the next one at n + 1
  EXPECT_EQ(f.read(5), std::string(4, '\0'));
  EXPECT_EQ(f.read(3), "CCCC");
  EXPECT_EQ(f.field(2, 2), "CC");
  EXPECT_EQ(f.read_next(), std::string("DD\0\0", 4));
  EXPECT_EQ(f.field(1, 2), "DD");
  EXPECT_EQ(f.read(0), std::string(4, '\0'));
  EXPECT_EQ(f.read(-5), std::string(4, '\0'));

  // Reopening starts at record 1 again; nothing was ever written.
  f.open("DATA", 4);
  EXPECT_EQ(f.read_next(), "AAAA");
  EXPECT_EQ(read_file("DATA"), "AAAABBBBCCCCDD");
}

// Record K of a file of 3-byte records numbered in their own text.
std::string numbered_records(int count, char fill = ' ') {
  std::string bytes;
  for (int k = 1; k <= count; ++k) {
    std::string digits = std::to_string(k);
    bytes += std::string(3 - digits.size(), fill) + digits;
  }
  return bytes;
}

TEST_F(FilesTest, RecordsAcrossBlocksKeepTheirNumbersAndTheirEnd) {
  // 600 records, the last one short.
  write_file("DATA", numbered_records(599) + "6");
  RecordFile f;
  f.open("DATA", 3);
  struct Case {
    long n;
    std::string record;
  } cases[] = {
      {257, "257"},
      {256, "256"},
      {1, "  1"},
      {513, "513"},
      {600, std::string("6\0\0", 3)},
      {601, std::string(3, '\0')},
      {512, "512"},
      {1L << 40, std::string(3, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(f.read(c.n), c.record);
  }
  f.read(255);
  EXPECT_EQ(f.read_next(), "256");
  EXPECT_EQ(f.read_next(), "257");
}

TEST_F(FilesTest, AReopenedFileShowsItsNewBytes) {
  write_file("DATA", numbered_records(300));
  RecordFile f;
  f.open("DATA", 3);
  EXPECT_EQ(f.read(2), "  2");
  EXPECT_EQ(f.read(299), "299");
  EXPECT_EQ(f.read(400), std::string(3, '\0'));

  // Changed and grown while open: reopening reads the file as it is now.
  write_file("DATA", numbered_records(500, '0'));
  f.open("DATA", 3);
  EXPECT_EQ(f.read(2), "002");
  EXPECT_EQ(f.read(299), "299");
  EXPECT_EQ(f.read(400), "400");
  EXPECT_EQ(f.read_next(), "401");

  // And so after closing: shrunk to one record.
  f.close();
  write_file("DATA", "ABC");
  f.open("DATA", 3);
  EXPECT_EQ(f.read_next(), "ABC");
  EXPECT_EQ(f.read(2), std::string(3, '\0'));
}

TEST_F(FilesTest, ClosingIsHarmlessAndAClosedFileReadsZeroBytes) {
  RecordFile r;
  r.close();
  EXPECT_FALSE(r.is_open());
  write_file("DATA", "AAAA");
  r.open("DATA", 4);
  r.close();
  r.close();
  EXPECT_FALSE(r.is_open());
  EXPECT_EQ(r.read(1), std::string(4, '\0'));

  TextFile t;
  t.close();
  EXPECT_FALSE(t.is_open());
  EXPECT_TRUE(t.at_end());
  EXPECT_EQ(t.read_line(), "");
}

TEST_F(FilesTest, AFolderInPlaceOfAFileIsAFatalErrorNamingIt) {
  std::filesystem::create_directory("LNACLE.DB1");
  RecordFile f;
  std::string message = fatal_message([&] { f.open("LNACLE.DB1", 82); });
  EXPECT_EQ(message.rfind("LNACLE.DB1: ", 0), 0u) << message;
  EXPECT_FALSE(f.is_open());
}

TEST_F(FilesTest, TextLinesEndInCarriageReturnAndLineFeed) {
  TextFile t;
  t.open_output("LNACLE.RPT");
  t.write_line("FIRST");
  t.write_line("");
  // Each line is on disk as soon as it is written.
  EXPECT_EQ(read_file("LNACLE.RPT"), "FIRST\r\n\r\n");
  t.close();

  t.open_append("LNACLE.RPT");
  t.write_line("THIRD");
  t.close();
  EXPECT_EQ(read_file("LNACLE.RPT"), "FIRST\r\n\r\nTHIRD\r\n");

  t.open_output("LNACLE.RPT");  // truncates
  t.write_line("ONLY");
  t.close();
  EXPECT_EQ(read_file("LNACLE.RPT"), "ONLY\r\n");

  t.open_append("NEW.RPT");  // created when missing
  t.close();
  EXPECT_TRUE(std::filesystem::exists("NEW.RPT"));
}

TEST_F(FilesTest, LinesAreReadWithoutTheirLineEnds) {
  write_file("IN", std::string("ONE\r\n\r\nTWO\nTHREE\r\nLA\0ST", 23));
  TextFile t;
  t.open_input("IN");
  std::vector<std::string> lines;
  while (!t.at_end()) lines.push_back(t.read_line());
  const std::vector<std::string> expected = {"ONE", "", "TWO", "THREE",
                                             std::string("LA\0ST", 5)};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(t.read_line(), "");
  t.close();

  std::string missing = fatal_message([&] { t.open_input("MISSING"); });
  EXPECT_EQ(missing, "MISSING: No such file or directory");
}

TEST_F(FilesTest, AFullDiskIsAFatalErrorNamingTheFile) {
  TextFile t;
  t.open_append("LNACLE.RPT");
  FileSizeLimit full(4);
  std::string message = fatal_message([&] { t.write_line("LOST"); });
  EXPECT_EQ(message, "LNACLE.RPT: File too large");
  // The file stays usable for closing.
  t.close();
  EXPECT_FALSE(t.is_open());
}

}  // namespace

}  // namespace lin
