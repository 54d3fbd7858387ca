#include "check/check_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "store/store.h"
#include "store/transaction.h"
#include "support/command_output.h"
#include "support/person_records.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// John (1) and Mary (2), married; Tom (3) their son, born a year before
// his father when MISDATED.
void make_chart_files(bool misdated) {
  make_individuals_file({
      {.number = 1,
       .sex = '1',
       .spouse = 2,
       .birth_date = "     1860",
       .name = "Ash, John"},
      {.number = 2, .sex = '2', .spouse = 1, .name = "Hill, Mary"},
      {.number = 3,
       .father = 1,
       .mother = 2,
       .birth_date = misdated ? "     1859" : "     1890",
       .name = "Ash, Tom"},
  });
  make_place_file({"Leeds"});
}

// The small store's Ash family, and a second Eva Berg of Eva's year.
void make_store() {
  Store store(kStoreFileName, {.durable = false});
  Transaction tx(store);
  make_small_store(tx);
  add_test_person(tx, {.xref = "I7",
                       .given = "Eva",
                       .surname = "Berg",
                       .sex = "F",
                       .birth_date = "1920"});
  tx.commit();
}

enum class Folder {
  kEmpty,
  kSoundChartFiles,
  kMisdatedChartFiles,
  kStoreOverSoundChartFiles,
  kEmptyStoreFile,
  kDamagedStore,
  kCutChartFile,
};

void make_folder(Folder kind) {
  switch (kind) {
    case Folder::kEmpty:
      break;
    case Folder::kSoundChartFiles:
      make_chart_files(false);
      break;
    case Folder::kMisdatedChartFiles:
      make_chart_files(true);
      break;
    case Folder::kStoreOverSoundChartFiles:
      make_chart_files(false);
      make_store();
      break;
    case Folder::kEmptyStoreFile:
      make_chart_files(true);
      write_file(kStoreFileName, "");
      break;
    case Folder::kDamagedStore:
      make_chart_files(false);
      write_file(kStoreFileName, "a letter, not a family store\n");
      break;
    case Folder::kCutChartFile:
      make_chart_files(false);
      write_file("LNACLE.DB1", read_file("LNACLE.DB1").substr(0, 100));
      break;
  }
}

TEST(CheckCommand, ListsFindingsAndSaysByItsStatusWhatItFound) {
  struct Case {
    const char* what;
    Folder folder;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"nothing wrong",
       Folder::kSoundChartFiles,
       {},
       0,
       "",
       "lineacle-check: nothing found among 3 people and 1 family of "
       "LNACLE.DB1\n"},
      {"a son born before his father",
       Folder::kMisdatedChartFiles,
       {},
       1,
       "parent born after the child: Ash, John (1, born 1860); Ash, Tom (3, "
       "born 1859)\n",
       "lineacle-check: 1 finding among 3 people and 1 family of LNACLE.DB1\n"},
      {"the store, not the view",
       Folder::kStoreOverSoundChartFiles,
       {},
       1,
       "same name and birth year: Berg, Eva (I6, born 1920); Berg, Eva (I7, "
       "born 1920)\n",
       "lineacle-check: 1 finding among 7 people and 2 families of "
       "LNACLE.TREE\n"},
      {"a store not yet made",
       Folder::kEmptyStoreFile,
       {},
       1,
       "parent born after the child: Ash, John (1, born 1860); Ash, Tom (3, "
       "born 1859)\n",
       "lineacle-check: 1 finding among 3 people and 1 family of LNACLE.DB1\n"},
      {"no database",
       Folder::kEmpty,
       {},
       3,
       "",
       "lineacle-check: no family database in this folder (no LNACLE.TREE, "
       "LNACLE.DB1 or LNACLE.DB2)\n"},
      {"a damaged store",
       Folder::kDamagedStore,
       {},
       3,
       "",
       "lineacle-check: LNACLE.TREE: damaged, or not a family store (not an "
       "SQLite database)\n"},
      {"a cut chart file",
       Folder::kCutChartFile,
       {},
       3,
       "",
       "lineacle-check: LNACLE.DB1: not a whole number of 82-byte records\n"},
      {"another folder",
       Folder::kEmpty,
       {"--db", "sub"},
       1,
       "parent born after the child: Ash, John (1, born 1860); Ash, Tom (3, "
       "born 1859)\n",
       "lineacle-check: 1 finding among 3 people and 1 family of "
       "sub/LNACLE.DB1\n"},
      {"a folder that is not there",
       Folder::kEmpty,
       {"--db=gone"},
       3,
       "",
       "lineacle-check: --db gone: No such file or directory\n"},
      {"an unknown option",
       Folder::kSoundChartFiles,
       {"--fix"},
       2,
       "",
       "lineacle-check: unknown option --fix\n"},
      {"an operand",
       Folder::kSoundChartFiles,
       {"Ash"},
       2,
       "",
       "lineacle-check: unexpected argument Ash\n"},
      {"--db without a folder",
       Folder::kSoundChartFiles,
       {"--db"},
       2,
       "",
       "lineacle-check: --db needs a value\n"},
      {"--version",
       Folder::kEmpty,
       {"--version"},
       0,
       "lineacle-check 1.1.0\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    make_folder(c.folder);
    std::filesystem::create_directory("sub");
    {
      const std::filesystem::path here = std::filesystem::current_path();
      std::filesystem::current_path("sub");
      make_chart_files(true);
      std::filesystem::current_path(here);
    }
    CommandOutput r = capture_output([&](std::FILE* out, std::FILE* err) {
      return run_check_command(c.args, out, err);
    });
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.err);
  }
}

TEST(CheckCommand, HelpNamesEveryStatus) {
  CommandOutput r = capture_output([](std::FILE* out, std::FILE* err) {
    return run_check_command({"--help"}, out, err);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("usage: lineacle-check [--db DIR]\n", 0), 0u);
  for (const char* status : {"\n  0  ", "\n  1  ", "\n  2  ", "\n  3  "}) {
    EXPECT_NE(r.out.find(status), std::string::npos) << status;
  }
}

// The program itself, its list sent where it cannot be written.
int run_program(const std::vector<std::string>& args, const char* output) {
  pid_t child = fork();
  if (child == 0) {
    int fd = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null_fd = open("/dev/null", O_WRONLY);
    dup2(fd, 1);
    dup2(null_fd, 2);
    std::vector<char*> argv{const_cast<char*>(LINEACLE_CHECK_PATH)};
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(LINEACLE_CHECK_PATH, argv.data());
    _exit(127);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(CheckCommand, TheProgramsListReachesItsOutputOrFails) {
  TempFolder folder;
  make_chart_files(true);
  EXPECT_EQ(run_program({}, "list.txt"), 1);
  EXPECT_EQ(read_file("list.txt"),
            "parent born after the child: Ash, John (1, born 1860); Ash, Tom "
            "(3, born 1859)\n");
  EXPECT_EQ(run_program({}, "/dev/full"), 3);
  make_chart_files(false);
  EXPECT_EQ(run_program({}, "/dev/full"), 0);  // nothing to write
}

}  // namespace
}  // namespace lin
