#include "gedcom/export_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/command_output.h"
#include "store/store.h"
#include "store/transaction.h"
#include "support/married_couple.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

using CommandRun = CommandOutput;

CommandRun run(const std::vector<std::string>& args) {
  return capture_output([&](std::FILE* out, std::FILE* err) {
    return run_export_command(args, out, err);
  });
}

void write_two_people() {
  write_married_couple("Ashgrove, Tobias", "Wendle, Margery", "Hollin Cross");
}

TEST(ExportCommand, HelpVersionAndUsageErrors) {
  CommandRun help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: lineacle-export [FILE.ged]"),
            std::string::npos);
  EXPECT_NE(help.out.find("\nexit status:\n  0  written\n"), std::string::npos);
  CommandRun version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out,
            std::string("lineacle-export ") + LINEACLE_VERSION + "\n");

  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--gedcom", "6.0"},
       "lineacle-export: unknown GEDCOM version '6.0': choose 5.5.1 or 7.0"},
      {{"--gedcom"}, "lineacle-export: --gedcom needs a version: 5.5.1 or 7.0"},
      {{"--db"}, "lineacle-export: --db needs a folder"},
      {{"--db="}, "lineacle-export: --db needs a folder"},
      {{"-f"}, "lineacle-export: unknown option -f"},
      {{"a.ged", "b.ged"}, "lineacle-export: one GEDCOM file at a time"},
      {{"--living"},
       "lineacle-export: --living needs a choice: private or omit"},
      {{"--living", "hide"},
       "lineacle-export: unknown --living choice 'hide': choose private or "
       "omit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    CommandRun r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message);
    EXPECT_EQ(r.out, "");
  }
}

// A folder with a store exports the store, whatever its chart files hold;
// one whose store is damaged exports nothing; an empty store file is no
// store yet.
TEST(ExportCommand, WritesTheStoreWhenTheFolderHasOne) {
  TempFolder folder;
  write_two_people();
  const std::string charts = run({}).out;
  {
    Store store(kStoreFileName);
    Transaction tx(store);
    make_small_store(tx);
    tx.commit();
  }
  CommandRun all = run({"tree.ged"});
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(all.err,
            "lineacle-export: 6 individuals, 2 families, 1 source, 1 note, "
            "1 submitter written to tree.ged\n");
  EXPECT_NE(read_file("tree.ged").find("0 @I6@ INDI\n1 NAME Eva /Berg/\n"),
            std::string::npos);

  // Eva, born 1920, is more than 110 years gone in 2031 only: living now.
  CommandRun omit = run({"--living", "omit", "--gedcom", "7.0"});
  EXPECT_EQ(omit.status, 0);
  EXPECT_EQ(omit.err,
            "lineacle-export: 5 individuals, 2 families, 1 source, 1 note "
            "written to standard output; 1 living person left out\n");
  EXPECT_EQ(omit.out.find("@I6@"), std::string::npos);

  write_file(kStoreFileName, std::string(4096, 'x'));
  CommandRun damaged = run({"other.ged"});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_EQ(damaged.err.find("lineacle-export: LNACLE.TREE"), 0u);
  EXPECT_EQ(std::count(damaged.err.begin(), damaged.err.end(), '\n'), 1);
  EXPECT_FALSE(std::filesystem::exists("other.ged"));

  write_file(kStoreFileName, "");
  EXPECT_EQ(run({}).out, charts);
  // The chart files are never written in part: no store, no --living.
  CommandRun refused = run({"--living", "private", "charts.ged"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "lineacle-export: living people can be made private or left out "
            "only in an export of the family store, and LNACLE.TREE is not "
            "there or empty\n");
  EXPECT_FALSE(std::filesystem::exists("charts.ged"));
}

TEST(ExportCommand, WritesAFileOnceAndReplacesItOnlyWithForce) {
  TempFolder folder;
  write_two_people();
  CommandRun first = run({"tree.ged"});
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.err,
            "lineacle-export: 2 individuals, 1 family, 1 place written to "
            "tree.ged\n");
  std::string written = read_file("tree.ged");
  EXPECT_EQ(written.substr(0, 7), "0 HEAD\n");
  EXPECT_NE(written.find("2 VERS 5.5.1\n"), std::string::npos);

  write_file("tree.ged", "mine");
  CommandRun again = run({"--gedcom=7.0", "tree.ged"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err,
            "lineacle-export: tree.ged already exists\n"
            "lineacle-export: use --force to replace it\n");
  EXPECT_EQ(read_file("tree.ged"), "mine");

  CommandRun forced = run({"tree.ged", "--gedcom", "7.0", "--force"});
  EXPECT_EQ(forced.status, 0);
  EXPECT_NE(read_file("tree.ged").find("2 VERS 7.0\n"), std::string::npos);

  // A file name cannot send escape sequences to the terminal.
  CommandRun odd = run({"t\x1b]0;x\x07.ged"});
  EXPECT_EQ(odd.status, 0);
  EXPECT_EQ(odd.err,
            "lineacle-export: 2 individuals, 1 family, 1 place written to "
            "t\\x1b]0;x\\x07.ged\n");
}

TEST(ExportCommand, StandardOutputAndAnotherFolder) {
  TempFolder folder;
  std::filesystem::create_directory("db");
  std::filesystem::current_path("db");
  write_two_people();
  std::filesystem::current_path("..");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--db", "db"},
        std::vector<std::string>{"--db=db", "-"}}) {
    CommandRun r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 7), "0 HEAD\n");
    EXPECT_EQ(r.out.substr(r.out.size() - 7), "0 TRLR\n");
    EXPECT_EQ(r.err,
              "lineacle-export: 2 individuals, 1 family, 1 place written to "
              "standard output\n");
  }
  // A file name after "--" may begin with a dash.
  EXPECT_EQ(run({"--db", "db", "--", "-x.ged"}).status, 0);
  EXPECT_NE(read_file("-x.ged").find("0 TRLR"), std::string::npos);
}

