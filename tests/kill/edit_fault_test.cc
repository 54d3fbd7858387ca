// Edits and undos through lineacle-edit, killed at each system call they
// make and failed at each with an I/O error, one run per call. After the
// recovery the next program makes, the folder holds the whole database
// before the command or the whole database after it, and nothing else; the
// undo history holds the change exactly when the database does; and the
// exit status says which: 0 when saved, whatever failed after the commit
// point, never 0 for a change that is not there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "maintain/edit_operations.h"
#include "support/process_run.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

namespace fs = std::filesystem;

// What a program finds once it has recovered the folder.
struct FolderState {
  std::string db1, db2;
  int undo_depth = 0;
  std::string last_change;
  bool operator==(const FolderState&) const = default;
};

FolderState state_now() {
  UndoInfo undo = undo_info();
  EXPECT_EQ(undo.problem, "");
  return {read_file("LNACLE.DB1"), read_file("LNACLE.DB2"), undo.depth,
          undo.change};
}

std::set<std::string> folder_files() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator("."))
    names.insert(entry.path().filename().string());
  return names;
}

const std::vector<std::string> kDatabaseFiles = {"LNACLE.DB1", "LNACLE.DB2",
                                                 "LNACLE.UND"};

// The folder's files as they were, and nothing else.
void restore(const std::vector<std::string>& bytes) {
  for (const std::string& name : folder_files()) fs::remove(name);
  for (std::size_t i = 0; i < kDatabaseFiles.size(); ++i)
    write_file(kDatabaseFiles[i], bytes[i]);
}

void edit(const std::vector<std::string>& args) {
  ASSERT_EQ(run_process(LINEACLE_EDIT_PATH, args).status, 0);
}

ProcessRun traced(const std::vector<std::string>& strace_args,
                  const std::vector<std::string>& args) {
  std::vector<std::string> all = strace_args;
  all.push_back(LINEACLE_EDIT_PATH);
  all.insert(all.end(), args.begin(), args.end());
  return run_process(LINEACLE_STRACE_PATH, all);
}

// The file and descriptor system calls of the command, by name, with how
// many times it makes each. Memory mappings and the start of the program
// are the loader's, not the command's.
std::vector<std::pair<std::string, int>> calls_of(
    const std::vector<std::string>& args) {
  ProcessRun r = traced({"-f", "-qq", "-c", "-o", "strace-summary", "-e",
                         "trace=%file,%desc,%process"},
                        args);
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream in(read_file("strace-summary"));
  fs::remove("strace-summary");
  std::vector<std::pair<std::string, int>> calls;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.size() < 5 || w.back() == "total" ||
        w[3].find_first_not_of("0123456789") != std::string::npos)
      continue;
    if (w.back() == "mmap" || w.back() == "execve" || w.back() == "access")
      continue;
    calls.emplace_back(w.back(), std::stoi(w[3]));
  }
  return calls;
}

