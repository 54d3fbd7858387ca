// The CHANGE form opened on the family database at its largest: reading and
// checking both files, the record's fields and drawing the form, up to the
// first wait for a key.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "db/person_record.h"
#include "family/family_database.h"
#include "maintain/edit_form.h"
#include "state.h"
#include "support/temp_folder.h"

namespace {

// 999 records with parents, spouses, dates and places, and 200 places.
void write_full_database() {
  lin::FamilyDatabase db;
  for (int n = 1; n <= lin::kMaxIndividuals; ++n) {
    lin::PersonFields p;
    p.number = n;
    p.sex = n % 2 ? '1' : '2';
    p.father = n > 2 ? (n - 1) / 2 : 0;
    p.spouse = n % 2 ? (n < lin::kMaxIndividuals ? n + 1 : 0) : n - 1;
    p.birth_place = n % 200 + 1;
    p.birth_date = " 4Jun1890";
    p.name = "SURNAME" + std::to_string(n) + ", GIVEN NAMES";
    db.people.push_back(p);
  }
  for (int n = 1; n <= 200; ++n)
    db.places.push_back("PLACE " + std::to_string(n));
  lin::write_family(db);
}

void BM_OpenChangeForm999(benchmark::State& state) {
  lin::TempFolder folder;
  write_full_database();
  // Esc on the untouched form leaves it at once.
  lin::EscPlatform platform;
  lin::State s(platform);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        lin::run_edit_form(s, lin::FormPurpose::kChange, 500));
  }
}
BENCHMARK(BM_OpenChangeForm999)->Unit(benchmark::kMicrosecond);

}  // namespace