TEST(ExportCommand, NothingToExportOrNowhereToWriteIsAFailure) {
  TempFolder folder;
  CommandRun empty = run({});
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.err,
            "lineacle-export: no individuals to export: LNACLE.DB1 is "
            "missing or empty\n");

  write_file("LNACLE.DB1", std::string(83, '1'));
  CommandRun damaged = run({"out.ged"});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_EQ(damaged.err,
            "lineacle-export: LNACLE.DB1: not a whole number of 82-byte "
            "records\n");
  EXPECT_FALSE(std::filesystem::exists("out.ged"));

  write_two_people();
  const std::string database = read_file("LNACLE.DB1");
  CommandRun itself = run({"LNACLE.DB1", "--force"});
  EXPECT_EQ(itself.status, 1);
  EXPECT_EQ(itself.err,
            "lineacle-export: LNACLE.DB1 is one of the database's own files\n");
  EXPECT_EQ(read_file("LNACLE.DB1"), database);

  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(run_export_command({}, full, err), 1);
  std::fclose(full);
  EXPECT_EQ(file_contents(err),
            "lineacle-export: standard output: No space left on device\n");
  std::fclose(err);
}

TEST(ExportCommand, NeverReplacesADatabaseFileOrWhatIsNoRegularFile) {
  TempFolder folder;
  write_two_people();
  write_file("LNACLE.UND", "the undo history");
  std::filesystem::create_directory("other");
  write_file("other/LNACLE.DB1", "another family");
  for (const std::string name :
       {"LNACLE.UND", "LNACLE.DBJ", "other/LNACLE.DB1", "LNACLE.PRN",
        "LNACLE.TREE-journal", "lnacle.und"}) {
    SCOPED_TRACE(name);
    CommandRun r = run({name, "--force"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lineacle-export: " + name +
                         ": is a file of the family database; choose another "
                         "name for the GEDCOM file\n");
  }
  EXPECT_EQ(read_file("LNACLE.UND"), "the undo history");
  EXPECT_EQ(read_file("other/LNACLE.DB1"), "another family");
  EXPECT_FALSE(std::filesystem::exists("LNACLE.DBJ"));

  ASSERT_EQ(mkfifo("pipe.ged", 0600), 0);
  // A device node needs root, as the tests have on CI.
  const bool device = mknod("null.ged", S_IFCHR | 0666, makedev(1, 3)) == 0;
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {"pipe.ged", "pipe.ged: a FIFO, not a regular file"},
      {"null.ged", "null.ged: a device, not a regular file"},
  };
  for (const Case& c : cases) {
    if (c.path == "null.ged" && !device) continue;
    SCOPED_TRACE(c.path);
    CommandRun r = run({c.path, "--force"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lineacle-export: " + c.message + "\n");
  }
  EXPECT_TRUE(std::filesystem::is_fifo("pipe.ged"));
  if (device) {
    EXPECT_TRUE(std::filesystem::is_character_file("null.ged"));
  }
}

}  // namespace
}  // namespace lin
