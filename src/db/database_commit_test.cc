#include "db/database_commit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "console/files.h"
#include "console/keys.h"
#include "db/database.h"
#include "state.h"
#include "support/person_records.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

std::set<std::string> folder_files(const std::string& folder = ".") {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string journal(const std::string& temp1, std::size_t size1,
                    const std::string& temp2, std::size_t size2) {
  return "lineacle save 1\n" + temp1 + " " + std::to_string(size1) + "\n" +
         temp2 + " " + std::to_string(size2) + "\nend\n";
}

TEST(CommitDatabase, ReplacesThePairAndLeavesNoOtherFile) {
  TempFolder folder;
  write_file("LNACLE.DB1", "old individuals");
  write_file("LNACLE.DB2", "old places");
  commit_database("LNACLE", "new individuals", "new places");
  EXPECT_EQ(read_file("LNACLE.DB1"), "new individuals");
  EXPECT_EQ(read_file("LNACLE.DB2"), "new places");
  EXPECT_EQ(folder_files(),
            (std::set<std::string>{"LNACLE.DB1", "LNACLE.DB2"}));

  // In another folder, and where there was no database yet.
  std::filesystem::create_directory("sub");
  commit_database("sub/LNACLE", "a", "b");
  EXPECT_EQ(read_file("sub/LNACLE.DB1"), "a");
  EXPECT_EQ(folder_files("sub"),
            (std::set<std::string>{"LNACLE.DB1", "LNACLE.DB2"}));
}

// The new pair is there for every program of its user and group to read,
// as any file the user makes, not only for the one that saved it.
TEST(CommitDatabase, TheNewFilesHaveTheUsualPermissions) {
  TempFolder folder;
  const mode_t old_mask = umask(027);
  commit_database("LNACLE", "new individuals", "new places");
  umask(old_mask);
  for (const char* name : {"LNACLE.DB1", "LNACLE.DB2"}) {
    SCOPED_TRACE(name);
    struct stat st;
    ASSERT_EQ(stat(name, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
  }
}

// What an interrupted save leaves, and what the recovery makes of it.
TEST(RecoverInterruptedSave, FinishesACommittedSaveAndUndoesAnyOther) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // beside the pair
    SaveRecovery expected;
    const char* db1;
    const char* db2;
  };
  const std::string j =
      journal("LNACLE.DB1.new-7-0", 3, "LNACLE.DB2.new-7-0", 4);
  const Case cases[] = {
      {"nothing interrupted", {}, SaveRecovery::kNothing, "old1", "old2"},
      {"killed while writing the individuals",
       {{"LNACLE.DB1.new-7-0", "NE"}},
       SaveRecovery::kUndone,
       "old1",
       "old2"},
      {"killed before the journal was renamed",
       {{"LNACLE.DB1.new-7-0", "NEW"},
        {"LNACLE.DB2.new-7-0", "NEW2"},
        {"LNACLE.DBJ.new-7-0", j}},
       SaveRecovery::kUndone,
       "old1",
       "old2"},
      {"committed, nothing renamed yet",
       {{"LNACLE.DB1.new-7-0", "NEW"},
        {"LNACLE.DB2.new-7-0", "NEW2"},
        {"LNACLE.DBJ", j}},
       SaveRecovery::kFinished,
       "NEW",
       "NEW2"},
      {"committed, the individuals renamed",
       {{"LNACLE.DB1", "NEW"},
        {"LNACLE.DB2.new-7-0", "NEW2"},
        {"LNACLE.DBJ", j}},
       SaveRecovery::kFinished,
       "NEW",
       "NEW2"},
      {"committed, both renamed, the journal left",
       {{"LNACLE.DB1", "NEW"}, {"LNACLE.DB2", "NEW2"}, {"LNACLE.DBJ", j}},
       SaveRecovery::kFinished,
       "NEW",
       "NEW2"},
      {"a committed save beside an older one that never committed",
       {{"LNACLE.DB1.new-5-0", "older"},
        {"LNACLE.DB1.new-7-0", "NEW"},
        {"LNACLE.DB2.new-7-0", "NEW2"},
        {"LNACLE.DBJ", j}},
       SaveRecovery::kFinished,
       "NEW",
       "NEW2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    write_file("LNACLE.DB1", "old1");
    write_file("LNACLE.DB2", "old2");
    for (const auto& [name, bytes] : c.files) write_file(name, bytes);
    RecoveredSave r = recover_interrupted_save();
    EXPECT_EQ(r.what, c.expected);
    EXPECT_EQ(read_file("LNACLE.DB1"), c.db1);
    EXPECT_EQ(read_file("LNACLE.DB2"), c.db2);
    EXPECT_EQ(folder_files(),
              (std::set<std::string>{"LNACLE.DB1", "LNACLE.DB2"}));
    if (c.expected == SaveRecovery::kFinished) {
      EXPECT_EQ(r.message,
                "finished an interrupted save of LNACLE.DB1 and LNACLE.DB2: "
                "the new database is in place");
    } else if (c.expected == SaveRecovery::kUndone) {
      EXPECT_EQ(r.message,
                "undid an interrupted save of LNACLE.DB1 and LNACLE.DB2: the "
                "database is as it was");
    } else {
      EXPECT_EQ(r.message, "");
    }
  }
}

// A journal that does not describe a save of this pair is never followed:
// the pair is left alone and not read.
TEST(RecoverInterruptedSave, RefusesADamagedOrPlantedJournal) {
  struct Case {
    const char* what;
    std::string journal;
  };
  const Case cases[] = {
      {"cut short", "lineacle save 1\nLNACLE.DB1.new-7-0 3\n"},
      {"no journal at all", "Dear diary\n"},
      {"a name outside the folder",
       journal("../LNACLE.DB1.new-7-0", 3, "LNACLE.DB2.new-7-0", 4)},
      {"another file's name", journal("notes.txt", 3, "LNACLE.DB2.new-7-0", 4)},
      {"a size that does not match",
       journal("LNACLE.DB1.new-7-0", 9, "LNACLE.DB2.new-7-0", 4)},
      {"the first size right, the second not",
       journal("LNACLE.DB1.new-7-0", 3, "LNACLE.DB2.new-7-0", 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    write_file("LNACLE.DB1", "old1");
    write_file("LNACLE.DB2", "old2");
    write_file("LNACLE.DB1.new-7-0", "NEW");
    write_file("LNACLE.DB2.new-7-0", "NEW2");
    write_file("notes.txt", "abc");
    write_file("LNACLE.DBJ", c.journal);
    try {
      recover_interrupted_save();
      ADD_FAILURE() << "no error";
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()),
                "LNACLE.DBJ: not a complete save journal; the database is not "
                "read while it is there");
    }
    EXPECT_EQ(read_file("LNACLE.DB1"), "old1");
    EXPECT_EQ(read_file("LNACLE.DB2"), "old2");
    EXPECT_EQ(read_file("notes.txt"), "abc");
  }
}

TEST(RecoverInterruptedSave, LeavesFilesThatOnlyLookLikeTemporaryOnes) {
  TempFolder folder;
  for (const char* name : {"LNACLE.DB1.new-notes", "LNACLE.DB1.new-1-",
                           "LNACLE.DB3.new-1-0", "OTHER.DB1.new-1-0"}) {
    write_file(name, "keep");
  }
  EXPECT_EQ(recover_interrupted_save().what, SaveRecovery::kNothing);
  EXPECT_EQ(folder_files().size(), 4u);
}

TEST(DatabaseLock, AnotherProgramWaitsThenSaysWhoHoldsTheFolder) {
  TempFolder folder;
  int locked[2], tried[2];
  ASSERT_EQ(pipe(locked), 0);
  ASSERT_EQ(pipe(tried), 0);
  pid_t holder = fork();
  if (holder == 0) {
    DatabaseLock lock;
    char c = 'x';
    if (write(locked[1], &c, 1) != 1 || read(tried[0], &c, 1) != 1) _exit(1);
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(locked[0], &c, 1), 1);
  try {
    DatabaseLock second("LNACLE", 100);
    ADD_FAILURE() << "the folder is locked twice";
  } catch (const FatalError& e) {
    EXPECT_EQ(std::string(e.what()),
              "the database in this folder is held by lineacle_tests "
              "(process " +
                  std::to_string(holder) + "), still after 100 ms");
  }
  ASSERT_EQ(write(tried[1], &c, 1), 1);
  int status = -1;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Given up with the holder's end, the lock is free at once.
  DatabaseLock third("LNACLE", 0);
  for (int fd : {locked[0], locked[1], tried[0], tried[1]}) close(fd);
}

TEST(LoadDatabase, SaysOnRow25ThatAnInterruptedSaveWasFinished) {
  TempFolder folder;
  ScriptedPlatform fake;
  State s{fake};
  const std::string new1 =
      make_person_record({.number = 1, .name = "NEW, ONE"});
  write_file("LNACLE.DB1", make_person_record({.number = 1, .name = "OLD"}));
  write_file("LNACLE.DB2", "");
  write_file("LNACLE.DB1.new-7-0", new1);
  write_file("LNACLE.DB2.new-7-0", "");
  write_file("LNACLE.DBJ", journal("LNACLE.DB1.new-7-0", new1.size(),
                                   "LNACLE.DB2.new-7-0", 0));
  fake.keys({kEsc});
  load_database(s);
  EXPECT_EQ(s.people.person_name[1], "NEW, ONE");
  EXPECT_EQ(fake.keys_left(), 0u);
  EXPECT_EQ(row_text(s, 25), std::string(80, ' '));

  // Undone, told the same way; then nothing more to say.
  write_file("LNACLE.DB1.new-8-0", "x");
  fake.keys({kEsc});
  load_database(s);
  EXPECT_EQ(s.people.person_name[1], "NEW, ONE");
  EXPECT_EQ(fake.keys_left(), 0u);
  load_database(s);
  EXPECT_EQ(folder_files(),
            (std::set<std::string>{"LNACLE.DB1", "LNACLE.DB2"}));
}

// Another program saving again and again while this one loads: every load
// holds one whole pair, whichever it is.
TEST(LoadDatabase, NeverHoldsHalfOfOnePairAndHalfOfTheOther) {
  TempFolder folder;
  auto pair = [](char letter, int count) {
    std::string people;
    for (int n = 1; n <= count; ++n) {
      people += make_person_record(
          {.number = n, .name = std::string(1, letter) + std::to_string(n)});
    }
    return std::make_pair(people, std::string(20 * count, letter));
  };
  const auto a = pair('A', 3);
  const auto b = pair('B', 5);
  commit_database("LNACLE", a.first, a.second);
  pid_t saver = fork();
  if (saver == 0) {
    for (int i = 0; i < 300; ++i) {
      const auto& next = i % 2 == 0 ? b : a;
      commit_database("LNACLE", next.first, next.second);
    }
    _exit(0);
  }
  ScriptedPlatform fake;
  State s{fake};
  int loads = 0;
  int status = 0;
  while (waitpid(saver, &status, WNOHANG) == 0) {
    load_database(s);
    ++loads;
    const bool is_a = s.people.person_name[1] == "A1";
    ASSERT_TRUE(is_a || s.people.person_name[1] == "B1");
    ASSERT_EQ(s.people.person_count, is_a ? 3 : 5);
    const int places = is_a ? 3 : 5;
    ASSERT_EQ(s.place_file.read(places)[0], is_a ? 'A' : 'B');
    ASSERT_EQ(s.place_file.read(places + 1)[0], '\0');
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(loads, 0);
}

TEST(RecordFile, KnowsWhenASaveRenamedAnotherFileIntoItsPlace) {
  TempFolder folder;
  commit_database("LNACLE", "old", "old");
  RecordFile f;
  f.open("LNACLE.DB1", 82);
  EXPECT_TRUE(f.still_named());
  EXPECT_FALSE(save_unfinished());
  commit_database("LNACLE", "new", "new");
  EXPECT_FALSE(f.still_named());
  write_file("LNACLE.DBJ", "x");
  EXPECT_TRUE(save_unfinished());
}

// Runs write_database in a child process set up by PREPARE and answers the
// child's exit status: 0 when it threw FatalError with a message that
// begins with WANTED, 1 when it threw another, 2 when it did not throw;
// a child that runs on without end is stopped by its processor-time limit.
template <typename Prepare>
int write_in_child(const std::string& wanted, Prepare prepare) {
  pid_t child = fork();
  if (child == 0) {
    rlimit cpu{10, 10};
    setrlimit(RLIMIT_CPU, &cpu);
    prepare();
    try {
      write_database(std::vector<std::string>(100, std::string(82, '1')),
                     std::vector<std::string>(1000, std::string(20, 'p')));
    } catch (const FatalError& e) {
      _exit(std::string(e.what()).rfind(wanted, 0) == 0 ? 0 : 1);
    }
    _exit(2);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

struct DatabaseWriterTest : testing::Test {
  TempFolder folder;
  void SetUp() override {
    write_file("LNACLE.DB1", "old individuals");
    write_file("LNACLE.DB2", "old places");
  }
  void expect_old_files_alone() {
    EXPECT_EQ(read_file("LNACLE.DB1"), "old individuals");
    EXPECT_EQ(read_file("LNACLE.DB2"), "old places");
    EXPECT_EQ(folder_files("."),
              (std::set<std::string>{"LNACLE.DB1", "LNACLE.DB2"}));
  }
};

TEST_F(DatabaseWriterTest, AFullDiskLeavesTheOldFilesAndNoOthers) {
  // A file size limit stands in for the full disk: writes past it fail.
  // The individuals file takes 8200 bytes, the place file 20000.
  for (rlim_t limit : {rlim_t{1000}, rlim_t{10000}}) {
    SCOPED_TRACE(limit);
    const char* wanted = limit < 8200 ? "LNACLE.DB1: " : "LNACLE.DB2: ";
    EXPECT_EQ(write_in_child(wanted,
                             [limit] {
                               std::signal(SIGXFSZ, SIG_IGN);
                               rlimit r{limit, limit};
                               setrlimit(RLIMIT_FSIZE, &r);
                             }),
              0);
    expect_old_files_alone();
  }
}

TEST_F(DatabaseWriterTest,
       AFolderThatCannotBeSearchedIsAnErrorNotAnEndlessRun) {
  const std::filesystem::path path = folder.path();
  int status = write_in_child("LNACLE.DB1: ", [&path] {
    if (geteuid() == 0) {
      // The folder is the owner's alone: anyone else may not look in it.
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    } else {
      chmod(path.c_str(), 0200);
    }
  });
  chmod(path.c_str(), 0700);
  EXPECT_EQ(status, 0);
  expect_old_files_alone();
}

}  // namespace
}  // namespace lin
