// The editor on a database of 999 records: one change saved (read, change,
// reordering, journal entry and the atomic write), with and without syncing
// the files to the disk; and the compute behind opening the CHANGE form
// (reading the database and preparing one person's fields).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "db/database_files.h"
#include "maintain/edit_operations.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// 333 lines of three: a husband (son of the husband and wife before), his
// wife from outside and their daughter; dates and places on everyone.
FamilyDatabase generated_family() {
  FamilyDatabase db;
  for (int p = 1; p <= 50; ++p)
    db.places.push_back(encode_place_record("Town " + std::to_string(p)));
  for (int k = 1; k <= 999; ++k) {
    PersonFields f;
    f.number = k;
    const int role = (k - 1) % 3;
    f.sex = role == 0 ? '1' : '2';
    if (role == 0 && k > 3) {
      f.father = k - 3;
      f.mother = k - 2;
    }
    if (role == 2) {
      f.father = k - 2;
      f.mother = k - 1;
    }
    if (role < 2) {
      f.spouse = role == 0 ? k + 1 : k - 1;
      f.marriage_date = "  Jun" + std::to_string(1600 + k / 3);
      f.marriage_place = 1 + k / 3 % 50;
    }
    f.birth_date = "12Mar" + std::to_string(1580 + k / 3);
    f.birth_place = 1 + k % 50;
    f.death_date = "abt. " + std::to_string(1640 + k / 3);
    f.name = "Surname" + std::to_string(k % 97) + ", Given" + std::to_string(k);
    db.people.push_back(f);
  }
  return db;
}

// Each round gives record 501, a daughter, a father who comes after her, so
// that he and his ancestors (some 130 records) move up to just before her.
// The database is put back and the journal removed between rounds, so each
// round also starts a journal.
void BM_ChangeSaved(benchmark::State& state) {
  TempFolder folder;
  const FamilyDatabase family = generated_family();
  write_family(family, Durability::kUnsynced);
  EditOptions options;
  options.durability =
      state.range(0) != 0 ? Durability::kSynced : Durability::kUnsynced;
  PersonEdit e;
  e.father = 700;
  for (auto _ : state) {
    ChangeResult r = change_person(501, e, options);
    if (r.outcome != EditOutcome::kDone) {
      state.SkipWithError(r.message.c_str());
      break;
    }
    state.PauseTiming();
    write_family(family, Durability::kUnsynced);
    std::remove(kUndoJournalFileName);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ChangeSaved)
    ->ArgName("sync")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The usual case: a date changed back and forth, nothing moves, and the
// journal grows by one entry (rewritten every twenty).
void BM_DateChangeSaved(benchmark::State& state) {
  TempFolder folder;
  write_family(generated_family());
  EditOptions options;
  options.durability =
      state.range(0) != 0 ? Durability::kSynced : Durability::kUnsynced;
  bool later = false;
  for (auto _ : state) {
    later = !later;
    PersonEdit e;
    e.birth_date = later ? "1 Jan 1700" : "2 Feb 1701";
    ChangeResult r = change_person(501, e, options);
    if (r.outcome != EditOutcome::kDone) {
      state.SkipWithError(r.message.c_str());
      break;
    }
  }
}
BENCHMARK(BM_DateChangeSaved)
    ->ArgName("sync")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_ChangeFormOpened(benchmark::State& state) {
  TempFolder folder;
  write_family(generated_family());
  for (auto _ : state) {
    FamilyRead read = read_current_family();
    if (!read.ok) {
      state.SkipWithError(read.message.c_str());
      break;
    }
    PersonEdit form = person_form(read.db, 500);
    benchmark::DoNotOptimize(form);
  }
}
BENCHMARK(BM_ChangeFormOpened)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lin
