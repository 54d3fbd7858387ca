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
#include <string>
#include <vector>

#include "store/link_graph.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/transaction.h"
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
