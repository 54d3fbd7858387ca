// The check of the data on generated stores of 2,000 and 20,000 people
// (couples with two to four children, generation by generation; births,
// most deaths, marriages): lineacle-check as a whole program, its reading
// and its rules in the process, and the check of one person that a save
// asks for, at the root, in the middle and at a leaf of the tree.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "check/check_rules.h"
#include "check/save_check.h"
#include "check/store_facts.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/transaction.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace {

// The folder of a generated store of PEOPLE, made once per run and size.
const std::string& tree_folder(int people) {
  static std::map<int, std::string> folders;
  auto found = folders.find(people);
  if (found != folders.end()) return found->second;
  const std::string name = lin::folder_until_exit();
  {
    lin::Store store(lin::store_path(name), {.durable = false});
    lin::Transaction tx(store);
    lin::generate_store_tree(tx, people);
    tx.commit();
  }
  return folders.emplace(people, name).first->second;
}

lin::Store& tree_store(int people) {
  static std::map<int, std::unique_ptr<lin::Store>> stores;
  auto found = stores.find(people);
  if (found != stores.end()) return *found->second;
  auto store = std::make_unique<lin::Store>(
      lin::store_path(tree_folder(people)),
      lin::StoreOptions{.create = false, .read_only = true});
  return *stores.emplace(people, std::move(store)).first->second;
}

void BM_CheckProgram(benchmark::State& state) {
  const std::string folder = tree_folder(static_cast<int>(state.range(0)));
  std::string program = LINEACLE_CHECK_PATH;
  std::string db = "--db";
  std::string dir = folder;
  char* argv[] = {program.data(), db.data(), dir.data(), nullptr};
  long max_rss = 0;
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execv(argv[0], argv);
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
      state.SkipWithError("lineacle-check failed");
      break;
    }
    if (usage.ru_maxrss > max_rss) max_rss = usage.ru_maxrss;
  }
  state.counters["max_rss_KiB"] = static_cast<double>(max_rss);
}
BENCHMARK(BM_CheckProgram)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

void BM_ReadStoreFacts(benchmark::State& state) {
  lin::Store& store = tree_store(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(lin::read_store_facts(store));
  }
}
BENCHMARK(BM_ReadStoreFacts)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

void BM_CheckFacts(benchmark::State& state) {
  const lin::FamilyFacts facts =
      lin::read_store_facts(tree_store(static_cast<int>(state.range(0))));
  std::size_t findings = 0;
  for (auto _ : state) {
    std::vector<lin::Finding> found = lin::check_facts(facts);
    findings = found.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_CheckFacts)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The check of I1 (the first ancestor), of the middle individual and of the
// last one (a child of the youngest generation).
void BM_CheckPerson(benchmark::State& state) {
  const int people = static_cast<int>(state.range(0));
  lin::Store& store = tree_store(people);
  const int which[] = {1, people / 2, people};
  const lin::RecordId id =
      lin::find_identifier(store, "I" + std::to_string(which[state.range(1)]));
  for (auto _ : state) {
    benchmark::DoNotOptimize(lin::check_person(store, id));
  }
}
BENCHMARK(BM_CheckPerson)
    ->ArgsProduct({{2000, 20000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
