// Speed of loading the family database at its largest: 999 correctly
// numbered individuals (and a thousandth record that is never read), each
// with parents, a spouse and a full-width name.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "db/database.h"
#include "db/person_record.h"
#include "state.h"
#include "support/temp_folder.h"

namespace {

// Writes LNACLE.DB1 with RECORDS records (those past the largest number
// repeat number 1) and an empty LNACLE.DB2 in the current folder.
void write_database(int records) {
  std::string bytes;
  for (int n = 1; n <= records; ++n) {
    lin::PersonFields p;
    p.number = n > lin::kMaxIndividuals ? 1 : n;
    p.sex = n % 2 ? '1' : '2';
    p.father = n / 2;
    p.mother = n / 2 + 1 < n ? n / 2 + 1 : 0;
    p.spouse = n % 2 ? n + 1 : n - 1;
    p.birth_date = "04JUN1890";
    p.name = "SURNAME" + std::to_string(n) + ", GIVEN NAMES AND MORE";
    bytes += lin::encode_person_record(p);
  }
  std::FILE* f = std::fopen("LNACLE.DB1", "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  f = std::fopen("LNACLE.DB2", "wb");
  std::fclose(f);
}

void BM_LoadDatabase999(benchmark::State& state) {
  lin::TempFolder folder;
  write_database(1000);
  // Loading waits for no key; a wait would be a fault here.
  lin::BenchPlatform platform;
  lin::State s(platform);
  for (auto _ : state) {
    lin::load_database(s);
    benchmark::DoNotOptimize(s.people.person_count);
  }
  if (s.people.person_count != lin::kMaxIndividuals) {
    state.SkipWithError("the database did not load whole");
  }
  state.SetItemsProcessed(state.iterations() * lin::kMaxIndividuals);
}
BENCHMARK(BM_LoadDatabase999);

}  // namespace
