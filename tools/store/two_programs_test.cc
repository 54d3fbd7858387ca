// The store shared by two programs: a second writer waits, then hears that
// the family is busy and who holds it; a reader sees the old state or the
// new, never half; a writer killed in the middle of its transaction leaves
// the old state; two programs adding in loops lose nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "store/link_graph.h"
#include "store/name_lookup.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/transaction.h"
#include "store/undo_history.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// The probe program, started with ARGS, its standard input and output
// piped to us.
struct Probe {
  explicit Probe(const std::vector<std::string>& args) {
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    pid = fork();
    if (pid == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      std::vector<char*> argv{const_cast<char*>(LINEACLE_STORE_PROBE_PATH)};
      for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(LINEACLE_STORE_PROBE_PATH, argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_probe = in[1];
    from_probe = out[0];
  }
  ~Probe() {
    if (to_probe >= 0) close(to_probe);
    close(from_probe);
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // The next line the probe writes (blocking: it writes it or ends).
  std::string line() {
    std::string text;
    char c;
    while (read(from_probe, &c, 1) == 1 && c != '\n') text += c;
    return text;
  }
  void end_input() {
    close(to_probe);
    to_probe = -1;
  }
  int wait_status() {
    int status = -1;
    waitpid(pid, &status, 0);
    pid = -1;
    return status;
  }
  void kill_now() {
    kill(pid, SIGKILL);
    wait_status();
  }

  pid_t pid = -1;
  int to_probe = -1, from_probe = -1;
};

long people_in(Store& store) {
  LinkGraph g = read_link_graph(store);
  long n = 0;
  for (std::uint8_t k : g.kind) n += k == static_cast<int>(RecordKind::kPerson);
  return n;
}

struct TwoProgramsTest : testing::Test {
  TempFolder folder;
  void SetUp() override {
    Store store(kStoreFileName);
    Transaction tx(store);
    make_small_store(tx);
    tx.commit();
  }
};

TEST_F(TwoProgramsTest, ASecondWriterWaitsThenHearsWhoHoldsTheFamily) {
  Probe holder({"hold", kStoreFileName});
  ASSERT_EQ(holder.line(), "holding");
  Store store(kStoreFileName, {.busy_timeout_ms = 50});
  try {
    Transaction tx(store);
    ADD_FAILURE() << "two writers at once";
  } catch (const StoreError& e) {
    EXPECT_EQ(e.fault(), StoreFault::kBusy);
    const std::string line = e.what();
    EXPECT_NE(line.find("the family is busy"), std::string::npos) << line;
    // The program's name as the system keeps it (at most 15 bytes).
    EXPECT_NE(line.find("lineacle_store_ (process " +
                        std::to_string(holder.pid) + ")"),
              std::string::npos)
        << line;
  }
  // Meanwhile a reader reads the family as it was.
  EXPECT_EQ(people_in(store), 6);
  holder.end_input();
  ASSERT_EQ(holder.wait_status(), 0);
  EXPECT_EQ(people_in(store), 7);
  Transaction tx(store);  // free again
}

TEST_F(TwoProgramsTest, AWriterKilledInItsTransactionLeavesTheOldFamily) {
  {
    Probe writer({"bulk", kStoreFileName, "3000"});
    ASSERT_EQ(writer.line(), "written");
    // Its pages are in the log, uncommitted, when it dies.
    EXPECT_GT(std::filesystem::file_size(std::string(kStoreFileName) + "-wal"),
              100000u);
    writer.kill_now();
  }
  Store store(kStoreFileName);
  EXPECT_EQ(people_in(store), 6);
  EXPECT_EQ(read_record(store, find_identifier(store, "I1"))->names[0].value,
            "John /Ash/");
  Transaction tx(store);
  add_test_person(tx, {.given = "After", .surname = "Kill"});
  tx.commit();
  EXPECT_EQ(people_in(store), 7);
}

// Runs the probe under strace with ARGS before its own, and answers the
// wait status.
int run_traced(const std::vector<std::string>& args,
               const std::vector<std::string>& probe_args) {
  pid_t child = fork();
  if (child == 0) {
    // The leak checker cannot work under a tracer.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    std::vector<char*> argv{const_cast<char*>("strace")};
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(const_cast<char*>(LINEACLE_STORE_PROBE_PATH));
    for (const std::string& a : probe_args) {
      argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    execv(LINEACLE_STRACE_PATH, argv.data());
    _exit(127);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return status;
}

// Kills the probe run with PROBE at each of its writes (or every
// WRITE_STRIDE-th), syncs, truncations, unlinks and locks in turn, from the
// state the store has now, and calls CHECK(store) on the store it leaves,
// once for each kill, with the store opened for writing (as the next
// program to write would) or, every other time, for reading only. Answers
// the number of kills.
int kill_at_every_call(const std::vector<std::string>& probe,
                       const std::function<void(Store&)>& check,
                       int write_stride = 1) {
  EXPECT_TRUE(std::filesystem::exists(LINEACLE_STRACE_PATH))
      << "the kill-point test needs strace (Debian package strace)";
  const std::string start = read_file(kStoreFileName);
  auto restart = [&] {
    for (const char* left : {"-wal", "-shm", "-journal"}) {
      std::filesystem::remove(std::string(kStoreFileName) + left);
    }
    write_file(kStoreFileName, start);
  };
  int kills = 0;
  // strace counts each call on its own: the Nth write, the Nth sync...
  for (const char* call :
       {"pwrite64", "fdatasync", "fsync", "ftruncate", "unlink", "fcntl"}) {
    const int stride = std::string(call) == "pwrite64" ? write_stride : 1;
    for (int n = 1;; n += stride) {
      SCOPED_TRACE(std::string("killed at ") + call + " number " +
                   std::to_string(n));
      restart();
      int status = run_traced({"-f", "-qq", "-o", "/dev/null", "-e",
                               std::string("trace=") + call, "-e",
                               std::string("inject=") + call +
                                   ":signal=KILL:when=" + std::to_string(n)},
                              probe);
      if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
        break;
      }
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      if (!WIFSIGNALED(status)) break;
      ++kills;
      Store store(kStoreFileName, {.read_only = kills % 2 == 0});
      check(store);
      Statement integrity(store, "PRAGMA integrity_check");
      EXPECT_TRUE(integrity.step());
      EXPECT_EQ(integrity.text(0), "ok");
    }
  }
  return kills;
}

TEST_F(TwoProgramsTest, ASaveKilledAtEveryWriteLeavesTheOldFamilyOrTheNew) {
  int old_states = 0, new_states = 0;
  const int kills =
      kill_at_every_call({"save", kStoreFileName}, [&](Store& store) {
        const long people = people_in(store);
        if (people == 6) {
          ++old_states;
          EXPECT_TRUE(find_names_starting(store, "killed", 1).empty());
        } else {
          ++new_states;
          EXPECT_EQ(people, 7);
          EXPECT_EQ(find_names_starting(store, "killed, kate", 1).size(), 1u);
          EXPECT_EQ(undo_history(store).front().name, "Added Killed, Kate");
        }
      });
  RecordProperty("kills", kills);
  EXPECT_GT(kills, 10);
  EXPECT_GT(old_states, 0);
  EXPECT_GT(new_states, 0);
}

TEST_F(TwoProgramsTest, ALoadKilledAtEveryWriteLeavesTheOldFamilyOrTheNew) {
  // In rollback-journal mode, alone, switching there and back. A load
  // makes some 200 page writes even for a small family (every table and
  // index made anew, each page journalled before it is written): every
  // third is a kill point, every sync, truncation, unlink and lock, where
  // one step of the load ends and the next begins, is one.
  int old_states = 0, new_states = 0;
  const int kills = kill_at_every_call(
      {"replace", kStoreFileName, "20"},
      [&](Store& store) {
        const long people = people_in(store);
        const std::string born =
            read_record(store, find_identifier(store, "I1"))->events[0].date;
        if (people == 6) {
          ++old_states;
          EXPECT_EQ(born, "12 MAR 1860");
        } else {
          ++new_states;
          EXPECT_EQ(people, 20);
          EXPECT_NE(born.find("1700"), std::string::npos) << born;
        }
      },
      3);
  RecordProperty("kills", kills);
  EXPECT_GT(kills, 10);
  EXPECT_GT(old_states, 0);
  EXPECT_GT(new_states, 0);
}

TEST_F(TwoProgramsTest, ALoadAloneMakesAnotherProgramWaitThenHearItIsBusy) {
  Probe loader({"load", kStoreFileName, "3000"});
  ASSERT_EQ(loader.line(), "written");
  // The load's pages are in the file, its journal beside it: a program
  // that comes to read or write waits, then hears who holds the family.
  EXPECT_TRUE(
      std::filesystem::exists(std::string(kStoreFileName) + "-journal"));
  for (StoreOptions options :
       {StoreOptions{.busy_timeout_ms = 50},
        StoreOptions{.read_only = true, .busy_timeout_ms = 50}}) {
    SCOPED_TRACE(options.read_only ? "a reader" : "a writer");
    try {
      Store store(kStoreFileName, options);
      people_in(store);
      ADD_FAILURE() << "read the family in the middle of its load";
    } catch (const StoreError& e) {
      EXPECT_EQ(e.fault(), StoreFault::kBusy);
      EXPECT_NE(std::string(e.what()).find("lineacle_store_ (process " +
                                           std::to_string(loader.pid) + ")"),
                std::string::npos)
          << e.what();
    }
  }
  loader.end_input();
  ASSERT_EQ(loader.wait_status(), 0);
  Store store(kStoreFileName);
  EXPECT_EQ(people_in(store), 3000);
  Statement mode(store, "PRAGMA journal_mode");
  ASSERT_TRUE(mode.step());
  EXPECT_EQ(mode.text(0), "wal");
}

TEST_F(TwoProgramsTest, ALoadKilledInItsTransactionLeavesTheOldFamily) {
  {
    Probe loader({"load", kStoreFileName, "3000"});
    ASSERT_EQ(loader.line(), "written");
    loader.kill_now();
  }
  // Read first by a program that only reads: the journal is rolled back
  // all the same.
  {
    Store store(kStoreFileName, {.read_only = true});
    EXPECT_EQ(people_in(store), 6);
  }
  EXPECT_FALSE(
      std::filesystem::exists(std::string(kStoreFileName) + "-journal"));
  Store store(kStoreFileName);
  EXPECT_EQ(people_in(store), 6);
  EXPECT_EQ(find_names_starting(store, "ash, john", 2).size(), 1u);
}

TEST_F(TwoProgramsTest, TwoProgramsAddingInLoopsKeepEveryone) {
  Probe first({"add", kStoreFileName, "40", "A"});
  Probe second({"add", kStoreFileName, "40", "B"});
  EXPECT_EQ(first.line(), "40");
  EXPECT_EQ(second.line(), "40");
  EXPECT_EQ(first.wait_status(), 0);
  EXPECT_EQ(second.wait_status(), 0);
  Store store(kStoreFileName);
  EXPECT_EQ(people_in(store), 6 + 80);
}

}  // namespace
}  // namespace lin