int line_count(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

struct Scenario {
  const char* what;
  void (*setup)();
  std::vector<std::string> args;
};

TEST(EditFaults, LeaveTheOldDatabaseOrTheNewOneAndSayWhich) {
  ASSERT_TRUE(fs::exists(LINEACLE_STRACE_PATH))
      << "the fault-point test needs strace (Debian package strace)";
  // A sanitizer's own failure is told apart from the program's status 1.
  const char* asan = getenv("ASAN_OPTIONS");
  const std::string asan_before = asan ? asan : "";
  setenv("ASAN_OPTIONS", "detect_leaks=0:exitcode=86", 1);
  setenv("UBSAN_OPTIONS", "exitcode=86", 1);

  const Scenario scenarios[] = {
      {"an add appended to the undo journal",
       [] {
         edit({"add", "--name", "Ash, John", "--born-at", "Leeds"});
         edit({"add", "--name", "Bell, Mary", "--spouse", "1"});
       },
       {"add", "--name", "Cole, Jane", "--born-at", "York"}},
      // The newest entry is a save that never completed: the journal is
      // rewritten without it.
      {"an add that rewrites the undo journal",
       [] {
         edit({"add", "--name", "Ash, John"});
         edit({"add", "--name", "Bell, Mary"});
         const std::string db1 = read_file("LNACLE.DB1");
         const std::string db2 = read_file("LNACLE.DB2");
         edit({"change", "Mary", "--born", "1850"});
         write_file("LNACLE.DB1", db1);
         write_file("LNACLE.DB2", db2);
       },
       {"add", "--name", "Cole, Jane"}},
      {"an undo that rewrites the undo journal",
       [] {
         edit({"add", "--name", "Ash, John"});
         edit({"add", "--name", "Bell, Mary", "--born-at", "Leeds"});
         const std::string db1 = read_file("LNACLE.DB1");
         const std::string db2 = read_file("LNACLE.DB2");
         edit({"change", "Mary", "--born", "1850"});
         write_file("LNACLE.DB1", db1);
         write_file("LNACLE.DB2", db2);
       },
       {"undo"}},
  };
  int kills = 0, failures = 0, saved_despite = 0, not_saved = 0;
  for (const Scenario& c : scenarios) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    c.setup();
    std::vector<std::string> before;
    for (const std::string& name : kDatabaseFiles)
      before.push_back(read_file(name));
    const FolderState old_state = state_now();
    ProcessRun plain = run_process(LINEACLE_EDIT_PATH, c.args);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const FolderState new_state = state_now();
    ASSERT_NE(new_state.db1, old_state.db1);
    restore(before);
    const auto calls = calls_of(c.args);
    ASSERT_FALSE(calls.empty());

    for (const auto& [name, count] : calls) {
      for (const bool kill : {true, false}) {
        for (int n = 1; n <= count + 1; ++n) {
          SCOPED_TRACE((kill ? "killed at " : "failed at ") + name +
                       " number " + std::to_string(n));
          restore(before);
          const std::string when = ":when=" + std::to_string(n);
          ProcessRun r = traced(
              {"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + name, "-e",
               "inject=" + name +
                   (kill ? ":signal=KILL" + when : ":error=EIO" + when)},
              c.args);
          const FolderState now = state_now();
          const bool is_new = now == new_state;
          EXPECT_TRUE(is_new || now == old_state);
          EXPECT_EQ(folder_files(),
                    std::set<std::string>(kDatabaseFiles.begin(),
                                          kDatabaseFiles.end()));
          if (kill && r.status == 128 + SIGKILL) {
            ++kills;
            continue;
          }
          // Past the last call of the name: nothing was injected.
          if (n == count + 1) {
            EXPECT_EQ(r.status, 0);
            EXPECT_TRUE(is_new);
            break;
          }
          if (kill) continue;
          // Under a sanitizer, an error in its own start (reading the
          // environment, say) stops its runtime, not the command: only the
          // files tell then.
          if (r.err.find("Sanitizer") != std::string::npos) continue;
          ++failures;
          EXPECT_EQ(r.status == 0, is_new) << r.status << " " << r.err;
          if (r.status == 0 || r.status == 1) {
            EXPECT_LE(line_count(r.err), 1) << r.err;
          }
          if (r.status == 0) {
            // Saved: said so on standard output, or on standard error when
            // standard output was what failed.
            EXPECT_TRUE(r.out == plain.out ||
                        r.err.find(plain.out.substr(0, plain.out.size() - 1)) !=
                            std::string::npos)
                << r.out << r.err;
            saved_despite += r.err.find("warning: ") != std::string::npos;
          } else {
            not_saved += r.status == 1;
          }
        }
      }
    }
  }
  RecordProperty("kills", kills);
  RecordProperty("failures", failures);
  RecordProperty("saved_despite_a_failure_after_the_commit", saved_despite);
  // Kills and failures before and after the commit point all happened.
  EXPECT_GT(kills, 30);
  EXPECT_GT(not_saved, 10);
  EXPECT_GT(saved_despite, 2);
  setenv("ASAN_OPTIONS", asan_before.c_str(), 1);
  unsetenv("UBSAN_OPTIONS");
}

}  // namespace
}  // namespace lin
