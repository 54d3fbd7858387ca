// The chart view rebuilt from generated stores of 20,000 and 200,000 people
// around another root each time (alternately one near the top of the tree
// and one deep in it), the store and the view unsynced so that the disk
// does not measure itself;
// and the store read as the importer's model alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "family/chart_view.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/transaction.h"
#include "support/small_store.h"

namespace {

const std::string& view_folder(int people) {
  static std::map<int, std::string> folders;
  auto found = folders.find(people);
  if (found != folders.end()) return found->second;
  char name[] = "/tmp/lineacle-view-bench-XXXXXX";
  if (mkdtemp(name) == nullptr) abort();
  {
    lin::Store store(lin::store_path(name), {.durable = false});
    lin::Transaction tx(store);
    lin::generate_store_tree(tx, people);
    tx.commit();
  }
  return folders.emplace(people, name).first->second;
}

void BM_ViewRebuiltAroundAnotherRoot(benchmark::State& state) {
  const int people = static_cast<int>(state.range(0));
  const std::filesystem::path back = std::filesystem::current_path();
  std::filesystem::current_path(view_folder(people));
  {
    lin::Store store(lin::kStoreFileName, {.durable = false});
    const lin::RecordId roots[] = {
        lin::find_identifier(store, "I40"),
        lin::find_identifier(store, "I" + std::to_string(people / 2))};
    int turn = 0;
    for (auto _ : state) {
      lin::rebuild_chart_view(store, roots[turn++ % 2]);
    }
  }
  std::filesystem::current_path(back);
}
BENCHMARK(BM_ViewRebuiltAroundAnotherRoot)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

// The view chosen and built by need, not written.
void BM_ViewChosenByNeed(benchmark::State& state) {
  const int people = static_cast<int>(state.range(0));
  lin::Store store(lin::store_path(view_folder(people)),
                   {.create = false, .read_only = true});
  const lin::RecordId root = lin::find_identifier(store, "I40");
  for (auto _ : state) {
    benchmark::DoNotOptimize(lin::chart_view_around(store, root));
  }
}
BENCHMARK(BM_ViewChosenByNeed)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

void BM_StoreReadAsTheImportersModel(benchmark::State& state) {
  const int people = static_cast<int>(state.range(0));
  lin::Store store(lin::store_path(view_folder(people)),
                   {.create = false, .read_only = true});
  for (auto _ : state) {
    benchmark::DoNotOptimize(lin::read_store_model(store));
  }
}
BENCHMARK(BM_StoreReadAsTheImportersModel)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
