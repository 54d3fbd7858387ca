// Speed of the GEDCOM export of the family store: Gramps' example tree (as
// Gramps exports it, imported), and generated trees of 20,000 and 200,000
// people, in 5.5.1, everyone and with living people made private. Bytes
// processed are bytes of GEDCOM written, in real time: the export reads
// the store on a second thread.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "gedcom/database_export.h"
#include "gedcom/import.h"
#include "gedcom/store_export.h"
#include "store/store.h"
#include "store/transaction.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace {

std::string fresh_folder() {
  const std::string name = lin::folder_until_exit();
  return name;
}

struct BenchStore {
  std::string folder;
  std::unique_ptr<lin::Store> store;
  ~BenchStore() {
    store.reset();
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
};

// A store of PEOPLE generated people, made once per run and size.
lin::Store& generated_store(int people) {
  static std::map<int, BenchStore> stores;
  auto found = stores.find(people);
  if (found != stores.end()) return *found->second.store;
  BenchStore& made = stores[people];
  made.folder = fresh_folder();
  made.store = std::make_unique<lin::Store>(
      lin::store_path(made.folder), lin::StoreOptions{.durable = false});
  lin::Transaction tx(*made.store);
  lin::generate_store_tree(tx, people);
  tx.commit();
  return *made.store;
}

// Gramps' example tree as Gramps exports it, imported into a store; null
// when gramps or the tree is not installed.
lin::Store* gramps_example_store() {
  static BenchStore made;
  static bool tried = false;
  if (tried) return made.store.get();
  tried = true;
  const char* example = "/usr/share/doc/gramps/example/gramps/example.gramps";
  if (!std::filesystem::exists(example)) return nullptr;
  made.folder = fresh_folder();
  const std::string command = "cd '" + made.folder + "' && env -u DISPLAY HOME='" +
                              made.folder + "' gramps -y -q -C ex -i " +
                              example + " -e example.ged >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return nullptr;
  const std::filesystem::path back = std::filesystem::current_path();
  std::filesystem::current_path(made.folder);
  lin::ImportOptions options;
  options.gedcom_path = "example.ged";
  const lin::ImportResult r = lin::import_gedcom(options);
  std::filesystem::current_path(back);
  if (r.outcome != lin::ImportOutcome::kImported) return nullptr;
  made.store = std::make_unique<lin::Store>(lin::store_path(made.folder));
  return made.store.get();
}

void run_export(benchmark::State& state, lin::Store& store,
                lin::LivingPeople living) {
  lin::StoreExportOptions options;
  options.living = living;
  options.today = {2027, 1, 1};
  std::int64_t bytes = 0;
  long people = 0;
  for (auto _ : state) {
    lin::StoreExport out = lin::export_store(store, options);
    bytes += static_cast<std::int64_t>(out.text.size());
    people = out.counts.individuals;
    benchmark::DoNotOptimize(out.text.data());
  }
  state.SetBytesProcessed(bytes);
  state.counters["people"] = static_cast<double>(people);
  state.counters["gedcom_MB"] =
      static_cast<double>(bytes) / state.iterations() / 1e6;
}

void BM_StoreExportGenerated(benchmark::State& state) {
  run_export(state, generated_store(static_cast<int>(state.range(0))),
             static_cast<lin::LivingPeople>(state.range(1)));
}
BENCHMARK(BM_StoreExportGenerated)
    ->ArgNames({"people", "living"})
    ->Args({20000, 0})
    ->Args({200000, 0})
    ->Args({200000, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_StoreExportGrampsExample(benchmark::State& state) {
  lin::Store* store = gramps_example_store();
  if (!store) {
    state.SkipWithError("gramps or its example tree is not installed");
    return;
  }
  run_export(state, *store, static_cast<lin::LivingPeople>(state.range(0)));
}
BENCHMARK(BM_StoreExportGrampsExample)
    ->ArgName("living")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// From the store to the GEDCOM file in place, synced, as lineacle-export
// writes it.
void BM_StoreExportFile(benchmark::State& state) {
  lin::Store& store = generated_store(static_cast<int>(state.range(0)));
  const std::string folder =
      std::filesystem::path(store.path()).parent_path().string();
  lin::ExportRequest request;
  request.database_folder = folder;
  request.path = folder + "/out.ged";
  request.replace = true;
  for (auto _ : state) {
    lin::ExportResult r = lin::export_database(request);
    if (r.outcome != lin::ExportOutcome::kExported) {
      state.SkipWithError(r.message.c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(
      std::filesystem::file_size(request.path) * state.iterations()));
}
BENCHMARK(BM_StoreExportFile)
    ->Arg(200000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
