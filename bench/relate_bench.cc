// Speed of the relationship search on a full database of 999 individuals in
// its worst case: two individuals with six complete generations of
// ancestors each, both married to someone with two parents, and no link, so
// the blood search and both in-law searches run to their ends.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench_support.h"
#include "db/database.h"
#include "db/person_record.h"
#include "relate/relationship_search.h"
#include "state.h"
#include "support/screen_text.h"
#include "support/temp_folder.h"

namespace {

// Individuals 1-127 are the first individual (1) and its ancestors, 128-254
// the second (128) and its ancestors, laid out so that slot k of each table
// is record base + k. 255 is the first's spouse with parents 256 and 257,
// 258 the second's spouse with parents 259 and 260; the rest are strangers.
void write_worst_case_database() {
  std::ofstream out("LNACLE.DB1", std::ios::binary);
  for (int n = 1; n <= lin::kMaxIndividuals; ++n) {
    lin::PersonFields p;
    p.number = n;
    p.sex = n % 2 == 0 ? '1' : '2';
    p.name = "PERSON " + std::to_string(n);
    for (int base : {0, 127}) {
      int k = n - base;
      if (k >= 1 && k <= 63) {
        p.father = base + 2 * k;
        p.mother = base + 2 * k + 1;
      }
    }
    if (n == 1) p.spouse = 255;
    if (n == 128) p.spouse = 258;
    if (n == 255 || n == 258) {
      p.spouse = n == 255 ? 1 : 128;
      p.father = n + 1;
      p.mother = n + 2;
    }
    out << lin::encode_person_record(p);
  }
}

void BM_RelationshipSearchNotRelated(benchmark::State& state) {
  lin::TempFolder folder;
  write_worst_case_database();
  {
    // Answers Esc at once, so every wait of the report ends immediately.
    lin::EscPlatform platform;
    lin::State s{platform};
    // Assigned as a string: GCC 12 misreads a literal assignment here
    // (a false -Wrestrict warning).
    s.settings.pause_on = std::string(1, 'N');
    lin::load_database(s);
    s.settings.selected_person = 1;
    s.settings.second_person = 128;
    // One run to make sure the case is the intended one.
    platform.capture = true;
    lin::relationship_search(s);
    platform.capture = false;
    if (lin::row_text(platform.shown, 5)
                .rfind("PERSON 1 and PERSON 128 are not related", 0) != 0 ||
        s.slots.ancestor_table[127] == 0 ||
        s.slots.second_ancestor_table[127] == 0) {
      state.SkipWithError("the database is not the worst case");
    }
    for (auto _ : state) {
      lin::relationship_search(s);
      benchmark::DoNotOptimize(s.slots.second_ancestor_table.data());
    }
  }
}
BENCHMARK(BM_RelationshipSearchNotRelated)->Unit(benchmark::kMicrosecond);

}  // namespace
