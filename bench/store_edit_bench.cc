// The editor over a family store holding Gramps' example tree (2,157
// people), exported by Gramps to the GEDCOM file LINEACLE_GRAMPS_GEDCOM
// names (HOME=$(mktemp -d) gramps -y -C ex -i
// /usr/share/doc/gramps/example/gramps/example.gramps -e out.ged; never
// kept in the tree) and imported once: a change saved, from the read of
// the view in the store's transaction through the change carried into the
// store, the check of the data and the view rebuilt and written, to the
// commit, with and without the syncs; and the CHANGE form opened on a
// record of the view, with its identifier looked up.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_support.h"
#include "gedcom/import.h"
#include "maintain/edit_form.h"
#include "maintain/edit_operations.h"
#include "state.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// Imports Gramps' export into the current folder; false, with the
// benchmark skipped, when there is none.
bool gramps_store(benchmark::State& state) {
  const char* path = std::getenv("LINEACLE_GRAMPS_GEDCOM");
  if (path == nullptr) {
    state.SkipWithError("set LINEACLE_GRAMPS_GEDCOM to Gramps' export");
    return false;
  }
  ImportOptions options;
  options.gedcom_path = path;
  if (import_gedcom(options).outcome != ImportOutcome::kImported) {
    state.SkipWithError("the import of Gramps' export failed");
    return false;
  }
  return true;
}

// A death date of record 500 changed back and forth: one undo entry, the
// view around the same root written again each time.
void BM_StoreChangeSaved(benchmark::State& state) {
  TempFolder folder;
  if (!gramps_store(state)) return;
  EditOptions options;
  options.durability =
      state.range(0) != 0 ? Durability::kSynced : Durability::kUnsynced;
  bool later = false;
  for (auto _ : state) {
    later = !later;
    PersonEdit e;
    e.death_date = later ? "1 Jan 1990" : "2 Feb 1991";
    ChangeResult r = change_person(500, e, options);
    if (r.outcome != EditOutcome::kDone || !r.saved) {
      state.SkipWithError(r.message.c_str());
      break;
    }
  }
}
BENCHMARK(BM_StoreChangeSaved)
    ->ArgName("sync")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The CHANGE form of record 500 up to its first wait for a key (Esc on the
// untouched form leaves it): the view read, the identifier from the store,
// the form drawn.
void BM_StoreChangeFormOpened(benchmark::State& state) {
  TempFolder folder;
  if (!gramps_store(state)) return;
  EscPlatform platform;
  State s(platform);
  for (auto _ : state) {
    benchmark::DoNotOptimize(run_edit_form(s, FormPurpose::kChange, 500));
  }
}
BENCHMARK(BM_StoreChangeFormOpened)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lin
