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
#include <memory>
#include <string>

#include "db/database_files.h"
#include "view/chart_files_store.h"
#include "view/chart_view.h"
#include "gedcom/gedcom_test_support.h"
#include "gedcom/import.h"
#include "support/temp_folder.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/transaction.h"
#include "support/small_store.h"

namespace {

// The generated store of PEOPLE in a temporary folder of its own, made once
// and removed with everything in it when the benchmarks end.
const std::string& view_folder(int people) {
  static std::map<int, std::unique_ptr<lin::TempFolder>> made;
  static std::map<int, std::string> folders;
  auto found = folders.find(people);
  if (found != folders.end()) return found->second;
  auto& folder = made[people] =
      std::make_unique<lin::TempFolder>(lin::TempFolder::kStayOutside);
  const std::string name = folder->path().string();
  {
    lin::Store store(lin::store_path(name), {.durable = false});
    lin::Transaction tx(store);
    lin::generate_store_tree(tx, people);
    // A header, as every imported store has.
    lin::StoreRecord header;
    header.kind = lin::RecordKind::kHeader;
    lin::Extra source;
    source.sid = 1;
    source.lines = {{0, "SOUR", "", "Other program"}};
    header.extras.push_back(source);
    lin::write_record(tx, header);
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

// A folder of chart files alone, 997 records (a ladder of families made by
// the importer), given its store.
void BM_ChartFilesTakenIntoStore(benchmark::State& state) {
  lin::TempFolder folder;
  lin::write_file("ladder.ged",
                  "0 HEAD\n1 CHAR UTF-8\n" + lin::ladder_gedcom(332) +
                      "0 TRLR\n");
  lin::ImportOptions options;
  options.gedcom_path = "ladder.ged";
  if (lin::import_gedcom(options).outcome != lin::ImportOutcome::kImported) {
    state.SkipWithError("the import failed");
    return;
  }
  const std::string individuals = lin::read_file(lin::kIndividualsFileName);
  const std::string places = lin::read_file(lin::kPlaceFileName);
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* name : {"LNACLE.TREE", "LNACLE.TREE-wal",
                             "LNACLE.TREE-shm", "LNACLE.TREE-journal"}) {
      std::filesystem::remove(name);
    }
    lin::write_file(lin::kIndividualsFileName, individuals);
    lin::write_file(lin::kPlaceFileName, places);
    state.ResumeTiming();
    benchmark::DoNotOptimize(lin::take_chart_files_into_store());
  }
  state.counters["records"] = static_cast<double>(individuals.size() / 82);
}
BENCHMARK(BM_ChartFilesTakenIntoStore)->Unit(benchmark::kMillisecond);

}  // namespace
